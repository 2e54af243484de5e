#pragma once
// The small file-system questions of every deliverable. Paths are wide text, taken as
// found (case kept); "/" is the separator.
#include <string>
#include <vector>

#include "platform/base/types.h"

class CFileUtil {
 public:
  virtual ~CFileUtil() = default;

  // 1 when the path names an existing file (anything but a folder), else 0.
  static BOOL IsFileExist(const std::wstring& path);
  static BOOL IsFile(const std::wstring& path) { return IsFileExist(path); }
  // The part before the last "/" followed by "/" ("/" for a bare name).
  static std::wstring GetDirectoryWithSlash(const std::wstring& path);
  // The part before the last "/"; empty for a bare name.
  static std::wstring GetDirectory(const std::wstring& path);
  // The name of the folder that holds the path's last part.
  static std::wstring GetFolderName(const std::wstring& path);
  // The last part, without its extension unless `keepExtension`.
  static std::wstring GetFileTitle(const std::wstring& path, BOOL keepExtension);
  // Appends the paths of all files below `folder` (at any depth, symbolic links to folders
  // not followed) whose name ends in `extension` (with its dot, case-sensitive).
  static void FindFiles(const std::wstring& folder, const std::wstring& extension, std::vector<std::wstring>* found);
  static void FindTcFiles(const std::wstring& folder, std::vector<std::wstring>* found);
  static void FindPlFiles(const std::wstring& folder, std::vector<std::wstring>* found);
};

// The absolute, normalised form of the path ("." and ".." resolved as text, relative to the
// current folder); empty when it cannot be had.
std::wstring GetAbsolutePath(const std::wstring& path);
// Deletes the file when something is there; a failure is logged.
void DeleteFileIfExists(const std::wstring& path);
// Deletes the folder and everything below it. A symbolic link inside is removed itself,
// never followed; a folder path that is itself a link loses only the link. Failures are
// logged and the rest goes on.
void DeleteFolder(const std::wstring& folder);
// Line `line` (1-based) of a UTF-8 text file with blanks, tabs and carriage returns
// trimmed at both ends; empty when the file cannot be read, is shorter, or line < 1.
std::wstring ReadFileLine(const std::wstring& path, int line);
