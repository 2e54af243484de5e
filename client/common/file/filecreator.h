#pragma once
// CFileCreator: the IDE's file-system service. It knows the starter texts that open a script
// file in each script language, writes a script file from a starter text and a source file,
// copies, moves and deletes the file set of a test case (the case file with its ".object"
// file and ".res" folder), and reads, sizes and creates single files and folder trees.
// CCreateMultilevelDirectory validates an absolute folder path and creates it level by level.
//
// Paths are POSIX paths ("/" separates), wide at the interface and UTF-8 on disk. Every
// result tells what happened on disk; nothing is logged or shown.
#include <string>

#include "platform/base/types.h"

class CFileCreator {
 public:
  // The process-wide creator, created on first use; FreeInstance at the deliverable's exit.
  static CFileCreator* GetInstance();
  static void FreeInstance();

  CFileCreator() = default;
  virtual ~CFileCreator() = default;

  // The starter text of a script language id (18 VBScript, 19 JScript, 21 Perl, 22 Python,
  // 29 Tcl, 36 Ruby), each line ending in CR LF; `text` is left as it was for other ids.
  void GetStarterText(UINT languageId, std::wstring& text) const;
  // The number of line feeds in the starter text (0 for ids without one).
  int GetStarterLineCount(UINT languageId) const;

  // Writes a new file `target`: the starter text of the language, then the source file's
  // bytes up to its first zero byte. FALSE when the source cannot be read or the target
  // exists already (it is then left as it was) or cannot be written whole.
  BOOL CreateScriptFile(const std::wstring& target, const std::wstring& source, UINT languageId);
  // The whole file (UTF-8, up to its first zero byte) as wide text; FALSE when it cannot be read.
  BOOL ReadTextFile(const std::wstring& path, std::wstring& text);
  // Size in bytes, or -1 when the path is no file that can be opened.
  long long GetFileSize(const std::wstring& path);
  // A new empty file; FALSE when it exists already or its folder is missing.
  BOOL CreateEmptyFile(const std::wstring& path);
  // Moves a file or folder; TRUE also when nothing is at the old path.
  BOOL RenameFile(const std::wstring& oldPath, const std::wstring& newPath);
  // Deletes a file (whatever its permission bits); FALSE when none is there or it stays.
  BOOL RemoveFile(const std::wstring& path);
  // Copies every file of the source folder whose name matches the pattern ("*" and "?"; "*.*"
  // is every file) into the target folder; sub-folders are not entered. FALSE when a match
  // could not be copied (with `failIfExists`, also when it exists in the target).
  BOOL CopyFiles(const std::wstring& sourceFolder, const std::wstring& targetFolder, const std::wstring& pattern,
                 BOOL failIfExists);
  // Copies a folder tree into the target folder (created when missing) without overwriting
  // files that exist there; sub-folders whose name begins with "." are left out. TRUE when the
  // source is missing; FALSE when anything else could not be copied.
  BOOL CopyFolder(const std::wstring& targetFolder, const std::wstring& sourceFolder);
  // Deletes a folder tree (symbolic links inside removed, never followed); TRUE when the
  // folder is gone.
  BOOL DeleteFolder(const std::wstring& folder);

  // The case file set: "<case path minus its 3-character extension>.object" and ".res".
  static std::wstring CaseObjectPath(const std::wstring& caseFile);
  static std::wstring CaseResourcePath(const std::wstring& caseFile);
  // Copies what exists of the case's file set into the folder; FALSE when a part failed.
  BOOL CopyCaseFiles(const std::wstring& targetFolder, const std::wstring& caseFile);
  // Moves what exists of the set to the new case file's names; FALSE at the first failure.
  BOOL RenameCaseFiles(const std::wstring& oldCaseFile, const std::wstring& newCaseFile);
  BOOL MoveCaseFiles(const std::wstring& oldCaseFile, const std::wstring& newCaseFile);
  // Deletes what exists of the set; TRUE when none of it is left.
  BOOL DeleteCaseFiles(const std::wstring& caseFile);

  // Creates every folder on the path; TRUE when the path is a folder afterwards.
  BOOL CreateDirectories(const std::wstring& path);
  // Makes sure the folder exists (the path's folder when `isFolder` is FALSE), creating it
  // level by level with CCreateMultilevelDirectory.
  BOOL EnsureDirectory(const std::wstring& path, BOOL isFolder);
  // Shows the folder that holds the path in the file manager (xdg-open, the path as one argument).
  void OpenInExplorer(const std::wstring& path);
  // "<program folder>/templates/testcase_template/".
  std::wstring GetTemplateFolder() const;
};

class CCreateMultilevelDirectory {
 public:
  // `path` with white space trimmed from both ends.
  explicit CCreateMultilevelDirectory(const std::wstring& path);
  virtual ~CCreateMultilevelDirectory() = default;

  // An absolute path of 1 to 255 characters, not beginning with "//", holding no zero; a
  // trailing "/" is dropped first (the path is invalid when it ends in two).
  BOOL IsValidPath();
  // Creates every level; TRUE when all exist afterwards. "/" itself is TRUE at once.
  BOOL Create();
  // One level: TRUE when it was created or a folder is there already.
  BOOL CreateOne(const std::wstring& folder);
  std::wstring GetMessage() const { return m_strMessage; }

  std::wstring m_strPath;
  std::wstring m_strMessage;
};
