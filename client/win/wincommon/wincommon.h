#pragma once
// CWinCommon: descriptions of native windows for the recorder. A clicked control becomes
// a test object under the dialogs and top-level windows above it, each described by the
// Windows object server.
#include <string>

#include "platform/base/types.h"

struct IStandardWindows;

namespace CWinCommon {

// "<Root>" holding, nested outermost first, the identification XML of each dialog or
// window above `window` and of `window` itself; other containers on the way (group
// boxes, panes) are passed over. An empty "<Root>" for a null window; "" (logged) when a
// window of the chain cannot be described: a tree cut short would name an ancestor as
// the control.
std::wstring GetWin32XmlTree(IStandardWindows* windows, HWND window);

}  // namespace CWinCommon
