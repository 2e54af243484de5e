#include "client/common/uihelpers/uihelpers.h"

#include <wx/app.h>
#include <wx/window.h>

#include <cstdio>

#include "client/common/log/log.h"
#include "platform/base/wide.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/folderpicker.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windowmap.h"

int ShowMessageNumber(int number) { return MessageBox(nullptr, std::to_wstring(number), L"", MB_OK); }

int ShowMessageText(const std::wstring& text) { return MessageBox(nullptr, text, L"", MB_OK); }

HRESULT PickFolderForItem(wxWindow* dialog, int itemId, const wchar_t* startPath) {
  wxWindow* item = dialog ? dialog->FindWindow(itemId) : nullptr;
  std::wstring current = GetControlText(item);
  std::wstring start = !current.empty() || !startPath ? current : std::wstring(startPath);
  std::wstring chosen = ShowFolderPicker(UiHandleOfWindow(dialog), L"Select a folder to search from", start);
  if (!chosen.empty()) SetControlText(item, chosen);
  return S_OK;
}

std::wstring BrowseForFolderPath(HWND owner, const wchar_t* startPath) {
  return ShowFolderPicker(owner, L"Select a folder", startPath ? startPath : L"");
}

namespace {

void NoticeBox(const std::wstring& notice, const std::string& detail) {
  if (wxTheApp) {
    MessageBox(nullptr, notice, L"", MB_OK);
    return;
  }
  std::fprintf(stderr, "%s (%s)\n", WideToUtf8(notice).c_str(), detail.c_str());
}

}  // namespace

void InstallLogNoticeBox() { CLog::SetNoticeHandler(&NoticeBox); }
