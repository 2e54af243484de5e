#pragma once
// Which window class and style bits a wx window shows in the window table, the way
// other programs' tools expect to find such a control ("Button", "Edit", "ListBox" ...).
#include <string>

#include "platform/base/types.h"

class wxWindow;

struct UiControlClass {
  const wchar_t* className;  // null: the window gets no handle (a menu bar)
  DWORD style;               // the kind's own bits and those read from wx, WS_CHILD/WS_POPUP included
  bool container;            // its wx children are controls of their own (panels, pages)
};

UiControlClass UiClassifyWindow(wxWindow* window);

// Gives a window of our own kind the window class other programs look for (a flow graph's
// "XTPFlowGraph"); it then counts as a container. GUI thread; forgotten when the window goes.
void UiSetWindowClass(wxWindow* window, const wchar_t* className);

// The text the table shows for the window: a top-level window's title, an edit's or
// combo box's value ("" for a password), a drop-down list's selection, "" for a list,
// else the label.
std::wstring UiWindowText(wxWindow* window);

// Where the window really is on the screen: for a top-level window the extent of its
// X window with the window manager's frame (wx's own idea of a top-level window's
// position is what was asked, which a display without a window manager need not
// follow).
RECT UiScreenRectOf(wxWindow* window);
