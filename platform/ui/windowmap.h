#pragma once
// Which wx window stands behind a message-system window handle, and back.
#include "platform/base/types.h"

class wxWindow;

// Null for a handle that no wx window of this process carries.
wxWindow* UiWindowFromHandle(HWND handle);
// Null for a window without a handle.
HWND UiHandleOfWindow(wxWindow* window);
void UiRegisterWindowHandle(HWND handle, wxWindow* window);
void UiForgetWindowHandle(HWND handle);
