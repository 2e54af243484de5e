#pragma once
// One named attribute of a native window as text, and the window's object type: what
// the Windows object server measures. Windows belong to other processes; everything is
// read through handles and messages sent with a time-out.
#include <string>

#include "platform/base/types.h"

// An attribute name is compared without case; an unknown one gives "未实现", a handle
// that is not a window "" (except `menuvalue`, which takes a menu handle or 0).
std::wstring GetWindowAttribute(HWND hwnd, const std::wstring& name);
// The object-type id of the window (Dialog 0 ... WinTreeView 19).
int GetObjectType(HWND hwnd);

// The answer for an unknown attribute name.
extern const wchar_t kNotImplemented[];
