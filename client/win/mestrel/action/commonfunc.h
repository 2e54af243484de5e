#pragma once
// The actions of the desktop test objects: each finds its control's window again through
// the finder, reports the step and drives the control with the message or the real input a
// user's action would give.
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"

class CTestObjectData;

namespace CommonFunc {

// The control's window: S_OK with it; the top-level window's code when that is missing;
// the kind's not-found code when the control is missing in its found window. `wait`: look
// again every 500 ms up to the run's synchronisation time-out (0: 10 s).
HRESULT FindWindowOf(const CTestObjectData* data, HWND* wnd, bool wait);

// Click: reports status 1, puts the cursor on (x, y) of the client area (both 0: its middle),
// waits 1 s, then a button's parent gets the command of its click, other kinds a real left
// click; waits up to 1 s for a dialog it closes and 2 s more for what it opens or closes.
HRESULT SimuClick(const CTestObjectData* data, LONG x, LONG y);
// ToString: the object's name and type name, one blank between; reports status 2 for the
// object and each of its ancestors.
HRESULT ToString(const CTestObjectData* data, std::wstring* text);
// Activate: raises the object's top-level window.
HRESULT Activate(const CTestObjectData* data);
// A left double click, a right click at (x, y) of the window (both 0: its middle).
HRESULT DoubleClick(const CTestObjectData* data, LONG x, LONG y);
HRESULT RightClick(const CTestObjectData* data, LONG x, LONG y);

// A run-time value of the found window, from the Windows object server ("micclass": the
// type name).
HRESULT GetROProperty(const CTestObjectData* data, BSTR name, std::wstring* value);
// Waits up to `timeOut` seconds (at least 1) for the run-time value to equal `expected`
// (exactly); running out of time is no failure, `matched` then stays false.
HRESULT WaitProperty(const CTestObjectData* data, BSTR name, BSTR expected, LONG timeOut, VARIANT_BOOL* matched);
// The description's properties as a collection of name/value objects.
HRESULT GetTOProperties(const CTestObjectData* data, IDispatch** collection);
// A description property ("Index": the ordinal, -1 without one); 0x80009008 for a name the
// description lacks. Reports status 2 for the object and its containers.
HRESULT GetTOProperty(const CTestObjectData* data, BSTR name, std::wstring* value);
// Changes a description property (the object library is written when a value changed) or
// the ordinal. Reports status 2 for the object and its containers.
HRESULT SetTOProperty(const CTestObjectData* data, BSTR name, BSTR value);

// An edit's Set: the given text, or (two numbers, or none) the value the service gives for
// that input type and source. A missing control reports status 3 first.
HRESULT SetEditText(const CTestObjectData* data, BSTR input1, BSTR input2);
// A check box's (or radio button's) Set: clicks it until it is in the wanted state; a
// radio button is cleared without a click (choosing it clears the others of its group).
HRESULT SetChecked(const CTestObjectData* data, bool checked);
// A list's or combo box's Select: an integer picks that item (-1 clears), a text the item equal to it
// in any case, else the first that starts with it.
HRESULT SelectItem(const CTestObjectData* data, const VARIANT& item);

}  // namespace CommonFunc
