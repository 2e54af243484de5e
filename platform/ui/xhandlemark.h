#pragma once
// A top-level wx window's X window and the handles of the window table: its mark
// (_VL_WINDOW_HANDLE), so that the X window tracker, which publishes other programs'
// windows, leaves it out; and an owner in another process, found by that mark.
#include "platform/base/types.h"

class wxWindow;

void UiMarkXWindow(wxWindow* topLevel, HWND handle);

// Makes `topLevel` owned by the top-level window of `owner`, which may belong to another
// process: transient for its X window (a window manager keeps it above that window) and
// its owner in the window table. FALSE, with nothing changed, when either has no X window.
BOOL UiSetForeignOwner(wxWindow* topLevel, HWND owner);

// TRUE when the toolkit holds the window hidden (its widget is not visible), whatever the
// window's own shown state says; FALSE when it shows it or when that cannot be told.
BOOL UiToolkitHidesWindow(wxWindow* window);
