#pragma once
// The two containers, Dialog and Window: the same members over their own kind. Their
// accessors hand out the kinds bound beneath them.
#include "client/win/mestrel/objects/controls.h"

class CDialogExEx;
class CWindowEx;

// An accessor: a new T bound beneath this container by the eight strings.
#define VL_MESTREL_ACCESSOR(Name, T, I)                                                                          \
  STDMETHODIMP Name(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h, IDispatch** pVal) override { \
    return CreateBoundObject<T, I>(m_data, {a, b, c, d, e, f, g, h}, pVal);                                      \
  }

template <class I, const MestrelKind& Kind>
class CContainerObject : public CKindObject<I, Kind> {
  using CKindObject<I, Kind>::m_data;

 public:
  STDMETHODIMP Activate() override { return this->Done(CommonFunc::Activate(m_data.get()), L"Activate"); }
  VL_MESTREL_ACCESSOR(Dialog, CDialogExEx, IDialogEx)
  VL_MESTREL_ACCESSOR(Window, CWindowEx, IWindowEx)
  VL_MESTREL_ACCESSOR(Static, CStaticEx, IStaticEx)
  VL_MESTREL_ACCESSOR(WinButton, CWinButtonEx, IWinButtonEx)
  VL_MESTREL_ACCESSOR(WinCalendar, CWinCalendarEx, IWinCalendarEx)
  VL_MESTREL_ACCESSOR(WinCheckBox, CWinCheckBoxEx, IWinCheckBoxEx)
  VL_MESTREL_ACCESSOR(WinComboBox, CWinComboBoxExEx, IWinComboBoxExEx)
  VL_MESTREL_ACCESSOR(WinEdit, CWinEditEx, IWinEditEx)
  VL_MESTREL_ACCESSOR(WinEditor, CWinEditorEx, IWinEditorEx)
  VL_MESTREL_ACCESSOR(WinRadioButton, CWinRadioButtonEx, IWinRadioButtonEx)
  VL_MESTREL_ACCESSOR(WinList, CWinListEx, IWinListEx)
  VL_MESTREL_ACCESSOR(WinListView, CWinListViewEx, IWinListViewEx)
  VL_MESTREL_ACCESSOR(WinMenu, CWinMenuEx, IWinMenuEx)
  VL_MESTREL_ACCESSOR(Osprel, COsprelEx, IOsprelEx)
  VL_MESTREL_ACCESSOR(WinScrollBar, CWinScrollBarEx, IWinScrollBarEx)
  VL_MESTREL_ACCESSOR(WinSpin, CWinSpinEx, IWinSpinEx)
  VL_MESTREL_ACCESSOR(WinStatusBar, CWinStatusBarEx, IWinStatusBarEx)
  VL_MESTREL_ACCESSOR(WinTab, CWinTabEx, IWinTabEx)
  VL_MESTREL_ACCESSOR(WinToolbar, CWinToolbarEx, IWinToolbarEx)
  VL_MESTREL_ACCESSOR(WinTreeView, CWinTreeViewExEx, IWinTreeViewExEx)
};

class CDialogExEx : public CContainerObject<IDialogEx, kDialogKind> {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(DialogEx);
};

class CWindowEx : public CContainerObject<IWindowEx, kWindowKind> {
 public:
  static constexpr CoClassInfo kClassInfo = VL_MESTREL_CLASS(WindowEx);
};
