#pragma once
// The script-facing interfaces of the desktop package with their dispatch tables: the root,
// the two containers and the control kinds.
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/dispimpl.h"

// The eight optional description strings of the root's and the containers' accessors.
#define VL_MESTREL_INPUTS                                                                                 \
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

// Every member a desktop test object may have. A kind's dispatch table names the members of
// its interface with the kind's own dispatch ids; scripts cannot reach the others.
struct ITestObjectEx : IDispatch {
  STDMETHOD(ToString)(BSTR* pVal) = 0;
  STDMETHOD(Click)(LONG lXPos, LONG lYPos) = 0;
  STDMETHOD(DoubleClick)(LONG lXPos, LONG lYPos) = 0;
  STDMETHOD(RightClick)(LONG lXPos, LONG lYPos) = 0;
  STDMETHOD(GetROProperty)(BSTR bstrPropertyName, BSTR* pVal) = 0;
  STDMETHOD(GetTOProperties)(IDispatch** pVal) = 0;
  STDMETHOD(GetTOProperty)(BSTR bstrProperty, BSTR* pVal) = 0;
  STDMETHOD(SetTOProperty)(BSTR bstrProperty, BSTR bstrValue) = 0;
  STDMETHOD(WaitProperty)(BSTR bstrPropertyName, BSTR bstrPropertyValue, LONG lTimeOut, VARIANT_BOOL* pVal) = 0;
  STDMETHOD(CaptureBitmap)(BSTR bstrFileName, VARIANT_BOOL bOverrideExisting, BSTR* pVal) = 0;
  STDMETHOD(Check)(BSTR bstrCheckPointName) = 0;
  STDMETHOD(CheckProperty)(BSTR bstrPropertyName, BSTR bstrPropertyValue, LONG lTimeOut) = 0;
  STDMETHOD(Output)(BSTR bstrOutputName) = 0;
  STDMETHOD(ChildObjects)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(Close)() = 0;
  STDMETHOD(RefreshObject)() = 0;
  STDMETHOD(Activate)() = 0;
  STDMETHOD(ActivateButton)(LONG lBUTTON) = 0;  // "Activate" of the list, list view and tree view
  STDMETHOD(MouseMove)(LONG x, LONG y) = 0;
  STDMETHOD(Type)(BSTR bstrKeyboardInput) = 0;
  STDMETHOD(ShowDropdown)(VARIANT vItem) = 0;
  STDMETHOD(SetPosition)(VARIANT vPosition) = 0;  // "Set" of the scroll bar and spin
  STDMETHOD(SetCaretPos)(LONG vColumn) = 0;
  STDMETHOD(Select)(VARIANT vItem) = 0;
  STDMETHOD(SetState)(VARIANT_BOOL bVal) = 0;                // "Set" of the check box and radio button
  STDMETHOD(SetText)(BSTR bstrInput1, BSTR bstrInput2) = 0;  // "Set" of the edit
  STDMETHOD(GetContent)(BSTR* bstrContent) = 0;
  STDMETHOD(GetItem)(VARIANT vItem, BSTR* bstrContent) = 0;
  STDMETHOD(GetItemsCount)(LONG* lCount) = 0;
  STDMETHOD(GetSelection)(BSTR* bstrSelection) = 0;
};

// Table lines shared by the kinds, each given the kind's dispatch ids. The clicks also answer
// to the names that recorded and dialog-made steps store ("SimuClick()" and its kin), under
// ids of their own above every kind's.
#define VLM_CLICKS(I, click, dbl, right)                                          \
  VL_DISP_METHOD(L"Click", click, &I::Click, VL_MESTREL_CLICK_ARGS)               \
  VL_DISP_METHOD(L"DoubleClick", dbl, &I::DoubleClick, VL_MESTREL_CLICK_ARGS)     \
  VL_DISP_METHOD(L"RightClick", right, &I::RightClick, VL_MESTREL_CLICK_ARGS)     \
  VL_DISP_METHOD(L"SimuClick", 101, &I::Click, VL_MESTREL_CLICK_ARGS)             \
  VL_DISP_METHOD(L"SimuDoubleClick", 102, &I::DoubleClick, VL_MESTREL_CLICK_ARGS) \
  VL_DISP_METHOD(L"SimuRightClick", 103, &I::RightClick, VL_MESTREL_CLICK_ARGS)
#define VLM_READS(I, ro, tos, to, wait)                                                              \
  VL_DISP_METHOD(L"GetROProperty", ro, &I::GetROProperty, L"bstrPropertyName", L"pVal")              \
  VL_DISP_METHOD(L"GetTOProperties", tos, &I::GetTOProperties, L"pVal")                              \
  VL_DISP_METHOD(L"GetTOProperty", to, &I::GetTOProperty, L"bstrProperty", L"pVal")                  \
  VL_DISP_METHOD(L"WaitProperty", wait, &I::WaitProperty, L"bstrPropertyName", L"bstrPropertyValue", \
                 L"[optional] lTimeOut", L"pVal")
#define VLM_SETTO(I, id) VL_DISP_METHOD(L"SetTOProperty", id, &I::SetTOProperty, L"bstrProperty", L"bstrValue")
#define VLM_TOSTRING(I, id) VL_DISP_METHOD(L"ToString", id, &I::ToString, L"pVal")
#define VLM_CAPTURE(I, id)                                                                                             \
  VL_DISP_METHOD(L"CaptureBitmap", id, &I::CaptureBitmap, L"[optional] bstrFileName", L"[optional] bOverrideExisting", \
                 L"pVal")
#define VLM_CHECKS(I, check, checkProperty)                                                                     \
  VL_DISP_METHOD(L"Check", check, &I::Check, L"bstrCheckPointName")                                             \
  VL_DISP_METHOD(L"CheckProperty", checkProperty, &I::CheckProperty, L"bstrPropertyName", L"bstrPropertyValue", \
                 L"[optional] lTimeOut")
#define VLM_OUTPUT(I, id) VL_DISP_METHOD(L"Output", id, &I::Output, L"bstrOutputName")
#define VLM_CHILDREN(I, id) VL_DISP_METHOD(L"ChildObjects", id, &I::ChildObjects, VL_MESTREL_INPUTS, L"pVal")
#define VLM_ACTIVATE_BUTTON(I, id) VL_DISP_METHOD(L"Activate", id, &I::ActivateButton, L"lBUTTON")

// The dispatch tables below keep one member per line; the formatter cannot lay out macro lists.
// clang-format off
// The members most kinds have: capture, checks, output, the clicks, reads, SetTOProperty
// and ToString.
#define VLM_COMMON(I, cap, check, checkProperty, click, dbl, right, ro, tos, to, out, setto, str, wait) \
  VLM_CAPTURE(I, cap) VLM_CHECKS(I, check, checkProperty) VLM_CLICKS(I, click, dbl, right)             \
  VLM_READS(I, ro, tos, to, wait) VLM_OUTPUT(I, out) VLM_SETTO(I, setto) VLM_TOSTRING(I, str)

#define VL_MESTREL_INTERFACE(I, iid) \
  struct I : ITestObjectEx {};       \
  VL_DEFINE_IID(I, iid)

// The two containers, Dialog and Window, with the twenty accessors.
struct IContainerEx : ITestObjectEx {
  STDMETHOD(Dialog)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(Static)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinButton)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinCalendar)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinCheckBox)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinComboBox)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(Window)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinEdit)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinEditor)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinList)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinListView)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinMenu)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(Osprel)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinRadioButton)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinScrollBar)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinSpin)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinStatusBar)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinTab)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinToolbar)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(WinTreeView)(VL_MESTREL_INPUT_ARGS, IDispatch** pVal) = 0;
};

#define VLM_ACCESSOR(I, name, id) VL_DISP_METHOD(L"" #name, id, &I::name, VL_MESTREL_INPUTS, L"pVal")
#define VL_MESTREL_CONTAINER_MAP(I, extra)                                                                 \
  VL_BEGIN_DISP_MAP(I)                                                                                      \
    VL_DISP_METHOD(L"Activate", 1, &I::Activate)                                                            \
    VLM_CAPTURE(I, 2) VLM_CHECKS(I, 3, 4) VLM_CHILDREN(I, 5) VLM_CLICKS(I, 6, 8, 9)                        \
    VL_DISP_METHOD(L"Close", 7, &I::Close)                                                                  \
    VLM_READS(I, 11, 13, 14, 27) VLM_OUTPUT(I, 20) VLM_SETTO(I, 24) VLM_TOSTRING(I, 25)                    \
    VLM_ACCESSOR(I, Dialog, 28) VLM_ACCESSOR(I, Static, 29) VLM_ACCESSOR(I, WinButton, 30)                 \
    VLM_ACCESSOR(I, WinCalendar, 31) VLM_ACCESSOR(I, WinCheckBox, 32) VLM_ACCESSOR(I, WinComboBox, 33)     \
    VLM_ACCESSOR(I, Window, 34) VLM_ACCESSOR(I, WinEdit, 35) VLM_ACCESSOR(I, WinEditor, 36)                \
    VLM_ACCESSOR(I, WinList, 37) VLM_ACCESSOR(I, WinListView, 38) VLM_ACCESSOR(I, WinMenu, 39)             \
    VLM_ACCESSOR(I, Osprel, 40) VLM_ACCESSOR(I, WinRadioButton, 41) VLM_ACCESSOR(I, WinScrollBar, 42)      \
    VLM_ACCESSOR(I, WinSpin, 43) VLM_ACCESSOR(I, WinStatusBar, 44) VLM_ACCESSOR(I, WinTab, 45)             \
    VLM_ACCESSOR(I, WinToolbar, 46) VLM_ACCESSOR(I, WinTreeView, 47) extra                                 \
  VL_END_DISP_MAP()

struct IDialogEx : IContainerEx {};
VL_DEFINE_IID(IDialogEx, "{BBFE81BC-A6A8-4C30-BAEC-C9C31AD8221E}")
VL_MESTREL_CONTAINER_MAP(IDialogEx, )

struct IWindowEx : IContainerEx {};
VL_DEFINE_IID(IWindowEx, "{C2D9B91E-7A5E-4208-9B0B-99703E34B80E}")
VL_MESTREL_CONTAINER_MAP(IWindowEx, VL_DISP_METHOD(L"RefreshObject", 21, &IWindowEx::RefreshObject))

// Static, button and calendar: the common members and the empty ChildObjects.
VL_MESTREL_INTERFACE(IStaticEx, "{FCBA8806-D138-46CA-A6BB-AB62C22D9594}")
VL_BEGIN_DISP_MAP(IStaticEx)
  VLM_COMMON(IStaticEx, 1, 2, 3, 5, 7, 8, 10, 12, 13, 16, 19, 20, 22) VLM_CHILDREN(IStaticEx, 4)
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinButtonEx, "{D0DB44C4-AF02-42E8-8172-76D63F4073A1}")
VL_BEGIN_DISP_MAP(IWinButtonEx)
  VLM_COMMON(IWinButtonEx, 1, 2, 3, 5, 7, 8, 10, 12, 13, 16, 19, 20, 22) VLM_CHILDREN(IWinButtonEx, 4)
  VL_DISP_METHOD(L"Close", 6, &IWinButtonEx::Close)
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinCalendarEx, "{52E695B2-F333-4734-B746-4312AD973130}")
VL_BEGIN_DISP_MAP(IWinCalendarEx)
  VLM_COMMON(IWinCalendarEx, 1, 2, 3, 5, 7, 8, 10, 12, 13, 16, 21, 22, 24) VLM_CHILDREN(IWinCalendarEx, 4)
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinCheckBoxEx, "{DBC85876-1597-434C-ABA0-96096D9D7449}")
VL_BEGIN_DISP_MAP(IWinCheckBoxEx)
  VLM_COMMON(IWinCheckBoxEx, 1, 2, 3, 5, 7, 8, 10, 12, 13, 16, 21, 22, 24) VLM_CHILDREN(IWinCheckBoxEx, 4)
  VL_DISP_METHOD(L"RefreshObject", 17, &IWinCheckBoxEx::RefreshObject)
  VL_DISP_METHOD(L"Set", 18, &IWinCheckBoxEx::SetState, L"bVal")
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinRadioButtonEx, "{54EC4987-6348-4EB5-BC21-E8DFBF4691B0}")
VL_BEGIN_DISP_MAP(IWinRadioButtonEx)
  VLM_COMMON(IWinRadioButtonEx, 1, 2, 3, 5, 7, 8, 10, 12, 13, 16, 21, 22, 24)
  VL_DISP_METHOD(L"MouseMove", 15, &IWinRadioButtonEx::MouseMove, L"x", L"y")
  VL_DISP_METHOD(L"Set", 18, &IWinRadioButtonEx::SetState, L"bVal")
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinComboBoxExEx, "{1DFA4A8C-DA16-46B5-B6E4-BD69F8A25A88}")
VL_BEGIN_DISP_MAP(IWinComboBoxExEx)
  VLM_COMMON(IWinComboBoxExEx, 1, 2, 3, 5, 7, 8, 13, 16, 17, 20, 23, 24, 26) VLM_CHILDREN(IWinComboBoxExEx, 4)
  VL_DISP_METHOD(L"GetContent", 10, &IWinComboBoxExEx::GetContent, L"bstrContent")
  VL_DISP_METHOD(L"GetItem", 11, &IWinComboBoxExEx::GetItem, L"vItem", L"bstrContent")
  VL_DISP_METHOD(L"GetItemsCount", 12, &IWinComboBoxExEx::GetItemsCount, L"lCount")
  VL_DISP_METHOD(L"GetSelection", 14, &IWinComboBoxExEx::GetSelection, L"bstrSelection")
  VL_DISP_METHOD(L"Select", 22, &IWinComboBoxExEx::Select, L"vItem")
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinEditEx, "{B13E5115-063C-4A47-A66F-EA4624B19D9B}")
VL_BEGIN_DISP_MAP(IWinEditEx)
  VLM_COMMON(IWinEditEx, 1, 2, 3, 5, 7, 8, 10, 12, 13, 16, 23, 24, 26) VLM_CHILDREN(IWinEditEx, 4)
  VL_DISP_METHOD(L"Set", 19, &IWinEditEx::SetText, L"[optional] bstrInput1", L"[optional] bstrInput2")
  VL_DISP_METHOD(L"SetCaretPos", 20, &IWinEditEx::SetCaretPos, L"vColumn")
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinEditorEx, "{66989194-72D2-44AA-8278-5EA0FD0AE816}")
VL_BEGIN_DISP_MAP(IWinEditorEx)
  VLM_COMMON(IWinEditorEx, 1, 2, 3, 5, 7, 8, 10, 12, 13, 16, 23, 24, 26) VLM_CHILDREN(IWinEditorEx, 4)
  VL_DISP_METHOD(L"Type", 25, &IWinEditorEx::Type, L"bstrKeyboardInput")
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinListEx, "{D83CB1F9-1543-4CDB-AC98-87243AC63B13}")
VL_BEGIN_DISP_MAP(IWinListEx)
  VLM_ACTIVATE_BUTTON(IWinListEx, 1)
  VLM_COMMON(IWinListEx, 2, 3, 5, 7, 8, 9, 17, 20, 21, 24, 28, 29, 32) VLM_CHILDREN(IWinListEx, 6)
  VL_DISP_METHOD(L"Select", 26, &IWinListEx::Select, L"vItem")
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinListViewEx, "{23B8D19B-6DC8-4C82-8AE8-5E4D6D90E781}")
VL_BEGIN_DISP_MAP(IWinListViewEx)
  VLM_ACTIVATE_BUTTON(IWinListViewEx, 1)
  VLM_COMMON(IWinListViewEx, 2, 3, 5, 7, 9, 41, 23, 27, 28, 31, 36, 37, 40)
VL_END_DISP_MAP()

// The menu: no clicks and no SetTOProperty.
VL_MESTREL_INTERFACE(IWinMenuEx, "{E12CCEB6-8A71-437B-85A5-5FF2B6635600}")
VL_BEGIN_DISP_MAP(IWinMenuEx)
  VLM_CAPTURE(IWinMenuEx, 2) VLM_CHECKS(IWinMenuEx, 3, 5) VLM_CHILDREN(IWinMenuEx, 6)
  VLM_READS(IWinMenuEx, 17, 20, 21, 32) VLM_OUTPUT(IWinMenuEx, 24) VLM_TOSTRING(IWinMenuEx, 29)
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IOsprelEx, "{C3270B64-B8CE-4886-8EFA-64520752F010}")
VL_BEGIN_DISP_MAP(IOsprelEx)
  VLM_COMMON(IOsprelEx, 1, 2, 3, 5, 7, 8, 10, 12, 13, 16, 18, 19, 22)
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinScrollBarEx, "{01556B0B-EA07-4E71-A0ED-03F63CCF43FC}")
VL_BEGIN_DISP_MAP(IWinScrollBarEx)
  VLM_COMMON(IWinScrollBarEx, 1, 2, 3, 5, 7, 8, 10, 12, 13, 18, 23, 24, 26)
  VL_DISP_METHOD(L"Set", 22, &IWinScrollBarEx::SetPosition, L"vPosition")
  VL_DISP_METHOD(L"Type", 25, &IWinScrollBarEx::Type, L"bstrKeyboardInput")
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinSpinEx, "{13377A8E-AA36-4145-9CFB-D38587C2EC03}")
VL_BEGIN_DISP_MAP(IWinSpinEx)
  VLM_COMMON(IWinSpinEx, 1, 2, 3, 5, 7, 8, 10, 12, 13, 17, 21, 22, 24) VLM_CHILDREN(IWinSpinEx, 4)
  VL_DISP_METHOD(L"Set", 20, &IWinSpinEx::SetPosition, L"vPosition")
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinStatusBarEx, "{B9233D45-5929-4F4E-B006-A7572373B219}")
VL_BEGIN_DISP_MAP(IWinStatusBarEx)
  VLM_COMMON(IWinStatusBarEx, 1, 2, 4, 6, 7, 8, 14, 16, 17, 20, 22, 23, 26)
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinTabEx, "{C0548112-FCA0-48A2-9DC8-589CAD5AD953}")
VL_BEGIN_DISP_MAP(IWinTabEx)
  VLM_COMMON(IWinTabEx, 1, 2, 4, 6, 7, 8, 14, 17, 18, 21, 24, 25, 28)
VL_END_DISP_MAP()

VL_MESTREL_INTERFACE(IWinToolbarEx, "{E94C2B7E-D413-4AD2-93A7-10749742EA64}")
VL_BEGIN_DISP_MAP(IWinToolbarEx)
  VLM_COMMON(IWinToolbarEx, 1, 2, 4, 6, 7, 8, 14, 17, 18, 21, 23, 25, 28)
  VL_DISP_METHOD(L"ShowDropdown", 24, &IWinToolbarEx::ShowDropdown, L"vItem")
VL_END_DISP_MAP()

// The tree view: no checks, output or ToString.
VL_MESTREL_INTERFACE(IWinTreeViewExEx, "{518D38C4-BC8C-4A7C-A580-CEC2B8FA6634}")
VL_BEGIN_DISP_MAP(IWinTreeViewExEx)
  VLM_ACTIVATE_BUTTON(IWinTreeViewExEx, 1) VLM_CAPTURE(IWinTreeViewExEx, 2) VLM_CLICKS(IWinTreeViewExEx, 4, 6, 8)
  VLM_READS(IWinTreeViewExEx, 22, 26, 27, 34) VLM_SETTO(IWinTreeViewExEx, 32)
VL_END_DISP_MAP()
    // clang-format on
