#pragma once
// The common library's small window helpers: plain message boxes, folder pickers, and
// the log writer's "can not read log file" notice as a message box.
#include <string>

#include "platform/base/hresult.h"

class CConfig;
class wxWindow;

// A message box without owner, empty caption and an OK button; returns its answer.
int ShowMessageNumber(int number);  // the number as "%d" formats it
int ShowMessageText(const std::wstring& text);

// The folder picker titled "Select a folder to search from", starting at the dialog
// item's text (or at `startPath` when the item is empty and a start path is given); the
// chosen folder is written into the item. S_OK also when the user cancels.
HRESULT PickFolderForItem(wxWindow* dialog, int itemId, const wchar_t* startPath);
// The folder picker titled "Select a folder"; the chosen folder, or empty when cancelled.
std::wstring BrowseForFolderPath(HWND owner, const wchar_t* startPath);

// Start-up of a deliverable with windows: reads the language from the configuration
// store and loads "<this module's folder>/rc/<baseName>{Ch,En,Jp}.so" as the module's
// resource source. FALSE with the ERROR line "get language failed." when the language
// cannot be read, or with the loader's ERROR lines when the library cannot be loaded.
BOOL LoadLanguageLibraryFromConfig(CConfig& config, const char* baseName);

// Sends the window layer's log lines through this module's log writer.
void InstallUiLogWriter();

// Makes this module's log writer tell "can not read log file.！" in a message box when
// the process shows windows (on standard error otherwise). A deliverable with windows
// calls it at start-up.
void InstallLogNoticeBox();
