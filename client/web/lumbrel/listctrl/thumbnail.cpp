#include "client/web/lumbrel/listctrl/thumbnail.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "client/common/file/fileutil.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"

namespace {

bool IsWebAddress(const std::wstring& path) {
  std::wstring head = path.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(), ::towlower);
  return head.rfind(L"http://", 0) == 0 || head.rfind(L"https://", 0) == 0;
}

}  // namespace

std::wstring ThumbnailFileName(const std::wstring& imagePath) {
  const size_t slash = imagePath.find_last_of(L"/\\");
  std::wstring name = slash == std::wstring::npos ? imagePath : imagePath.substr(slash + 1);
  return name == L"." || name == L".." ? std::wstring() : name;
}

bool LoadThumbnail(const std::wstring& imagePath, const std::string& cacheFolder, wxImage& picture) {
  const std::wstring name = ThumbnailFileName(imagePath);
  if (name.empty()) return false;
  const std::wstring local = Utf8ToWide(cacheFolder) + L"/" + name;
  if (!CFileUtil::IsFileExist(local)) {
    if (!IsWebAddress(imagePath)) {
      VL_LOG_WARN(L"the step's picture is no web address: " + imagePath);
      return false;
    }
    mkdir(cacheFolder.c_str(), 0700);  // the first picture makes the folder
    if (!CInterfManager::GetInstance()->DownLoadFile(imagePath, local)) {
      VL_LOG_ERROR(L"the step's picture cannot be downloaded: " + imagePath);
      return false;
    }
  }
  wxLogNull quiet;  // a broken file is only logged here
  if (picture.LoadFile(wxString(local), wxBITMAP_TYPE_ANY) && picture.IsOk()) return true;
  VL_LOG_ERROR(L"the step's picture cannot be read: " + local);
  return false;
}

wxImage FitIntoSquare(const wxImage& picture, int side) {
  wxImage fitted = picture;
  if (fitted.GetWidth() > side || fitted.GetHeight() > side) {
    const double scale = std::min(double(side) / fitted.GetWidth(), double(side) / fitted.GetHeight());
    fitted.Rescale(std::max(1, int(fitted.GetWidth() * scale)), std::max(1, int(fitted.GetHeight() * scale)),
                   wxIMAGE_QUALITY_HIGH);
  }
  if (!fitted.HasAlpha()) fitted.InitAlpha();  // a mask becomes alpha
  wxImage square(side, side, true);
  square.InitAlpha();
  std::memset(square.GetAlpha(), wxIMAGE_ALPHA_TRANSPARENT, size_t(side) * size_t(side));
  square.Paste(fitted, (side - fitted.GetWidth()) / 2, (side - fitted.GetHeight()) / 2);
  return square;
}
