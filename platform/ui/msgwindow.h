#pragma once
// Message-system handles for wx windows. A window that other code addresses by handle
// (a main frame, a dialog that receives step status or recorded steps) gets a handle in
// the window table; whatever is sent or posted to it, from this process or another, is
// handled on the GUI thread from the wx event loop, a modal dialog's loop included.
#include <functional>

#include "platform/base/types.h"
#include "platform/user/winuser.h"

class wxWindow;

// One message to the handle. TRUE with *result set when handled; FALSE gives it the
// default handling (WM_CLOSE closes the wx window, the rest goes to DefWindowProc).
typedef std::function<BOOL(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)> UiMessageHandler;

// Gives a top-level wx window a handle of the window class `className`; its title,
// rectangle and visibility follow the wx window, and the handle goes away with it.
// Call on the GUI thread. Null (and the window works on without one) when the message
// system cannot be reached. A child window that already has its control handle keeps it,
// and the handler answers there before the control does.
HWND UiAttachWindowHandle(wxWindow* window, const wchar_t* className, UiMessageHandler handler);
void UiDetachWindowHandle(wxWindow* window);
// The control tracker's handle for a shown top-level window: a later UiAttachWindowHandle
// of the program replaces it (with the class the program names).
HWND UiAttachTrackedWindowHandle(wxWindow* window, const wchar_t* className);

// Registers the window class in this process with `proc`, unless it is registered
// already (then its procedure stays).
BOOL UiEnsureWindowClass(const wchar_t* className, WNDPROC proc);

// Serves the GUI thread's messages from the wx event loop. Attaching a handle starts it;
// a program whose GUI thread only receives thread messages starts it itself.
BOOL UiStartMessagePump();
