#pragma once
// The add dialogs as the plug-in and the recording dialog call them: each runs its dialog
// modally on the GUI thread (the caller's), centred over its owner, and hands back the step's
// object XML and step text. The dialog finds the browser itself, by the window the user clicks.
//
//   std::wstring xml, step;
//   if (RunAddOperationDialog(&xml, &step, this) == S_OK) ...   // e.g. SendMessage(self, 1182, xml, step)
#include <string>

#include "platform/base/hresult.h"

class wxWindow;

// S_OK with both texts; E_FAIL when the user closed the dialog (the texts untouched) or it
// cannot be shown; E_POINTER for a null out-pointer. Without an owner the dialog opens in the
// middle of the screen.
HRESULT RunAddOperationDialog(std::wstring* objectXml, std::wstring* stepText, wxWindow* owner = nullptr);
HRESULT RunAddCheckPointDialog(std::wstring* objectXml, std::wstring* stepText, wxWindow* owner = nullptr);
using AddStepDialog = HRESULT (*)(std::wstring* objectXml, std::wstring* stepText, wxWindow* owner);
