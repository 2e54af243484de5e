#pragma once
// What each deliverable keeps for itself: its language library (the source of its
// dialogs, menus, strings and pictures) and its application name (the caption of its
// message boxes). This is a static library, so every module that links it has its own.
#include <string>

#include "platform/base/types.h"
#include "platform/ui/msgbox.h"

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE library);
const std::wstring& AfxGetAppName();
void AfxSetAppName(const std::wstring& name);

// Start-up of a deliverable with a language library: loads "<folder of this module>/rc/
// <baseName>{Ch,En,Jp}.so" for "ch", "en" or "jp" and makes it the resource handle.
// FALSE (with the ERROR lines of LoadLanguageLibrary) when it cannot be loaded.
BOOL AfxLoadLanguageLibrary(const char* baseName, const std::string& language);
// Shut-down: frees the library and clears the handle.
void AfxFreeLanguageLibrary();

// A string of the module's library; empty when it lacks the id.
std::wstring AfxLoadString(UINT id);
// A message box captioned with the application name.
int AfxMessageBox(const std::wstring& text, UINT type = MB_OK);
int AfxMessageBox(UINT promptId, UINT type = MB_OK);
