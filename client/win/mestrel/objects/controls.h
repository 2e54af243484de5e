#pragma once
// The control kinds a container hands out: Static, WinButton, WinCheckBox, WinComboBox,
// WinEdit and WinRadioButton. Each finds its control again at every action.
#include "client/win/mestrel/app/mestrelids.h"
#include "client/win/mestrel/objects/imestrel.h"
#include "client/win/mestrel/objects/testobject.h"
#include "platform/com/server.h"

#define VL_MESTREL_CLASS(name) \
  {CLSID_##name, L"Mestrel." #name, 1, L"" #name " Class", L"Apartment", LIBID_MestrelLib, APPID_Mestrel}

class CStaticEx : public CComObjectRoot, public CDispatchImpl<IStaticEx>, public CTestObject {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(StaticEx);
  using Interfaces = InterfaceList<IStaticEx>;
  HRESULT FinalConstruct() { return MakeData(kStaticKind); }
  STDMETHODIMP Click(LONG lXPos, LONG lYPos) override;
};

class CWinButtonEx : public CComObjectRoot, public CDispatchImpl<IWinButtonEx>, public CTestObject {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WinButtonEx);
  using Interfaces = InterfaceList<IWinButtonEx>;
  HRESULT FinalConstruct() { return MakeData(kWinButtonKind); }
  STDMETHODIMP Click(LONG lXPos, LONG lYPos) override;
  STDMETHODIMP Close() override { return S_OK; }
};

class CWinCheckBoxEx : public CComObjectRoot, public CDispatchImpl<IWinCheckBoxEx>, public CTestObject {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WinCheckBoxEx);
  using Interfaces = InterfaceList<IWinCheckBoxEx>;
  HRESULT FinalConstruct() { return MakeData(kWinCheckBoxKind); }
  STDMETHODIMP Click(LONG lXPos, LONG lYPos) override;
  STDMETHODIMP Set(VARIANT_BOOL bVal) override;
};

class CWinComboBoxExEx : public CComObjectRoot, public CDispatchImpl<IWinComboBoxExEx>, public CTestObject {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WinComboBoxExEx);
  using Interfaces = InterfaceList<IWinComboBoxExEx>;
  HRESULT FinalConstruct() { return MakeData(kWinComboBoxKind); }
  STDMETHODIMP Click(LONG lXPos, LONG lYPos) override;
  STDMETHODIMP Select(VARIANT vItem) override;
};

class CWinEditEx : public CComObjectRoot, public CDispatchImpl<IWinEditEx>, public CTestObject {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WinEditEx);
  using Interfaces = InterfaceList<IWinEditEx>;
  HRESULT FinalConstruct() { return MakeData(kWinEditKind); }
  STDMETHODIMP Click(LONG lXPos, LONG lYPos) override;
  STDMETHODIMP Set(BSTR bstrInput1, BSTR bstrInput2) override;
};

class CWinRadioButtonEx : public CComObjectRoot, public CDispatchImpl<IWinRadioButtonEx>, public CTestObject {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WinRadioButtonEx);
  using Interfaces = InterfaceList<IWinRadioButtonEx>;
  HRESULT FinalConstruct() { return MakeData(kWinRadioButtonKind); }
  STDMETHODIMP Click(LONG lXPos, LONG lYPos) override;
  STDMETHODIMP Set(VARIANT_BOOL bVal) override;
};
