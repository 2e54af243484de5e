#pragma once
// The script-facing interfaces of the web package's root, script block, browser,
// containers and web dialog, with their dispatch tables.
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/dispimpl.h"

// The eight optional name arguments of every child accessor (only the first is read).
#define VL_FERRUND_NAMES                                                                                  \
  L"[optional] bstrInput1", L"[optional] bstrInput2", L"[optional] bstrInput3", L"[optional] bstrInput4", \
      L"[optional] bstrInput5", L"[optional] bstrInput6", L"[optional] bstrInput7", L"[optional] bstrInput8"
#define VL_FERRUND_NAME_ARGS BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR

struct IFerrundCom : IDispatch {
  STDMETHOD(Browser)(VL_FERRUND_NAME_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(Script)(BSTR bstrInput1, IDispatch** pVal) = 0;
  STDMETHOD(WebDialog)(BSTR bstrName, IDispatch** pVal) = 0;
  STDMETHOD(LoadObjectLib)(BSTR bstrPathName) = 0;
  STDMETHOD(SetCallBackWnd)(LONG lCallBackWnd) = 0;
  STDMETHOD(SetProjectID)(BSTR bstrProjectID) = 0;
  STDMETHOD(SetUserID)(BSTR bstrUserID) = 0;
  STDMETHOD(SetModuleID)(BSTR bstrModuleID) = 0;
  STDMETHOD(SetNodeID)(BSTR bstrNodeID) = 0;
  STDMETHOD(GetData)(BSTR bstrFlowName, BSTR bstrKey, BSTR* pVal) = 0;
  STDMETHOD(SetData)(BSTR bstrFlowName, BSTR bstrKey, BSTR bstrValue) = 0;
};
VL_DEFINE_IID(IFerrundCom, "{57B3371E-9B28-4148-98CC-648FBE0A7E35}")

VL_BEGIN_DISP_MAP(IFerrundCom)
VL_DISP_METHOD(L"Browser", 1, &IFerrundCom::Browser, VL_FERRUND_NAMES, L"pVal")
VL_DISP_METHOD(L"Script", 2, &IFerrundCom::Script, L"[optional] bstrInput1", L"pVal")
VL_DISP_METHOD(L"WebDialog", 3, &IFerrundCom::WebDialog, L"bstrName", L"pVal")
VL_DISP_METHOD(L"LoadObjectLib", 4, &IFerrundCom::LoadObjectLib, L"bstrPathName")
VL_DISP_METHOD(L"SetCallBackWnd", 5, &IFerrundCom::SetCallBackWnd, L"lCallBackWnd")
VL_DISP_METHOD(L"SetProjectID", 6, &IFerrundCom::SetProjectID, L"bstrProjectID")
VL_DISP_METHOD(L"SetUserID", 7, &IFerrundCom::SetUserID, L"bstrUserID")
VL_DISP_METHOD(L"SetModuleID", 9, &IFerrundCom::SetModuleID, L"bstrModuleID")
VL_DISP_METHOD(L"SetNodeID", 10, &IFerrundCom::SetNodeID, L"bstrNodeID")
VL_DISP_METHOD(L"GetData", 11, &IFerrundCom::GetData, L"bstrFlowName", L"bstrKey", L"pVal")
VL_DISP_METHOD(L"SetData", 12, &IFerrundCom::SetData, L"bstrFlowName", L"bstrKey", L"bstrValue")
VL_END_DISP_MAP()

struct IScriptBlock : IDispatch {
  STDMETHOD(BeginRun)(BSTR bstrName) = 0;
  STDMETHOD(EndRun)(BSTR bstrName) = 0;
};
VL_DEFINE_IID(IScriptBlock, "{A031FB04-EBBB-4489-BC26-3495D60CDB7F}")

VL_BEGIN_DISP_MAP(IScriptBlock)
VL_DISP_METHOD(L"BeginRun", 1, &IScriptBlock::BeginRun, L"bstrName")
VL_DISP_METHOD(L"EndRun", 2, &IScriptBlock::EndRun, L"bstrName")
VL_END_DISP_MAP()

struct IWebDialog : IDispatch {
  STDMETHOD(JsClick)() = 0;
};
VL_DEFINE_IID(IWebDialog, "{F60E59A1-1146-46EE-BA50-C37A772EB0E3}")

VL_BEGIN_DISP_MAP(IWebDialog)
VL_DISP_METHOD(L"JsClick", 1, &IWebDialog::JsClick)
VL_END_DISP_MAP()

struct IBrowser : IDispatch {
  STDMETHOD(Back)() = 0;
  STDMETHOD(CaptureBitmap)(BSTR bstrFullPathName, LONG bOverrideCheckExisting, BSTR* pVal) = 0;
  STDMETHOD(CaptureClient)(BSTR bstrFullPathName, LONG bOverrideCheckExisting, BSTR* pVal) = 0;
  STDMETHOD(CheckProperty)(BSTR bstrProperty, LONG lCheckType, BSTR bstrConstant, LONG lCheckTo, LONG lMatchType) = 0;
  STDMETHOD(Check)(BSTR bstrCheckPointName) = 0;
  STDMETHOD(Output)(BSTR bstrProperty, LONG nOutputType, LONG nOutputPropertyTo) = 0;
  STDMETHOD(ChildObjects)(VL_FERRUND_NAME_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(Close)(BSTR bstrProperty, LONG lCloseType, BSTR bstrConstant, LONG lCloseFrom, LONG lMatchType) = 0;
  STDMETHOD(CloseAll)() = 0;
  STDMETHOD(Forward)() = 0;
  STDMETHOD(FullScreen)() = 0;
  STDMETHOD(GetROProperty)(BSTR bstrProperty, BSTR* pVar) = 0;
  STDMETHOD(GetROProperties)(BSTR bstrInput1, IDispatch** pVal) = 0;
  STDMETHOD(GetTOProperties)(IDispatch** pVal) = 0;
  STDMETHOD(GetTOProperty)(BSTR bstrProperty, BSTR* pVar) = 0;
  STDMETHOD(Home)() = 0;
  STDMETHOD(IsSiblingTab)(IDispatch* pDisp, LONG* bSibling) = 0;
  STDMETHOD(Navigate)(BSTR bstrLocation, BSTR bstrTargetFrame, BSTR bstrPostData, BSTR bstrHeaders) = 0;
  STDMETHOD(Open)(BSTR bstrInput1, BSTR bstrInput2) = 0;
  STDMETHOD(Refresh)() = 0;
  STDMETHOD(RefreshObject)() = 0;
  STDMETHOD(SetTOProperty)(BSTR bstrProperty, BSTR bstrInput) = 0;
  STDMETHOD(Stop)() = 0;
  STDMETHOD(Sync)(LONG lTimeOut) = 0;
  STDMETHOD(ToString)(BSTR* pBstrString) = 0;
  STDMETHOD(WaitProperty)(BSTR bstrProperty, BSTR bstrInput, LONG lTimeOut, LONG* pSucceed) = 0;
  STDMETHOD(Max)() = 0;
  STDMETHOD(Min)() = 0;
  STDMETHOD(Restore)() = 0;
  STDMETHOD(Page)(VL_FERRUND_NAME_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(CheckExist)(LONG lTimeOut, LONG* pVal) = 0;
  STDMETHOD(Object)(IDispatch** pVal) = 0;
  STDMETHOD(Sleep)(BSTR bstrInput1, BSTR bstrInput2) = 0;
  STDMETHOD(Key)(BSTR bstrKeyName, BSTR bstrKeyValue) = 0;
};
VL_DEFINE_IID(IBrowser, "{A32AB936-6A21-4E3F-BFD4-69E6DD2A778A}")

// The members both forms of IBrowser share, with their ids.
#define VL_BROWSER_MEMBERS                                                                                        \
  VL_DISP_METHOD(L"Back", 0x1, &IBrowser::Back)                                                                   \
  VL_DISP_METHOD(L"CaptureBitmap", 0x2, &IBrowser::CaptureBitmap, L"[optional] bstrFullPathName",                 \
                 L"[optional] bOverrideCheckExisting", L"pVal")                                                   \
  VL_DISP_METHOD(L"CaptureClient", 0x21, &IBrowser::CaptureClient, L"[optional] bstrFullPathName",                \
                 L"[optional] bOverrideCheckExisting", L"pVal")                                                   \
  VL_DISP_METHOD(L"CheckProperty", 0x3, &IBrowser::CheckProperty, L"[optional] bstrProperty", L"lCheckType",      \
                 L"bstrConstant", L"lCheckTo", L"lMatchType")                                                     \
  VL_DISP_METHOD(L"Check", 0x1b, &IBrowser::Check, L"bstrCheckPointName")                                         \
  VL_DISP_METHOD(L"Output", 0x1c, &IBrowser::Output, L"bstrProperty", L"nOutputType", L"nOutputPropertyTo")       \
  VL_DISP_METHOD(L"ChildObjects", 0x4, &IBrowser::ChildObjects, VL_FERRUND_NAMES, L"pVal")                        \
  VL_DISP_METHOD(L"Close", 0x5, &IBrowser::Close, L"bstrProperty", L"lCloseType", L"bstrConstant", L"lCloseFrom", \
                 L"lMatchType")                                                                                   \
  VL_DISP_METHOD(L"CloseAll", 0x6, &IBrowser::CloseAll)                                                           \
  VL_DISP_METHOD(L"Forward", 0x7, &IBrowser::Forward)                                                             \
  VL_DISP_METHOD(L"FullScreen", 0x8, &IBrowser::FullScreen)                                                       \
  VL_DISP_METHOD(L"GetROProperty", 0x9, &IBrowser::GetROProperty, L"bstrProperty", L"pVar")                       \
  VL_DISP_METHOD(L"GetROProperties", 0x22, &IBrowser::GetROProperties, L"[optional] bstrInput1", L"pVal")         \
  VL_DISP_METHOD(L"GetTOProperties", 0xa, &IBrowser::GetTOProperties, L"pVal")                                    \
  VL_DISP_METHOD(L"GetTOProperty", 0xb, &IBrowser::GetTOProperty, L"bstrProperty", L"pVar")                       \
  VL_DISP_METHOD(L"Home", 0xc, &IBrowser::Home)                                                                   \
  VL_DISP_METHOD(L"IsSiblingTab", 0xd, &IBrowser::IsSiblingTab, L"pDisp", L"bSibling")                            \
  VL_DISP_METHOD(L"Navigate", 0xe, &IBrowser::Navigate, L"bstrLocation", L"[optional] bstrTargetFrame",           \
                 L"[optional] bstrPostData", L"[optional] bstrHeaders")                                           \
  VL_DISP_METHOD(L"Refresh", 0x11, &IBrowser::Refresh)                                                            \
  VL_DISP_METHOD(L"RefreshObject", 0x12, &IBrowser::RefreshObject)                                                \
  VL_DISP_METHOD(L"SetTOProperty", 0x13, &IBrowser::SetTOProperty, L"bstrProperty", L"bstrInput")                 \
  VL_DISP_METHOD(L"Stop", 0x14, &IBrowser::Stop)                                                                  \
  VL_DISP_METHOD(L"Sync", 0x15, &IBrowser::Sync, L"[optional] lTimeOut")                                          \
  VL_DISP_METHOD(L"ToString", 0x16, &IBrowser::ToString, L"pBstrString")                                          \
  VL_DISP_METHOD(L"WaitProperty", 0x17, &IBrowser::WaitProperty, L"bstrProperty", L"bstrInput",                   \
                 L"[optional] lTimeOut", L"pSucceed")                                                             \
  VL_DISP_METHOD(L"Max", 0x18, &IBrowser::Max)                                                                    \
  VL_DISP_METHOD(L"Min", 0x19, &IBrowser::Min)                                                                    \
  VL_DISP_METHOD(L"Restore", 0x1a, &IBrowser::Restore)                                                            \
  VL_DISP_METHOD(L"Page", 0x1e, &IBrowser::Page, VL_FERRUND_NAMES, L"pVal")                                       \
  VL_DISP_METHOD(L"CheckExist", 0x1f, &IBrowser::CheckExist, L"[optional] lTimeOut", L"pVal")                     \
  VL_DISP_METHOD(L"Object", 0x20, &IBrowser::Object, L"pVal")                                                     \
  VL_DISP_METHOD(L"Key", 0x24, &IBrowser::Key, L"bstrKeyName", L"bstrKeyValue")

VL_BEGIN_DISP_MAP(IBrowser)
VL_BROWSER_MEMBERS
VL_DISP_METHOD(L"Open", 0xf, &IBrowser::Open, L"[optional] bstrInput1", L"[optional] bstrInput2")
VL_DISP_METHOD(L"Sleep", 0x23, &IBrowser::Sleep, L"[optional] bstrInput1", L"[optional] bstrInput2")
VL_END_DISP_MAP()
