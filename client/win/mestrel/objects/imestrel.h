#pragma once
// The script-facing interfaces of the desktop package with their dispatch tables: the root,
// the two containers and the control kinds.
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/dispimpl.h"

// The eight optional description strings of the root's and the containers' accessors.
#define VL_MESTREL_INPUTS                                                                           \
  L"[optional] bstrInput1", L"[optional] bstrInput2", L"[optional] bstrInput3", L"[optional] bstrInput4", \
      L"[optional] bstrInput5", L"[optional] bstrInput6", L"[optional] bstrInput7", L"[optional] bstrInput8"
#define VL_MESTREL_INPUT_ARGS BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR
#define VL_MESTREL_CLICK_ARGS L"[optional] lXPos", L"[optional] lYPos"

struct IMestrelCom : IDispatch {
  STDMETHOD(Window)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(Dialog)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(LoadObjectLib)(BSTR bstrPathName) = 0;
  STDMETHOD(SetCallBackWnd)(LONG lCallBackWnd) = 0;
  STDMETHOD(SetProjectID)(BSTR bstrProjectID) = 0;
  STDMETHOD(SetUserID)(BSTR bstrUserID) = 0;
  STDMETHOD(SetRunType)(LONG lRunType) = 0;
  STDMETHOD(SetModuleID)(BSTR bstrModuleID) = 0;
  STDMETHOD(SetNodeID)(BSTR bstrNodeID) = 0;
};
VL_DEFINE_IID(IMestrelCom, "{B176C074-977E-423F-A998-F38BEAABB51F}")

VL_BEGIN_DISP_MAP(IMestrelCom)
  VL_DISP_METHOD(L"Window", 1, &IMestrelCom::Window, VL_MESTREL_INPUTS, L"pVal")
  VL_DISP_METHOD(L"Dialog", 2, &IMestrelCom::Dialog, VL_MESTREL_INPUTS, L"pVal")
  VL_DISP_METHOD(L"LoadObjectLib", 3, &IMestrelCom::LoadObjectLib, L"bstrPathName")
  VL_DISP_METHOD(L"SetCallBackWnd", 4, &IMestrelCom::SetCallBackWnd, L"lCallBackWnd")
  VL_DISP_METHOD(L"SetProjectID", 5, &IMestrelCom::SetProjectID, L"bstrProjectID")
  VL_DISP_METHOD(L"SetUserID", 6, &IMestrelCom::SetUserID, L"bstrUserID")
  VL_DISP_METHOD(L"SetRunType", 7, &IMestrelCom::SetRunType, L"lRunType")
  VL_DISP_METHOD(L"SetModuleID", 8, &IMestrelCom::SetModuleID, L"bstrModuleID")
  VL_DISP_METHOD(L"SetNodeID", 9, &IMestrelCom::SetNodeID, L"bstrNodeID")
VL_END_DISP_MAP()

// The members of the two containers: Dialog and Window.
struct IContainerEx : IDispatch {
  STDMETHOD(ToString)(BSTR* pVal) = 0;
  STDMETHOD(Activate)() = 0;
  STDMETHOD(Click)(LONG lXPos, LONG lYPos) = 0;
  STDMETHOD(Close)() = 0;
  STDMETHOD(Dialog)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(Static)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinButton)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinCalendar)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinEditor)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinCheckBox)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinComboBox)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(Window)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinEdit)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinRadioButton)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
};

#define VL_MESTREL_CONTAINER_MAP(I)                                                   \
  VL_BEGIN_DISP_MAP(I)                                                                 \
    VL_DISP_METHOD(L"Activate", 1, &I::Activate)                                       \
    VL_DISP_METHOD(L"Click", 6, &I::Click, VL_MESTREL_CLICK_ARGS)                      \
    VL_DISP_METHOD(L"Close", 7, &I::Close)                                             \
    VL_DISP_METHOD(L"ToString", 25, &I::ToString, L"pVal")                             \
    VL_DISP_METHOD(L"Dialog", 28, &I::Dialog, VL_MESTREL_INPUTS, L"pVal")              \
    VL_DISP_METHOD(L"Static", 29, &I::Static, VL_MESTREL_INPUTS, L"pVal")              \
    VL_DISP_METHOD(L"WinButton", 30, &I::WinButton, VL_MESTREL_INPUTS, L"pVal")        \
    VL_DISP_METHOD(L"WinCalendar", 31, &I::WinCalendar, VL_MESTREL_INPUTS, L"pVal")    \
    VL_DISP_METHOD(L"WinEditor", 36, &I::WinEditor, VL_MESTREL_INPUTS, L"pVal")        \
    VL_DISP_METHOD(L"WinCheckBox", 32, &I::WinCheckBox, VL_MESTREL_INPUTS, L"pVal")    \
    VL_DISP_METHOD(L"WinComboBox", 33, &I::WinComboBox, VL_MESTREL_INPUTS, L"pVal")    \
    VL_DISP_METHOD(L"Window", 34, &I::Window, VL_MESTREL_INPUTS, L"pVal")              \
    VL_DISP_METHOD(L"WinEdit", 35, &I::WinEdit, VL_MESTREL_INPUTS, L"pVal")            \
    VL_DISP_METHOD(L"WinRadioButton", 41, &I::WinRadioButton, VL_MESTREL_INPUTS, L"pVal") \
  VL_END_DISP_MAP()

struct IDialogEx : IContainerEx {};
VL_DEFINE_IID(IDialogEx, "{BBFE81BC-A6A8-4C30-BAEC-C9C31AD8221E}")
VL_MESTREL_CONTAINER_MAP(IDialogEx)

struct IWindowEx : IContainerEx {};
VL_DEFINE_IID(IWindowEx, "{C2D9B91E-7A5E-4208-9B0B-99703E34B80E}")
VL_MESTREL_CONTAINER_MAP(IWindowEx)

// The members every control kind has: Click (DISPID 5 in the kinds here) and ToString.
struct IControlEx : IDispatch {
  STDMETHOD(ToString)(BSTR* pVal) = 0;
  STDMETHOD(Click)(LONG lXPos, LONG lYPos) = 0;
};
#define VL_MESTREL_CONTROL_MEMBERS(I, toStringId)                     \
  VL_DISP_METHOD(L"Click", 5, &I::Click, VL_MESTREL_CLICK_ARGS)        \
  VL_DISP_METHOD(L"ToString", toStringId, &I::ToString, L"pVal")

// Kinds with no members of their own.
#define VL_MESTREL_PLAIN_CONTROL(I, iid, toStringId) \
  struct I : IControlEx {};                          \
  VL_DEFINE_IID(I, iid)                              \
  VL_BEGIN_DISP_MAP(I)                               \
    VL_MESTREL_CONTROL_MEMBERS(I, toStringId)        \
  VL_END_DISP_MAP()

VL_MESTREL_PLAIN_CONTROL(IStaticEx, "{FCBA8806-D138-46CA-A6BB-AB62C22D9594}", 20)
VL_MESTREL_PLAIN_CONTROL(IWinCalendarEx, "{52E695B2-F333-4734-B746-4312AD973130}", 22)
VL_MESTREL_PLAIN_CONTROL(IWinEditorEx, "{66989194-72D2-44AA-8278-5EA0FD0AE816}", 24)

struct IWinButtonEx : IControlEx {
  STDMETHOD(Close)() = 0;
};
VL_DEFINE_IID(IWinButtonEx, "{D0DB44C4-AF02-42E8-8172-76D63F4073A1}")
VL_BEGIN_DISP_MAP(IWinButtonEx)
  VL_MESTREL_CONTROL_MEMBERS(IWinButtonEx, 20)
  VL_DISP_METHOD(L"Close", 6, &IWinButtonEx::Close)
VL_END_DISP_MAP()

// Check box and radio button.
struct ICheckableEx : IControlEx {
  STDMETHOD(Set)(VARIANT_BOOL bVal) = 0;
};
#define VL_MESTREL_CHECKABLE(I, iid)        \
  struct I : ICheckableEx {};               \
  VL_DEFINE_IID(I, iid)                     \
  VL_BEGIN_DISP_MAP(I)                      \
    VL_MESTREL_CONTROL_MEMBERS(I, 22)       \
    VL_DISP_METHOD(L"Set", 18, &I::Set, L"bVal") \
  VL_END_DISP_MAP()

VL_MESTREL_CHECKABLE(IWinCheckBoxEx, "{DBC85876-1597-434C-ABA0-96096D9D7449}")
VL_MESTREL_CHECKABLE(IWinRadioButtonEx, "{54EC4987-6348-4EB5-BC21-E8DFBF4691B0}")

struct IWinComboBoxExEx : IControlEx {
  STDMETHOD(Select)(VARIANT vItem) = 0;
};
VL_DEFINE_IID(IWinComboBoxExEx, "{1DFA4A8C-DA16-46B5-B6E4-BD69F8A25A88}")
VL_BEGIN_DISP_MAP(IWinComboBoxExEx)
  VL_MESTREL_CONTROL_MEMBERS(IWinComboBoxExEx, 24)
  VL_DISP_METHOD(L"Select", 22, &IWinComboBoxExEx::Select, L"vItem")
VL_END_DISP_MAP()

struct IWinEditEx : IControlEx {
  STDMETHOD(Set)(BSTR bstrInput1, BSTR bstrInput2) = 0;
};
VL_DEFINE_IID(IWinEditEx, "{B13E5115-063C-4A47-A66F-EA4624B19D9B}")
VL_BEGIN_DISP_MAP(IWinEditEx)
  VL_MESTREL_CONTROL_MEMBERS(IWinEditEx, 24)
  VL_DISP_METHOD(L"Set", 19, &IWinEditEx::Set, L"[optional] bstrInput1", L"[optional] bstrInput2")
VL_END_DISP_MAP()
