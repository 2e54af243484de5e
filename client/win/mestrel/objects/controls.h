#pragma once
// The control kinds a container hands out. Each is one template over its interface and
// kind: every member a script reaches calls one common action with the object's data object
// or does nothing; a few kinds add members of their own. Each finds its control again at
// every action.
#include <string>

#include "client/win/mestrel/action/commonfunc.h"
#include "client/win/mestrel/app/mestrelids.h"
#include "client/win/mestrel/objects/imestrel.h"
#include "client/win/mestrel/objects/testobject.h"
#include "platform/com/server.h"

#define VL_MESTREL_CLASS(name) \
  { CLSID_##name, L"Mestrel." #name, 1, L"" #name " Class", L"Apartment", LIBID_MestrelLib, APPID_Mestrel }

// A text result of an action handed to the script.
HRESULT GiveText(HRESULT hr, const std::wstring& text, BSTR* out);

// The members every kind has.
template <class I, const MestrelKind& Kind>
class CKindObject : public CComObjectRoot,
                    public CDispatchImpl<I>,
                    public CSupportErrorInfoAnswering<E_FAIL, I>,
                    public CTestObject {
 public:
  using Interfaces = InterfaceList<I, ISupportErrorInfo>;
  HRESULT FinalConstruct() { return MakeData(Kind); }

  STDMETHODIMP Click(LONG x, LONG y) override { return Done(CommonFunc::SimuClick(m_data.get(), x, y), L"Click"); }
  STDMETHODIMP DoubleClick(LONG x, LONG y) override {
    return Done(CommonFunc::DoubleClick(m_data.get(), x, y), L"DoubleClick");
  }
  STDMETHODIMP RightClick(LONG x, LONG y) override {
    return Done(CommonFunc::RightClick(m_data.get(), x, y), L"RightClick");
  }
  STDMETHODIMP ToString(BSTR* pVal) override {
    std::wstring text;
    return Done(GiveText(CommonFunc::ToString(m_data.get(), &text), text, pVal), L"ToString");
  }
  STDMETHODIMP GetROProperty(BSTR name, BSTR* pVal) override {
    if (!Kind.runTimeValues) return S_OK;
    std::wstring value;
    return ReportComError(GiveText(CommonFunc::GetROProperty(m_data.get(), name, &value), value, pVal));
  }
  STDMETHODIMP GetTOProperties(IDispatch** pVal) override {
    if (!pVal) return E_POINTER;
    return Done(CommonFunc::GetTOProperties(m_data.get(), pVal), L"GetTOProperties");
  }
  STDMETHODIMP GetTOProperty(BSTR name, BSTR* pVal) override {
    std::wstring value;
    return Done(GiveText(CommonFunc::GetTOProperty(m_data.get(), name, &value), value, pVal), L"GetTOProperty");
  }
  STDMETHODIMP SetTOProperty(BSTR name, BSTR value) override {
    return Done(CommonFunc::SetTOProperty(m_data.get(), name, value), L"SetTOProperty");
  }
  STDMETHODIMP WaitProperty(BSTR name, BSTR value, LONG timeOut, VARIANT_BOOL* pVal) override {
    if (!pVal) return E_POINTER;
    return Done(CommonFunc::WaitProperty(m_data.get(), name, value, timeOut, pVal), L"WaitProperty");
  }
  STDMETHODIMP ChildObjects(BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, IDispatch**) override {
    return Kind.container ? S_OK : ReportComError(VLE_NOT_IMPLEMENTED);
  }

  // Present in the interfaces, doing nothing.
  STDMETHODIMP CaptureBitmap(BSTR, VARIANT_BOOL, BSTR*) override { return S_OK; }
  STDMETHODIMP Check(BSTR) override { return S_OK; }
  STDMETHODIMP CheckProperty(BSTR, BSTR, LONG) override { return S_OK; }
  STDMETHODIMP Output(BSTR) override { return S_OK; }
  STDMETHODIMP Close() override { return S_OK; }
  STDMETHODIMP RefreshObject() override { return S_OK; }
  STDMETHODIMP Activate() override { return S_OK; }
  STDMETHODIMP ActivateButton(LONG) override { return S_OK; }
  STDMETHODIMP MouseMove(LONG, LONG) override { return S_OK; }
  STDMETHODIMP Type(BSTR) override { return S_OK; }
  STDMETHODIMP ShowDropdown(VARIANT) override { return S_OK; }
  STDMETHODIMP SetPosition(VARIANT) override { return S_OK; }
  STDMETHODIMP SetCaretPos(LONG) override { return S_OK; }
  STDMETHODIMP Select(VARIANT) override { return S_OK; }
  STDMETHODIMP SetState(VARIANT_BOOL) override { return S_OK; }
  STDMETHODIMP SetText(BSTR, BSTR) override { return S_OK; }
  STDMETHODIMP GetContent(BSTR*) override { return S_OK; }
  STDMETHODIMP GetItem(VARIANT, BSTR*) override { return S_OK; }
  STDMETHODIMP GetItemsCount(LONG*) override { return S_OK; }
  STDMETHODIMP GetSelection(BSTR*) override { return S_OK; }

 protected:
  using CTestObject::Done;
  using CTestObject::m_data;
};

// Check box and radio button: Set puts them into a state.
template <class I, const MestrelKind& Kind>
class CCheckableObject : public CKindObject<I, Kind> {
 public:
  STDMETHODIMP SetState(VARIANT_BOOL bVal) override {
    return this->Done(CommonFunc::SetChecked(this->m_data.get(), bVal != VARIANT_FALSE), L"Set");
  }
};

// List and combo box: Select picks an item.
template <class I, const MestrelKind& Kind>
class CItemsObject : public CKindObject<I, Kind> {
 public:
  STDMETHODIMP Select(VARIANT vItem) override {
    return this->Done(CommonFunc::SelectItem(this->m_data.get(), vItem), L"Select");
  }
};

#define VL_MESTREL_KIND(Class, Base, I, kind, coclass)                   \
  class Class : public Base<I, kind> {                                   \
   public:                                                               \
    static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(coclass); \
  };

VL_MESTREL_KIND(CStaticEx, CKindObject, IStaticEx, kStaticKind, StaticEx)
VL_MESTREL_KIND(CWinButtonEx, CKindObject, IWinButtonEx, kWinButtonKind, WinButtonEx)
VL_MESTREL_KIND(CWinCalendarEx, CKindObject, IWinCalendarEx, kWinCalendarKind, WinCalendarEx)
VL_MESTREL_KIND(CWinEditorEx, CKindObject, IWinEditorEx, kWinEditorKind, WinEditorEx)
VL_MESTREL_KIND(CWinCheckBoxEx, CCheckableObject, IWinCheckBoxEx, kWinCheckBoxKind, WinCheckBoxEx)
VL_MESTREL_KIND(CWinRadioButtonEx, CCheckableObject, IWinRadioButtonEx, kWinRadioButtonKind, WinRadioButtonEx)
VL_MESTREL_KIND(CWinComboBoxExEx, CItemsObject, IWinComboBoxExEx, kWinComboBoxKind, WinComboBoxExEx)
VL_MESTREL_KIND(CWinListEx, CItemsObject, IWinListEx, kWinListKind, WinListEx)
VL_MESTREL_KIND(CWinListViewEx, CKindObject, IWinListViewEx, kWinListViewKind, WinListViewEx)
VL_MESTREL_KIND(CWinMenuEx, CKindObject, IWinMenuEx, kWinMenuKind, WinMenuEx)
VL_MESTREL_KIND(COsprelEx, CKindObject, IOsprelEx, kOsprelKind, OsprelEx)
VL_MESTREL_KIND(CWinScrollBarEx, CKindObject, IWinScrollBarEx, kWinScrollBarKind, WinScrollBarEx)
VL_MESTREL_KIND(CWinSpinEx, CKindObject, IWinSpinEx, kWinSpinKind, WinSpinEx)
VL_MESTREL_KIND(CWinStatusBarEx, CKindObject, IWinStatusBarEx, kWinStatusBarKind, WinStatusBarEx)
VL_MESTREL_KIND(CWinTabEx, CKindObject, IWinTabEx, kWinTabKind, WinTabEx)
VL_MESTREL_KIND(CWinToolbarEx, CKindObject, IWinToolbarEx, kWinToolbarKind, WinToolbarEx)
VL_MESTREL_KIND(CWinTreeViewExEx, CKindObject, IWinTreeViewExEx, kWinTreeViewKind, WinTreeViewExEx)

class CWinEditEx : public CKindObject<IWinEditEx, kWinEditKind> {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WinEditEx);
  STDMETHODIMP SetText(BSTR bstrInput1, BSTR bstrInput2) override {
    return Done(CommonFunc::SetEditText(m_data.get(), bstrInput1, bstrInput2), L"Set");
  }
};
