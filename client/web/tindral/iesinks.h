#pragma once
// The browser, document, link and element sinks of the recorder's class table. Internet
// Explorer recordings take their steps from the presses and the element listeners, so the
// browser, document and link sinks only check what they are called with; a new window
// asked of the browser sink cannot be served here (there is no local-server browser to
// hand out).
#include "client/web/tindral/ielisteners.h"
#include "client/web/tindral/itindralcom.h"
#include "platform/com/object.h"
#include "platform/com/server.h"

class CBrowserSink : public CComObjectRoot, public CMemberlessDispatch<IBrowserSink> {
 public:
  static constexpr CoClassInfo kClassInfo = {CLSID_BrowserSink,    L"Tindral.BrowserSink", 1,
                                             L"BrowserSink Class", L"Apartment",           LIBID_TindralLib,
                                             APPID_Tindral};
  using Interfaces = InterfaceList<IBrowserSink>;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override;
  HRESULT NewWindow(DISPPARAMS* params);
  HRESULT DocumentComplete(DISPPARAMS* params);
};

class CDocumentSink : public CComObjectRoot, public CMemberlessDispatch<IDocumentSink> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_DocumentSink, L"Tindral.DocumentSink", 1, L"DocumentSink Class", L"Apartment", LIBID_TindralLib,
      APPID_Tindral};
  using Interfaces = InterfaceList<IDocumentSink>;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override;
};

class CLinkSink : public CComObjectRoot, public CMemberlessDispatch<ILinkSink> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_LinkSink, nullptr, 0, L"LinkSink Class", L"Apartment", LIBID_TindralLib, GUID_NULL, true, L"1.0"};
  using Interfaces = InterfaceList<ILinkSink>;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override;
};

// Attached to a list (or any listened element) of a page with only attachEvent: the
// page calls Invoke with the event object.
class CHtmlElementSink : public CComObjectRoot, public CMemberlessDispatch<IHtmlElementSink> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_HtmlElementSink, L"Tindral.HtmlElementSink", 1, L"HtmlElementSink Class", L"Apartment", LIBID_TindralLib,
      APPID_Tindral};
  using Interfaces = InterfaceList<IHtmlElementSink>;
  void SetListened(const ListenedEvent& listened) { m_listened = listened; }
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override;

 private:
  ListenedEvent m_listened;
};
