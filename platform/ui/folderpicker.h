#pragma once
// The folder picker. Like message boxes it never blocks a process that cannot show it:
// without a display, off the GUI thread or in an unattended run it is logged and
// answered as cancelled. Tests answer it through SetFolderPickerAnswerer.
#include <functional>
#include <string>

#include "platform/base/types.h"

// The chosen folder, or an empty text when the user cancels.
std::wstring ShowFolderPicker(HWND owner, const std::wstring& title, const std::wstring& startFolder);

// The function gets the title and the start folder and returns the chosen folder
// (empty: cancelled). Null restores showing. Returns the previous one.
typedef std::function<std::wstring(const std::wstring& title, const std::wstring& startFolder)> FolderPickerAnswerer;
FolderPickerAnswerer SetFolderPickerAnswerer(FolderPickerAnswerer answerer);
