#include "platform/ui/folderpicker.h"

#include <wx/dirdlg.h>

#include <mutex>

#include "platform/ui/app.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/uilog.h"
#include "platform/ui/windowmap.h"

namespace {
std::mutex g_folderPickerLock;
FolderPickerAnswerer g_folderPickerAnswerer;
}  // namespace

FolderPickerAnswerer SetFolderPickerAnswerer(FolderPickerAnswerer answerer) {
  std::lock_guard<std::mutex> guard(g_folderPickerLock);
  std::swap(g_folderPickerAnswerer, answerer);
  return answerer;
}

std::wstring ShowFolderPicker(HWND owner, const std::wstring& title, const std::wstring& startFolder) {
  FolderPickerAnswerer answerer;
  {
    std::lock_guard<std::mutex> guard(g_folderPickerLock);
    answerer = g_folderPickerAnswerer;
  }
  if (answerer) return answerer(title, startFolder);
  const wchar_t* why = IsUnattended()     ? L"unattended run"
                       : !UiEnsureApp()   ? L"no display"
                       : !UiIsGuiThread() ? L"not the GUI thread"
                                          : nullptr;
  if (why) {
    UI_LOG(LOG_LEVEL_WARN, std::wstring(L"folder picker not shown (") + why + L"), cancelled: " + title);
    return std::wstring();
  }
  wxDirDialog dialog(UiWindowFromHandle(owner), wxString(title.c_str()), wxString(startFolder.c_str()),
                     wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return std::wstring();
  return dialog.GetPath().ToStdWstring();
}
