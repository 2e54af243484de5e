#pragma once
// The recorder's interface and class identities, as the plug-in sees them. The plug-in
// creates CTindralCom through the exported DllGetClassObject of Tindral.so, gives it its
// callback window and drives the recording by messages posted to the recorder's hidden
// window (tindralmessages.h).
#include "platform/com/dispatch.h"
#include "platform/com/dispimpl.h"
#include "platform/com/memberlessdispatch.h"

struct ITindralCom : IDispatch {
  // The window that receives status, steps and readiness; not validated.
  STDMETHOD(SetCallBackHwnd)(LONG hwnd) = 0;
  // The hidden window, made on the calling thread at the first call.
  STDMETHOD(GetRecordHwnd)(LONG* hwnd) = 0;
};
VL_DEFINE_IID(ITindralCom, "{5E048353-0E20-4E9F-AD19-FCE88A60928C}")

VL_BEGIN_DISP_MAP(ITindralCom)
VL_DISP_METHOD(L"SetCallBackHwnd", 7, &ITindralCom::SetCallBackHwnd, L"lHwnd")
VL_DISP_METHOD(L"GetRecordHwnd", 8, &ITindralCom::GetRecordHwnd, L"plHwnd")
VL_END_DISP_MAP()

// The event sinks' dispinterfaces.
struct IHtmlElementSink : IDispatch {};
VL_DEFINE_IID(IHtmlElementSink, "{A442574B-BD45-4B67-8DFF-3F304008D555}")
struct IBrowserSink : IDispatch {};
VL_DEFINE_IID(IBrowserSink, "{D9392CAC-ACB3-4969-B0E1-FD14993B1FAF}")
struct IDocumentSink : IDispatch {};
VL_DEFINE_IID(IDocumentSink, "{A76EA5A3-F668-49ED-BF24-E8E710306226}")
struct ILinkSink : IDispatch {};
VL_DEFINE_IID(ILinkSink, "{DCCEAF40-E25C-424A-9C0F-DC39C45B2E4B}")
struct IChromeElementSink : IDispatch {};
VL_DEFINE_IID(IChromeElementSink, "{34D22D29-F4D1-4DD8-A5CE-ACE291258AFF}")
struct IChromeDialogSink : IDispatch {};
VL_DEFINE_IID(IChromeDialogSink, "{4F82C7EC-D0FE-48AB-8913-A5EFEA0E6D94}")

inline constexpr GUID LIBID_TindralLib = MakeGuid("{B9C0EF41-3F76-463A-80D6-698B574B87C1}");
inline constexpr GUID APPID_Tindral = MakeGuid("{2CC49AED-968A-4FF3-89E8-185BC2223E3E}");
inline constexpr CLSID CLSID_TindralCom = MakeGuid("{FDB83F83-B690-4827-869A-48B593B9A956}");
inline constexpr CLSID CLSID_HtmlElementSink = MakeGuid("{F748F1B6-73CC-4217-9B1C-B787827EC48F}");
inline constexpr CLSID CLSID_BrowserSink = MakeGuid("{2094B940-DEF9-4E73-9A00-B65102ACAFA8}");
inline constexpr CLSID CLSID_DocumentSink = MakeGuid("{57061255-1C2A-41FD-B200-C330744B869E}");
inline constexpr CLSID CLSID_LinkSink = MakeGuid("{22C63A07-271D-4744-84CD-40EAA10E3F85}");
inline constexpr CLSID CLSID_ChromeElementSink = MakeGuid("{8A252313-8996-4B50-85AA-FE8A0B127D0F}");
inline constexpr CLSID CLSID_ChromeDialogSink = MakeGuid("{58B46282-66E5-4818-B012-2FF43B12DC85}");
