#include "client/win/mestrel/objects/controls.h"

// Kind: type name, container, not in the library, missing in its found window, reads
// run-time values.
const MestrelKind kDialogKind = {L"Dialog", true, VLE_NO_WINDOW_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kWindowKind = {L"Window", true, VLE_NO_WINDOW_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kStaticKind = {L"Static", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kWinButtonKind = {L"WinButton", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kWinCheckBoxKind = {L"WinCheckBox", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_CHECKBOX_NOT_FOUND};
const MestrelKind kWinComboBoxKind = {L"WinComboBox", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_COMBOBOX_NOT_FOUND};
const MestrelKind kWinRadioButtonKind = {L"WinRadioButton", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_RADIO_NOT_FOUND};
const MestrelKind kWinCalendarKind = {L"WinCalendar", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kWinEditorKind = {L"WinEditor", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kWinEditKind = {L"WinEdit", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_EDIT_NOT_FOUND};
const MestrelKind kWinListKind = {L"WinList", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_LIST_NOT_FOUND};
const MestrelKind kWinListViewKind = {L"WinListView", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kWinMenuKind = {L"WinMenu", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kOsprelKind = {L"Osprel", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kWinScrollBarKind = {L"WinScrollBar", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kWinSpinKind = {L"WinSpin", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kWinStatusBarKind = {L"WinStatusBar", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kWinTabKind = {L"WinTab", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND, false};
const MestrelKind kWinToolbarKind = {L"WinToolbar", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND, false};
const MestrelKind kWinTreeViewKind = {L"WinTreeView", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND, false};

HRESULT GiveText(HRESULT hr, const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  if (SUCCEEDED(hr) && !text.empty()) *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return hr;
}
