#pragma once
// The open and save file dialog. Like the folder picker it never blocks a process that
// cannot show it: without a display, off the GUI thread or in an unattended run it is
// logged and answered as cancelled. Tests answer it through SetFileDialogAnswerer.
//
//   CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, L"Text (*.txt)|*.txt||");
//   if (dlg.DoModal() == IDOK) Open(dlg.GetPathName());
#include <functional>
#include <string>

#include "platform/base/types.h"

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_FILEMUSTEXIST 0x00001000u

class CFileDialog {
 public:
  // `filter` in the "description|pattern|...||" form.
  CFileDialog(BOOL open, const wchar_t* defaultExt, const wchar_t* fileName, DWORD flags, const wchar_t* filter,
              HWND owner = nullptr);
  // IDOK with a chosen path, else IDCANCEL.
  int DoModal();
  std::wstring GetPathName() const { return m_path; }

 private:
  BOOL m_open;
  std::wstring m_fileName;
  DWORD m_flags;
  std::wstring m_filter;
  HWND m_owner;
  std::wstring m_path;
};

// The function gets whether it is an open dialog and the filter, and returns the chosen
// path (empty: cancelled). Null restores showing. Returns the previous one.
typedef std::function<std::wstring(bool open, const std::wstring& filter)> FileDialogAnswerer;
FileDialogAnswerer SetFileDialogAnswerer(FileDialogAnswerer answerer);
