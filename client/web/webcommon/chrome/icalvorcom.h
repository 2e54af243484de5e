#pragma once
// The Chrome bridge's interface, as its callers see it. The bridge is created through
// the exported DllGetClassObject of Calvor.so (see CCalvorManager); callers call the
// methods directly. A dispatch table is declared too, so the object can also be driven
// by name.
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/dispimpl.h"
#include "platform/com/variant.h"

struct ICalvorCom : IDispatch {
  // Starts the WebSocket server on 127.0.0.1:30755 (the port argument is not read) for
  // the extension alone (bridgesecret.h); E_FAIL when it cannot serve.
  STDMETHOD(StartServer)(LONG port) = 0;
  STDMETHOD(StopServer)() = 0;
  // One command to the extension; S_OK with its reply, E_FAIL with an empty reply when
  // no extension is connected or no reply came within one second.
  STDMETHOD(SendJson)(BSTR request, BSTR* reply) = 0;
  // The object XML of the element at `layers` (a layers text), by its tag and type.
  STDMETHOD(GetElementXml)(BSTR tag, BSTR type, BSTR layers, BSTR* xml) = 0;
  STDMETHOD(GetBrowserXml)(BSTR layers, BSTR* xml) = 0;
  STDMETHOD(GetPageXml)(BSTR layers, BSTR* xml) = 0;
  STDMETHOD(GetWebDialogXml)(BSTR promptText, BSTR accept, BSTR* xml) = 0;
  // The listener's Invoke (member 0) receives each "JavascriptDialogClosed" event text as
  // a BSTR in the VARIANT passed for the result, on a thread of the bridge.
  STDMETHOD(AddEventListener)(IDispatch* listener) = 0;
  STDMETHOD(IsConnected)(VARIANT_BOOL* connected) = 0;
  // The object XML of an element from facts noted earlier: `info` is the JSON text of a
  // press record's "info" (attributes by name); the page is not asked.
  STDMETHOD(GetElementXmlFromInfo)(BSTR tag, BSTR type, BSTR layers, BSTR info, BSTR* xml) = 0;
};
VL_DEFINE_IID(ICalvorCom, "{BC0A191E-7525-4D2E-B7E0-2C757CF981C9}")

inline constexpr CLSID CLSID_CalvorCom = MakeGuid("{671894D2-5B23-43FF-B180-4D4A6CB3B0BC}");
inline constexpr GUID LIBID_CalvorLib = MakeGuid("{A42DC5B3-3A08-4BAF-8270-EC06A0E87911}");
inline constexpr GUID APPID_Calvor = MakeGuid("{6813EC0E-2204-43A2-B458-6EBBD43DBE24}");

// The bridge answers this for an element type it does not describe.
#define E_CALVOR_UNKNOWN_ELEMENT_TYPE VlHr(0x80009103u)

VL_BEGIN_DISP_MAP(ICalvorCom)
VL_DISP_METHOD(L"StartServer", 1, &ICalvorCom::StartServer, L"port")
VL_DISP_METHOD(L"StopServer", 2, &ICalvorCom::StopServer)
VL_DISP_METHOD(L"SendJson", 3, &ICalvorCom::SendJson, L"request", L"reply")
VL_DISP_METHOD(L"GetElementXml", 4, &ICalvorCom::GetElementXml, L"tag", L"type", L"layers", L"xml")
VL_DISP_METHOD(L"GetBrowserXml", 5, &ICalvorCom::GetBrowserXml, L"layers", L"xml")
VL_DISP_METHOD(L"GetPageXml", 6, &ICalvorCom::GetPageXml, L"layers", L"xml")
VL_DISP_METHOD(L"GetWebDialogXml", 7, &ICalvorCom::GetWebDialogXml, L"promptText", L"accept", L"xml")
VL_DISP_METHOD(L"AddEventListener", 8, &ICalvorCom::AddEventListener, L"listener")
VL_DISP_METHOD(L"IsConnected", 9, &ICalvorCom::IsConnected, L"connected")
VL_DISP_METHOD(L"GetElementXmlFromInfo", 10, &ICalvorCom::GetElementXmlFromInfo, L"tag", L"type", L"layers", L"info",
               L"xml")
VL_END_DISP_MAP()
