#include "client/common/file/filecreator.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "client/common/file/fileutil.h"
#include "client/common/file/programstart.h"
#include "client/common/text/stringutil.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_instanceLock;
CFileCreator* g_instance = nullptr;

fs::path PathOf(const std::wstring& path) { return fs::path(WideToUtf8(path)); }
std::wstring WideOf(const fs::path& path) { return Utf8ToWide(path.string()); }

bool IsFolder(const std::wstring& path) {
  std::error_code ec;
  return fs::is_directory(PathOf(path), ec);
}

// Anything at the path, a dangling link included.
bool Exists(const std::wstring& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(PathOf(path), ec));
}

bool ReadBytes(const std::wstring& path, std::string* bytes) {
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in || IsFolder(path)) return false;
  std::stringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  *bytes = s.str();
  return true;
}

bool CopyOneFile(const fs::path& from, const fs::path& to, bool failIfExists) {
  std::error_code ec;
  fs::copy_options how = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
  return fs::copy_file(from, to, how, ec) && !ec;
}

struct SStarter {
  UINT id;
  const wchar_t* text;
};
const SStarter kStarters[] = {
    {18,
     L"ExecuteGlobal CreateObject(\"scripting.FileSystemObject\").OpenTextFile(Wscript.Arguments(0)).ReadAll()\r\n"},
    {19,
     L"eval((new ActiveXObject(\"Scripting.FileSystemObject\")).OpenTextFile(WScript.Arguments(0), 1).ReadAll());\r\n"},
    {21, L"do $ARGV[0];\r\n"},
    {22,
     L"#!/usr/bin/env python\r\n##### coding:gbk\r\nimport sys\r\nsys.path.append(sys.argv[1])\r\nfrom run import "
     L"*\r\n"},
    {29, L"source [lindex $argv 0]\r\n"},
    {36, L"require ARGV[0]\r\n"},
};

const wchar_t* StarterOf(UINT id) {
  for (const SStarter& s : kStarters)
    if (s.id == id) return s.text;
  return nullptr;
}

}  // namespace

CFileCreator* CFileCreator::GetInstance() {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  if (!g_instance) g_instance = new CFileCreator();
  return g_instance;
}

void CFileCreator::FreeInstance() {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  delete g_instance;
  g_instance = nullptr;
}

void CFileCreator::GetStarterText(UINT languageId, std::wstring& text) const {
  if (const wchar_t* starter = StarterOf(languageId)) text = starter;
}

int CFileCreator::GetStarterLineCount(UINT languageId) const {
  const wchar_t* starter = StarterOf(languageId);
  int lines = 0;
  for (const wchar_t* p = starter; p && *p; ++p) lines += *p == L'\n';
  return lines;
}

BOOL CFileCreator::CreateScriptFile(const std::wstring& target, const std::wstring& source, UINT languageId) {
  std::string bytes;
  if (!ReadBytes(source, &bytes)) return FALSE;
  bytes.resize(strnlen(bytes.c_str(), bytes.size()));
  std::wstring starter;
  GetStarterText(languageId, starter);
  std::string content = WideToUtf8(starter) + bytes;

  int fd = open(WideToUtf8(target).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return FALSE;
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = close(fd) == 0 && done == content.size();
  return ok ? TRUE : FALSE;
}

BOOL CFileCreator::ReadTextFile(const std::wstring& path, std::wstring& text) {
  std::string bytes;
  if (!ReadBytes(path, &bytes)) return FALSE;
  text = Utf8ToWide(std::string(bytes.c_str(), strnlen(bytes.c_str(), bytes.size())));
  return TRUE;
}

long long CFileCreator::GetFileSize(const std::wstring& path) {
  int fd = open(WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  long long size = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
  close(fd);
  return size;
}

BOOL CFileCreator::CreateEmptyFile(const std::wstring& path) {
  int fd = open(WideToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return FALSE;
  close(fd);
  return TRUE;
}

BOOL CFileCreator::RenameFile(const std::wstring& oldPath, const std::wstring& newPath) {
  if (!Exists(oldPath)) return TRUE;
  std::error_code ec;
  fs::rename(PathOf(oldPath), PathOf(newPath), ec);
  return ec ? FALSE : TRUE;
}

BOOL CFileCreator::RemoveFile(const std::wstring& path) {
  if (!Exists(path) || IsFolder(path)) return FALSE;
  std::error_code ec;
  return fs::remove(PathOf(path), ec) ? TRUE : FALSE;
}

BOOL CFileCreator::CopyFiles(const std::wstring& sourceFolder, const std::wstring& targetFolder,
                             const std::wstring& pattern, BOOL failIfExists) {
  const std::string glob = pattern == L"*.*" ? std::string("*") : WideToUtf8(pattern);
  std::error_code ec;
  BOOL ok = TRUE;
  for (fs::directory_iterator it(PathOf(sourceFolder), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code typeEc;
    if (it->is_directory(typeEc) || fnmatch(glob.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
    if (!CopyOneFile(it->path(), PathOf(targetFolder) / name, failIfExists != FALSE)) ok = FALSE;
  }
  return ec ? FALSE : ok;
}

BOOL CFileCreator::CopyFolder(const std::wstring& targetFolder, const std::wstring& sourceFolder) {
  std::error_code ec;
  if (!IsFolder(targetFolder) && !fs::create_directory(PathOf(targetFolder), ec)) return FALSE;
  if (!Exists(sourceFolder)) return TRUE;
  BOOL ok = TRUE;
  for (fs::directory_iterator it(PathOf(sourceFolder), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path target = PathOf(targetFolder) / it->path().filename();
    std::error_code typeEc;
    if (it->is_directory(typeEc)) {
      if (it->path().filename().string().front() == '.') continue;
      if (!CopyFolder(WideOf(target), WideOf(it->path()))) ok = FALSE;
    } else if (!Exists(WideOf(target)) && !CopyOneFile(it->path(), target, true)) {
      ok = FALSE;
    }
  }
  return ec ? FALSE : ok;
}

BOOL CFileCreator::DeleteFolder(const std::wstring& folder) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(PathOf(folder), ec))) return FALSE;
  ::DeleteFolder(folder);
  return Exists(folder) ? FALSE : TRUE;
}

std::wstring CFileCreator::CaseObjectPath(const std::wstring& caseFile) {
  return caseFile.substr(0, caseFile.size() < 3 ? 0 : caseFile.size() - 3) + L".object";
}

std::wstring CFileCreator::CaseResourcePath(const std::wstring& caseFile) {
  return caseFile.substr(0, caseFile.size() < 3 ? 0 : caseFile.size() - 3) + L".res";
}

BOOL CFileCreator::CopyCaseFiles(const std::wstring& targetFolder, const std::wstring& caseFile) {
  BOOL ok = TRUE;
  for (const std::wstring& file : {caseFile, CaseObjectPath(caseFile)}) {
    if (CFileUtil::IsFileExist(file) &&
        !CopyFiles(CFileUtil::GetDirectory(file), targetFolder, CFileUtil::GetFileTitle(file, TRUE), TRUE))
      ok = FALSE;
  }
  const std::wstring res = CaseResourcePath(caseFile);
  if (IsFolder(res) && !CopyFolder(targetFolder + L"/" + CFileUtil::GetFileTitle(res, TRUE), res)) ok = FALSE;
  return ok;
}

BOOL CFileCreator::RenameCaseFiles(const std::wstring& oldCaseFile, const std::wstring& newCaseFile) {
  const std::wstring moves[][2] = {
      {oldCaseFile, newCaseFile},
      {CaseObjectPath(oldCaseFile), CaseObjectPath(newCaseFile)},
      {CaseResourcePath(oldCaseFile), CaseResourcePath(newCaseFile)},
  };
  for (const auto& move : moves)
    if (Exists(move[0]) && !RenameFile(move[0], move[1])) return FALSE;
  return TRUE;
}

BOOL CFileCreator::MoveCaseFiles(const std::wstring& oldCaseFile, const std::wstring& newCaseFile) {
  return RenameCaseFiles(oldCaseFile, newCaseFile);
}

BOOL CFileCreator::DeleteCaseFiles(const std::wstring& caseFile) {
  for (const std::wstring& file : {caseFile, CaseObjectPath(caseFile)})
    if (CFileUtil::IsFileExist(file)) RemoveFile(file);
  const std::wstring res = CaseResourcePath(caseFile);
  if (IsFolder(res)) DeleteFolder(res);
  return !CFileUtil::IsFileExist(caseFile) && !CFileUtil::IsFileExist(CaseObjectPath(caseFile)) && !Exists(res);
}

BOOL CFileCreator::CreateDirectories(const std::wstring& path) {
  if (path.empty()) return FALSE;
  std::wstring whole = path.back() == L'/' ? path : path + L"/";
  for (size_t slash = whole.find(L'/', 1); slash != std::wstring::npos; slash = whole.find(L'/', slash + 1))
    mkdir(WideToUtf8(whole.substr(0, slash)).c_str(), 0777);  // existing levels simply fail
  return IsFolder(path) ? TRUE : FALSE;
}

BOOL CFileCreator::EnsureDirectory(const std::wstring& path, BOOL isFolder) {
  std::wstring folder = path;
  if (!isFolder) {
    size_t slash = folder.rfind(L'/');
    folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash == 0 ? 1 : slash);
  }
  if (IsFolder(folder)) return TRUE;
  CCreateMultilevelDirectory creator(folder);
  return creator.Create() == TRUE ? TRUE : FALSE;
}

void CFileCreator::OpenInExplorer(const std::wstring& path) {
  std::wstring folder = IsFolder(path) ? path : CFileUtil::GetDirectory(path);
  if (folder.empty()) folder = L".";
  StartProgramDetached({"xdg-open", WideToUtf8(folder)}, TRUE);
}

std::wstring CFileCreator::GetTemplateFolder() const {
  return Utf8ToWide(ThisModuleFolder()) + L"/templates/testcase_template/";
}

CCreateMultilevelDirectory::CCreateMultilevelDirectory(const std::wstring& path)
    : m_strPath(CTextUtil::Trim(path)), m_strMessage(L"The directory has been created successfully !") {}

BOOL CCreateMultilevelDirectory::IsValidPath() {
  if (m_strPath.empty() || m_strPath.size() > 255) return FALSE;
  if (m_strPath.size() > 1 && m_strPath.back() == L'/') {
    m_strPath.pop_back();
    if (m_strPath.back() == L'/') return FALSE;
  }
  if (m_strPath.front() != L'/' || m_strPath.compare(0, 2, L"//") == 0) return FALSE;
  return m_strPath.find(L'\0') == std::wstring::npos ? TRUE : FALSE;
}

BOOL CCreateMultilevelDirectory::CreateOne(const std::wstring& folder) {
  if (mkdir(WideToUtf8(folder).c_str(), 0777) == 0) return TRUE;
  int error = errno;
  if (IsFolder(folder)) return TRUE;
  m_strMessage =
      L"\r\nCannot create the directory : " + folder + L" . \r\nError Code: " + std::to_wstring(error) + L".";
  return FALSE;
}

BOOL CCreateMultilevelDirectory::Create() {
  if (!IsValidPath()) {
    m_strMessage = L"The directory name: " + m_strPath + L" is invalid !";
    return FALSE;
  }
  if (m_strPath == L"/") return TRUE;
  for (size_t slash = m_strPath.find(L'/', 1);; slash = m_strPath.find(L'/', slash + 1)) {
    if (!CreateOne(m_strPath.substr(0, slash))) return FALSE;
    if (slash == std::wstring::npos) return TRUE;
  }
}
