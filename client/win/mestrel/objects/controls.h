#pragma once
// The control kinds a container hands out: Static, WinButton, WinCalendar, WinCheckBox,
// WinComboBox, WinEdit, WinEditor and WinRadioButton. Each is one template over its interface and kind, with the
// members of its own; each finds its control again at every action.
#include "client/win/mestrel/action/commonfunc.h"
#include "client/win/mestrel/app/mestrelids.h"
#include "client/win/mestrel/objects/imestrel.h"
#include "client/win/mestrel/objects/testobject.h"
#include "platform/com/server.h"

#define VL_MESTREL_CLASS(name) \
  {CLSID_##name, L"Mestrel." #name, 1, L"" #name " Class", L"Apartment", LIBID_MestrelLib, APPID_Mestrel}

// The members every kind has.
template <class I, const MestrelKind& Kind>
class CKindObject : public CComObjectRoot, public CDispatchImpl<I>, public CTestObject {
 public:
  using Interfaces = InterfaceList<I>;
  HRESULT FinalConstruct() { return MakeData(Kind); }
  STDMETHODIMP Click(LONG x, LONG y) override { return Done(CommonFunc::SimuClick(m_data.get(), x, y), L"Click"); }
  STDMETHODIMP ToString(BSTR* pVal) override {
    if (!pVal) return E_POINTER;
    *pVal = nullptr;
    std::wstring text;
    HRESULT hr = CommonFunc::ToString(m_data.get(), &text);
    if (SUCCEEDED(hr)) *pVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return Done(hr, L"ToString");
  }

 protected:
  using CTestObject::Done;
  using CTestObject::m_data;
};

// Check box and radio button: Set puts them into a state.
template <class I, const MestrelKind& Kind>
class CCheckableObject : public CKindObject<I, Kind> {
 public:
  STDMETHODIMP Set(VARIANT_BOOL bVal) override {
    return this->Done(CommonFunc::SetChecked(this->m_data.get(), bVal != VARIANT_FALSE), L"Set");
  }
};

class CStaticEx : public CKindObject<IStaticEx, kStaticKind> {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(StaticEx);
};

class CWinCalendarEx : public CKindObject<IWinCalendarEx, kWinCalendarKind> {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WinCalendarEx);
};

class CWinEditorEx : public CKindObject<IWinEditorEx, kWinEditorKind> {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WinEditorEx);
};

class CWinButtonEx : public CKindObject<IWinButtonEx, kWinButtonKind> {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WinButtonEx);
  STDMETHODIMP Close() override { return S_OK; }
};

class CWinCheckBoxEx : public CCheckableObject<IWinCheckBoxEx, kWinCheckBoxKind> {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WinCheckBoxEx);
};

class CWinRadioButtonEx : public CCheckableObject<IWinRadioButtonEx, kWinRadioButtonKind> {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WinRadioButtonEx);
};

class CWinComboBoxExEx : public CKindObject<IWinComboBoxExEx, kWinComboBoxKind> {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WinComboBoxExEx);
  STDMETHODIMP Select(VARIANT vItem) override { return Done(CommonFunc::SelectItem(m_data.get(), vItem), L"Select"); }
};

class CWinEditEx : public CKindObject<IWinEditEx, kWinEditKind> {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WinEditEx);
  STDMETHODIMP Set(BSTR bstrInput1, BSTR bstrInput2) override {
    return Done(CommonFunc::SetEditText(m_data.get(), bstrInput1, bstrInput2), L"Set");
  }
};
