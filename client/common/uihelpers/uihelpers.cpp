#include "client/common/uihelpers/uihelpers.h"

#include <wx/app.h>
#include <wx/window.h>

#include <cstdio>

#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/folderpicker.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/uilog.h"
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

BOOL LoadLanguageLibraryFromConfig(CConfig& config, const char* baseName) {
  std::wstring language;
  if (!config.GetLanguage(language)) {
    VL_LOG_ERROR(L"get language failed.");
    return FALSE;
  }
  return AfxLoadLanguageLibrary(baseName, WideToUtf8(language));
}

namespace {

void WriteThroughLog(int level, const std::wstring& text, const char* sourceFile, int line) {
  CLog().Write(level, text, std::string_view(sourceFile ? sourceFile : ""), line);
}

void NoticeBox(const std::wstring& notice, const std::string& detail) {
  if (wxTheApp) {
    MessageBox(nullptr, notice, L"", MB_OK);
    return;
  }
  std::fprintf(stderr, "%s (%s)\n", WideToUtf8(notice).c_str(), detail.c_str());
}

}  // namespace

void InstallUiLogWriter() { SetUiLogWriter(&WriteThroughLog); }

void InstallLogNoticeBox() { CLog::SetNoticeHandler(&NoticeBox); }
