#include "client/common/file/fileutil.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "client/common/log/log.h"
#include "platform/base/wide.h"

namespace fs = std::filesystem;

namespace {

fs::path PathOf(const std::wstring& path) { return fs::path(WideToUtf8(path)); }
std::wstring WideOf(const fs::path& path) { return Utf8ToWide(path.native()); }

std::wstring BeforeLastSlash(const std::wstring& path) {
  size_t i = path.rfind(L'/');
  return i == std::wstring::npos ? std::wstring() : path.substr(0, i);
}

std::wstring AfterLastSlash(const std::wstring& path) { return path.substr(path.rfind(L'/') + 1); }

void LogDeleteFailure(const std::wstring& path, const char* prefix = "") {
  VL_LOG_ERROR(prefix + WideToUtf8(L"文件：" + path + L"删除失败"));
}

}  // namespace

BOOL CFileUtil::IsFileExist(const std::wstring& path) {
  struct stat st;
  if (stat(WideToUtf8(path).c_str(), &st) != 0) return FALSE;
  return S_ISDIR(st.st_mode) ? FALSE : TRUE;
}

std::wstring CFileUtil::GetDirectoryWithSlash(const std::wstring& path) { return BeforeLastSlash(path) + L"/"; }

std::wstring CFileUtil::GetDirectory(const std::wstring& path) { return BeforeLastSlash(path); }

std::wstring CFileUtil::GetFolderName(const std::wstring& path) { return AfterLastSlash(BeforeLastSlash(path)); }

std::wstring CFileUtil::GetFileTitle(const std::wstring& path, BOOL keepExtension) {
  std::wstring name = AfterLastSlash(path);
  if (!keepExtension) {
    size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos) name.resize(dot);
  }
  return name;
}

void CFileUtil::FindFiles(const std::wstring& folder, const std::wstring& extension, std::vector<std::wstring>* found) {
  if (folder.empty() || extension.empty()) return;
  std::error_code ec;
  fs::recursive_directory_iterator it(PathOf(folder), fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code entryEc;
    if (it->is_directory(entryEc)) continue;
    std::wstring name = WideOf(it->path().filename());
    size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && name.compare(dot, std::wstring::npos, extension) == 0)
      found->push_back(WideOf(it->path()));
  }
}

void CFileUtil::FindTcFiles(const std::wstring& folder, std::vector<std::wstring>* found) {
  FindFiles(folder, L".tc", found);
}

void CFileUtil::FindPlFiles(const std::wstring& folder, std::vector<std::wstring>* found) {
  FindFiles(folder, L".pl", found);
}

std::wstring GetAbsolutePath(const std::wstring& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(PathOf(path), ec);
  if (ec) {
    VL_LOG_ERROR("GetAbsolutePath: " + ec.message());
    return {};
  }
  absolute = absolute.lexically_normal();
  std::wstring text = WideOf(absolute);
  while (text.size() > 1 && text.back() == L'/') text.pop_back();
  return text;
}

void DeleteFileIfExists(const std::wstring& path) {
  std::error_code ec;
  fs::path p = PathOf(path);
  if (!fs::exists(fs::symlink_status(p, ec))) return;
  if (fs::is_directory(fs::symlink_status(p, ec)) || !fs::remove(p, ec)) LogDeleteFailure(path);
}

void DeleteFolder(const std::wstring& folder) {
  std::error_code ec;
  const fs::path root = PathOf(folder);
  fs::file_status status = fs::symlink_status(root, ec);
  if (!fs::exists(status)) return;
  if (fs::is_directory(status)) {
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      std::wstring child = WideOf(it->path());
      std::error_code entryEc;
      if (it->is_symlink(entryEc) || !it->is_directory(entryEc)) {
        if (!fs::remove(it->path(), entryEc)) LogDeleteFailure(child);
      } else {
        DeleteFolder(child);
      }
    }
  }
  if (!fs::remove(root, ec)) LogDeleteFailure(folder, "RemoveDirectory Failed ");
}

std::wstring ReadFileLine(const std::wstring& path, int line) {
  if (line < 1) return {};
  std::ifstream in(PathOf(path), std::ios::binary);
  std::string text;
  int read = 0;
  while (read < line && std::getline(in, text)) ++read;
  if (read < line) return {};
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return Utf8ToWide(text.substr(begin, end - begin + 1));
}
