#include "client/win/mestrel/objects/controls.h"

#include "client/win/mestrel/action/commonfunc.h"

// Kind: type name, container, not in the library, missing in its found window.
const MestrelKind kDialogKind = {L"Dialog", true, VLE_NO_WINDOW_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kWindowKind = {L"Window", true, VLE_NO_WINDOW_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kStaticKind = {L"Static", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kWinButtonKind = {L"WinButton", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kWinCheckBoxKind = {L"WinCheckBox", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_CHECKBOX_NOT_FOUND};
const MestrelKind kWinComboBoxKind = {L"WinComboBox", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_COMBOBOX_NOT_FOUND};
const MestrelKind kWinRadioButtonKind = {L"WinRadioButton", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_RADIO_NOT_FOUND};
const MestrelKind kWinEditKind = {L"WinEdit", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_EDIT_NOT_FOUND};

HRESULT CStaticEx::Click(LONG x, LONG y) { return Done(CommonFunc::SimuClick(m_data.get(), x, y), L"Click"); }
HRESULT CWinButtonEx::Click(LONG x, LONG y) { return Done(CommonFunc::SimuClick(m_data.get(), x, y), L"Click"); }
HRESULT CWinCheckBoxEx::Click(LONG x, LONG y) { return Done(CommonFunc::SimuClick(m_data.get(), x, y), L"Click"); }
HRESULT CWinComboBoxExEx::Click(LONG x, LONG y) { return Done(CommonFunc::SimuClick(m_data.get(), x, y), L"Click"); }
HRESULT CWinEditEx::Click(LONG x, LONG y) { return Done(CommonFunc::SimuClick(m_data.get(), x, y), L"Click"); }

HRESULT CWinCheckBoxEx::Set(VARIANT_BOOL bVal) {
  return Done(CommonFunc::SetChecked(m_data.get(), bVal != VARIANT_FALSE), L"Set");
}

HRESULT CWinComboBoxExEx::Select(VARIANT vItem) { return Done(CommonFunc::SelectItem(m_data.get(), vItem), L"Select"); }

HRESULT CWinEditEx::Set(BSTR bstrInput1, BSTR bstrInput2) {
  return Done(CommonFunc::SetEditText(m_data.get(), bstrInput1, bstrInput2), L"Set");
}

HRESULT CWinRadioButtonEx::Click(LONG x, LONG y) { return Done(CommonFunc::SimuClick(m_data.get(), x, y), L"Click"); }

HRESULT CWinRadioButtonEx::Set(VARIANT_BOOL bVal) {
  return Done(CommonFunc::SetChecked(m_data.get(), bVal != VARIANT_FALSE), L"Set");
}
