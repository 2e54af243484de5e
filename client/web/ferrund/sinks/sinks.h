#pragma once
// Listeners for Internet Explorer events: the browser's (new windows, documents complete),
// a document's (clicks) and one element's (counts its event). They observe and log; only
// the browser sink acts, serving a new-window request with a new browser it listens to
// as well (until that browser's tab closes).
#include <string>

#include "client/web/ferrund/app/ferrundids.h"
#include "platform/com/dispatch.h"
#include "platform/com/memberlessdispatch.h"
#include "platform/com/object.h"
#include "platform/com/server.h"

// The package's own sinks; the recorder has sinks of the same names.
namespace ferrund {

struct IBrowserSink : IDispatch {};
struct IDocumentSink : IDispatch {};
struct IElementSink : IDispatch {};
VL_DEFINE_IID(IBrowserSink, "{EF9981BA-0597-4F15-9530-01511DCE4866}")
VL_DEFINE_IID(IDocumentSink, "{AD60F299-4F18-40F7-AEFF-473A40BF7A2F}")
VL_DEFINE_IID(IElementSink, "{8A586846-1E29-46AB-AF78-84459088CC95}")

#define VL_SINK_CLASS_INFO(Coclass)           \
  static constexpr CoClassInfo kClassInfo = { \
      CLSID_##Coclass, nullptr, 0, L"" #Coclass L" Class", L"Apartment", LIBID_FerrundLib, GUID_NULL, true, L"1.0"}

class CBrowserSink : public CComObjectRoot, public CMemberlessDispatch<IBrowserSink> {
 public:
  VL_SINK_CLASS_INFO(BrowserSink);
  using Interfaces = InterfaceList<IBrowserSink>;
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;
  LONG GetDocumentCompleteCount() const { return m_documentsComplete; }

 private:
  HRESULT NewWindow(DISPPARAMS* params);
  HRESULT DocumentComplete(DISPPARAMS* params);
  LONG m_documentsComplete = 0;
};

class CDocumentSink : public CComObjectRoot, public CMemberlessDispatch<IDocumentSink> {
 public:
  VL_SINK_CLASS_INFO(DocumentSink);
  using Interfaces = InterfaceList<IDocumentSink>;
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;
};

class CElementSink : public CComObjectRoot, public CMemberlessDispatch<IElementSink> {
 public:
  VL_SINK_CLASS_INFO(ElementSink);
  using Interfaces = InterfaceList<IElementSink>;
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;
  void SetEventName(const std::wstring& name) { m_eventName = name; }
  const std::wstring& GetEventName() const { return m_eventName; }
  LONG GetEventCount() const { return m_eventCount; }

 private:
  std::wstring m_eventName;
  LONG m_eventCount = 0;
};

}  // namespace ferrund
