#pragma once
// The two containers, Dialog and Window: the same members over their own kind. Their
// accessors hand out the control kinds bound beneath them.
#include "client/win/mestrel/objects/controls.h"

template <class I, const MestrelKind& Kind>
class CContainerObject : public CKindObject<I, Kind> {
  using CKindObject<I, Kind>::m_data;

 public:
  STDMETHODIMP Activate() override { return this->Done(CommonFunc::Activate(m_data.get()), L"Activate"); }
  STDMETHODIMP Close() override { return S_OK; }
  STDMETHODIMP Dialog(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h, IDispatch** pVal) override;
  STDMETHODIMP Window(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h, IDispatch** pVal) override;
  STDMETHODIMP Static(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h, IDispatch** pVal) override {
    return CreateBoundObject<CStaticEx, IStaticEx>(m_data, {a, b, c, d, e, f, g, h}, pVal);
  }
  STDMETHODIMP WinButton(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h, IDispatch** pVal) override {
    return CreateBoundObject<CWinButtonEx, IWinButtonEx>(m_data, {a, b, c, d, e, f, g, h}, pVal);
  }
  STDMETHODIMP WinCalendar(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h, IDispatch** pVal) override {
    return CreateBoundObject<CWinCalendarEx, IWinCalendarEx>(m_data, {a, b, c, d, e, f, g, h}, pVal);
  }
  STDMETHODIMP WinEditor(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h, IDispatch** pVal) override {
    return CreateBoundObject<CWinEditorEx, IWinEditorEx>(m_data, {a, b, c, d, e, f, g, h}, pVal);
  }
  STDMETHODIMP WinCheckBox(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h, IDispatch** pVal) override {
    return CreateBoundObject<CWinCheckBoxEx, IWinCheckBoxEx>(m_data, {a, b, c, d, e, f, g, h}, pVal);
  }
  STDMETHODIMP WinComboBox(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h, IDispatch** pVal) override {
    return CreateBoundObject<CWinComboBoxExEx, IWinComboBoxExEx>(m_data, {a, b, c, d, e, f, g, h}, pVal);
  }
  STDMETHODIMP WinRadioButton(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h, IDispatch** pVal) override {
    return CreateBoundObject<CWinRadioButtonEx, IWinRadioButtonEx>(m_data, {a, b, c, d, e, f, g, h}, pVal);
  }
  STDMETHODIMP WinEdit(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h, IDispatch** pVal) override {
    return CreateBoundObject<CWinEditEx, IWinEditEx>(m_data, {a, b, c, d, e, f, g, h}, pVal);
  }
};

class CDialogExEx : public CContainerObject<IDialogEx, kDialogKind> {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(DialogEx);
};

class CWindowEx : public CContainerObject<IWindowEx, kWindowKind> {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WindowEx);
};

template <class I, const MestrelKind& Kind>
HRESULT CContainerObject<I, Kind>::Dialog(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h,
                                          IDispatch** pVal) {
  return CreateBoundObject<CDialogExEx, IDialogEx>(m_data, {a, b, c, d, e, f, g, h}, pVal);
}

template <class I, const MestrelKind& Kind>
HRESULT CContainerObject<I, Kind>::Window(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h,
                                          IDispatch** pVal) {
  return CreateBoundObject<CWindowEx, IWindowEx>(m_data, {a, b, c, d, e, f, g, h}, pVal);
}
