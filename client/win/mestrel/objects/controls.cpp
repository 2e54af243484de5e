#include "client/win/mestrel/objects/controls.h"

// Kind: type name, container, not in the library, missing in its found window.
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
