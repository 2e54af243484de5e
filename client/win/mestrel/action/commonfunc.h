#pragma once
// The actions of the desktop test objects: each finds its control's window again through
// the finder, reports the step and drives the control with the message or the real input a
// user's action would give.
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"
#include "platform/com/variant.h"

class CTestObjectData;

namespace CommonFunc {

// The control's window: S_OK with it; the top-level window's code when that is missing;
// the kind's not-found code when the control is missing in its found window. `wait`: look
// again every 500 ms up to the run's synchronisation time-out (0: 10 s).
HRESULT FindWindowOf(const CTestObjectData* data, HWND* wnd, bool wait);

// Click: a button gets the command its parent receives when it is clicked; other kinds a
// real left click at (x, y) of the window (both 0: its middle). Reports status 1.
HRESULT SimuClick(const CTestObjectData* data, LONG x, LONG y);
// ToString: the object's name and type name, one blank between; reports status 2 for the
// object and each of its ancestors.
HRESULT ToString(const CTestObjectData* data, std::wstring* text);
// Activate: raises the object's top-level window.
HRESULT Activate(const CTestObjectData* data);

// An edit's Set: the given text, or (two numbers, or none) the value the service gives for
// that input type and source. A missing control reports status 3 first.
HRESULT SetEditText(const CTestObjectData* data, BSTR input1, BSTR input2);
// A check box's (or radio button's) Set: clicks it until it is in the wanted state; a
// radio button is cleared without a click (choosing it clears the others of its group).
HRESULT SetChecked(const CTestObjectData* data, bool checked);
// A combo box's Select: an integer picks that item (-1 clears), a text the item equal to it
// in any case, else the first that starts with it.
HRESULT SelectItem(const CTestObjectData* data, const VARIANT& item);

}  // namespace CommonFunc
