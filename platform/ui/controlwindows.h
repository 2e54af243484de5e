#pragma once
// Every window of a wx program in the window table: a shown top-level window gets a
// handle ("#32770" for a dialog, "VlFrameWindow" for a frame), and each window under
// it one of its own, WS_CHILD of its wx parent's, with the wx id, in child order and
// with the Win32 class of its kind (controlclass.h). The table follows wx: screen
// rectangle, visibility, enabled state and text; other processes read and drive the
// controls through the control messages (controlmessages.cpp).
#include "platform/base/types.h"

class wxWindow;

// Installs the wx event filter; on the GUI thread, once is enough.
void UiTrackControlWindows();

// The handle of `window`, made now when its top-level window has one. Null for a
// window that gets none (the insides of a composite control, a menu bar).
HWND UiEnsureControlHandle(wxWindow* window);

// One control message for `window`, on the GUI thread. TRUE with *result when answered.
BOOL UiAnswerControlMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Drops what the answers keep of `window` (tree item numbers).
void UiForgetControlState(wxWindow* window);

// For the window-handle attachment (msgwindow.cpp): true while the table is being
// brought in line with wx (the notifications that causes are not requests); forgetting
// the controls of a top-level window whose handle is replaced, and taking the new one on.
bool UiControlsSyncing();
void UiForgetControlTree(wxWindow* top);
void UiAdoptTopLevel(wxWindow* top);
