#include "client/web/lumbrel/listctrl/thumbnail.h"

#include <algorithm>
#include <cstring>

#include "client/common/file/cachedpicture.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"

bool LoadThumbnail(const std::wstring& imagePath, const std::string& cacheFolder, wxImage& picture) {
  const std::wstring local = FetchCachedPicture(imagePath, Utf8ToWide(cacheFolder));
  if (local.empty()) {
    VL_LOG_WARN(L"the step's picture is not in the cache and cannot be downloaded: " + imagePath);
    return false;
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
