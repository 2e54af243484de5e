#pragma once
// The browser, document, link and element sinks of the recorder's class table. Internet
// Explorer recordings take their steps from the presses and the element listeners; the
// browser sink serves a browser's new windows with new browsers (kept, with their
// connections, by its owner), the document and link sinks only check what they are
// called with.
#include <string>

#include "client/web/tindral/ielisteners.h"
#include "client/web/tindral/itindralcom.h"
#include "platform/com/object.h"
#include "platform/com/server.h"

class CEventHandle;

class CBrowserSink : public CComObjectRoot, public CMemberlessDispatch<IBrowserSink> {
 public:
  static constexpr CoClassInfo kClassInfo = {CLSID_BrowserSink,    L"Tindral.BrowserSink", 1,
                                             L"BrowserSink Class", L"Apartment",           LIBID_TindralLib,
                                             APPID_Tindral};
  using Interfaces = InterfaceList<IBrowserSink>;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override;
  // 251: the window opens in a new browser, which this sink listens to and the owner keeps.
  HRESULT NewWindow(DISPPARAMS* params);
  HRESULT DocumentComplete(DISPPARAMS* params);
  // The keeper of the new windows; without one a new window is served but not listened to.
  void SetOwner(CEventHandle* owner) { m_owner = owner; }
  LONG GetDocumentCompleteCount() const { return m_documentsComplete; }

 private:
  CEventHandle* m_owner = nullptr;
  LONG m_documentsComplete = 0;
};

class CDocumentSink : public CComObjectRoot, public CMemberlessDispatch<IDocumentSink> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_DocumentSink, L"Tindral.DocumentSink", 1, L"DocumentSink Class", L"Apartment", LIBID_TindralLib,
      APPID_Tindral};
  using Interfaces = InterfaceList<IDocumentSink>;
  // The event's element, taken as the link it lies in (a press on a SPAN inside a link is
  // one on the link); nothing is recorded.
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override;
  // The element the last event was taken as, and its tag.
  IHTMLElement* GetLastElement() const { return m_lastElement; }
  const std::wstring& GetLastTag() const { return m_lastTag; }

 private:
  CComPtr<IHTMLElement> m_lastElement;
  std::wstring m_lastTag;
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
