#include "platform/ui/filedialog.h"

#include <wx/filedlg.h>

#include <mutex>

#include "platform/ui/app.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/uilog.h"
#include "platform/ui/windowmap.h"

namespace {
std::mutex g_fileDialogLock;
FileDialogAnswerer g_fileDialogAnswerer;
}  // namespace

FileDialogAnswerer SetFileDialogAnswerer(FileDialogAnswerer answerer) {
  std::lock_guard<std::mutex> guard(g_fileDialogLock);
  std::swap(g_fileDialogAnswerer, answerer);
  return answerer;
}

CFileDialog::CFileDialog(BOOL open, const wchar_t* defaultExt, const wchar_t* fileName, DWORD flags,
                         const wchar_t* filter, HWND owner)
    : m_open(open),
      m_fileName(fileName ? fileName : L""),
      m_flags(flags),
      m_filter(filter ? filter : L""),
      m_owner(owner) {}

int CFileDialog::DoModal() {
  m_path.clear();
  FileDialogAnswerer answerer;
  {
    std::lock_guard<std::mutex> guard(g_fileDialogLock);
    answerer = g_fileDialogAnswerer;
  }
  if (answerer) {
    m_path = answerer(m_open != FALSE, m_filter);
    return m_path.empty() ? IDCANCEL : IDOK;
  }
  const wchar_t* why = IsUnattended()     ? L"unattended run"
                       : !UiEnsureApp()   ? L"no display"
                       : !UiIsGuiThread() ? L"not the GUI thread"
                                          : nullptr;
  if (why) {
    UI_LOG(LOG_LEVEL_WARN, std::wstring(L"file dialog not shown (") + why + L"), cancelled");
    return IDCANCEL;
  }
  std::wstring wildcard = m_filter;
  while (!wildcard.empty() && wildcard.back() == L'|') wildcard.pop_back();
  long style = m_open ? wxFD_OPEN : wxFD_SAVE;
  if (m_flags & OFN_FILEMUSTEXIST) style |= wxFD_FILE_MUST_EXIST;
  if (m_flags & OFN_OVERWRITEPROMPT) style |= wxFD_OVERWRITE_PROMPT;
  wxFileDialog dialog(UiWindowFromHandle(m_owner), wxFileSelectorPromptStr, wxEmptyString, wxString(m_fileName.c_str()),
                      wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : wxString(wildcard.c_str()),
                      style);
  if (dialog.ShowModal() != wxID_OK) return IDCANCEL;
  m_path = dialog.GetPath().ToStdWstring();
  return IDOK;
}
