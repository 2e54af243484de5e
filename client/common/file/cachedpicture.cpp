#include "client/common/file/cachedpicture.h"

#include <sys/stat.h>

#include <cwctype>

#include "client/common/file/fileutil.h"
#include "client/common/interfmanager/interfmanager.h"
#include "platform/base/wide.h"

namespace {

bool IsWebAddress(const std::wstring& location) {
  auto startsWith = [&](const wchar_t* prefix) {
    const std::wstring p(prefix);
    if (location.size() <= p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (towlower(location[i]) != p[i]) return false;
    return true;
  };
  return startsWith(L"http://") || startsWith(L"https://");
}

}  // namespace

std::wstring CachedPictureName(const std::wstring& location) {
  const size_t cut = location.find_last_of(L"\\/");
  const std::wstring name = cut == std::wstring::npos ? location : location.substr(cut + 1);
  if (name.empty() || name == L"." || name == L"..") return std::wstring();
  for (wchar_t c : name)
    if (c < 0x20 || c == 0x7F) return std::wstring();
  return name;
}

std::wstring FetchCachedPicture(const std::wstring& location, const std::wstring& cacheFolder) {
  const std::wstring name = CachedPictureName(location);
  if (name.empty()) return std::wstring();
  const std::wstring path = cacheFolder + L"/" + name;
  if (CFileUtil::IsFileExist(path)) return path;
  if (!IsWebAddress(location)) return std::wstring();
  mkdir(WideToUtf8(cacheFolder).c_str(), 0700);  // step pictures are screen shots: the user's own
  if (!CInterfManager::GetInstance()->DownLoadFile(location, path)) return std::wstring();
  return CFileUtil::IsFileExist(path) ? path : std::wstring();
}
