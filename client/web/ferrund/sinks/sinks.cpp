#include "client/web/ferrund/sinks/sinks.h"

#include "client/common/log/log.h"
#include "platform/com/cocreate.h"
#include "platform/com/connpoint.h"
#include "platform/com/smartptr.h"
#include "platform/com/variant.h"
#include "platform/mshtml/mshtml.h"

namespace {

const DISPID DISPID_HTMLCLICK = -600;
const DISPID DISPID_HTMLMOUSEUP = -607;

bool HasArguments(const DISPPARAMS* params) { return params && params->cArgs > 0 && params->rgvarg; }

}  // namespace

namespace ferrund {

HRESULT CBrowserSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  VL_LOG_ENTER();
  if (!params) {
    VL_LOG_ERROR(L"CBrowserSink::Invoke failed1");
    return E_INVALIDARG;
  }
  VL_LOG_INFO(L"DISPIDMEMBER:" + std::to_wstring(id));
  if (id == DISPID_NEWWINDOW2) NewWindow(params);
  if (id == DISPID_DOCUMENTCOMPLETE) DocumentComplete(params);
  return S_OK;
}

// Opens the requested window in a new browser and listens to it too.
HRESULT CBrowserSink::NewWindow(DISPPARAMS* params) {
  VL_LOG_ENTER();
  if (!HasArguments(params) || params->cArgs < 2) {
    VL_LOG_ERROR(L"CBrowserSink::NewWindow failed1");
    return E_INVALIDARG;
  }
  VARIANT& ppDisp = params->rgvarg[params->cArgs - 1];
  if (ppDisp.vt != (VT_BYREF | VT_DISPATCH) || !ppDisp.ppdispVal) {
    VL_LOG_ERROR(L"CBrowserSink::NewWindow failed1");
    return E_INVALIDARG;
  }
  CComPtr<IDispatch> browser;
  HRESULT hr = CoCreateInstance(CLSID_InternetExplorer, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                IID_IDispatch, reinterpret_cast<void**>(&browser));
  if (FAILED(hr)) {
    VL_LOG_ERROR(L"CBrowserSink::NewWindow failed2");
    return hr;
  }
  if (!browser) {
    VL_LOG_ERROR(L"CBrowserSink::NewWindow failed3");
    return E_POINTER;
  }
  if (*ppDisp.ppdispVal) (*ppDisp.ppdispVal)->Release();
  *ppDisp.ppdispVal = browser;
  browser.p->AddRef();
  // The connection is not kept: it ends when the new browser's tab closes.
  DWORD cookie = 0;
  if (FAILED(AtlAdvise(browser, static_cast<IBrowserSink*>(this), DIID_DWebBrowserEvents2, &cookie)))
    VL_LOG_ERROR(L"Advise IE browser failed");
  return S_OK;
}

HRESULT CBrowserSink::DocumentComplete(DISPPARAMS* params) {
  VL_LOG_ENTER();
  if (!HasArguments(params)) {
    VL_LOG_ERROR(L"CBrowserSink::DocumentComplete failed1");
    return E_INVALIDARG;
  }
  const VARIANT& first = params->rgvarg[params->cArgs - 1];
  if (first.vt != VT_DISPATCH || !first.pdispVal) {
    VL_LOG_ERROR(L"CBrowserSink::DocumentComplete failed2");
    return E_POINTER;
  }
  ++m_documentsComplete;
  return S_OK;
}

HRESULT CDocumentSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  if (!params) {
    VL_LOG_ERROR(L"CDocumentSink::Invoke failed1");
    return E_INVALIDARG;
  }
  if (id == DISPID_HTMLCLICK) VL_LOG_INFO(L"click message\n");
  if (id == DISPID_HTMLMOUSEUP) VL_LOG_INFO(L"mouseup message\n");
  return S_OK;
}

// Counts its event: the event object's source element is read by name, as the page's
// script engine offers it.
HRESULT CElementSink::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  if (!params) {
    VL_LOG_ERROR(L"CHtmlElementSink::Invoke failed1");
    return E_INVALIDARG;
  }
  if (!HasArguments(params)) {
    VL_LOG_ERROR(L"CHtmlElementSink::Invoke failed2");
    return E_POINTER;
  }
  const VARIANT& event = params->rgvarg[0];
  if (event.vt != VT_DISPATCH || !event.pdispVal) {
    VL_LOG_ERROR(L"CHtmlElementSink::Invoke failed3");
    return E_POINTER;
  }
  CComVariant source;
  if (FAILED(InvokeByName(event.pdispVal, L"srcElement", DISPATCH_PROPERTYGET, nullptr, 0, &source))) {
    VL_LOG_ERROR(L"CHtmlElementSink::Invoke failed4");
    return E_POINTER;
  }
  if (source.vt != VT_DISPATCH || !source.pdispVal) {
    VL_LOG_ERROR(L"CHtmlElementSink::Invoke failed5");
    return E_POINTER;
  }
  CComPtr<IUnknown> identity;
  if (FAILED(source.pdispVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) {
    VL_LOG_ERROR(L"AdviseWebDocumentAndElement query interface failed");
    return static_cast<HRESULT>(0xFFFFFFFF);
  }
  ++m_eventCount;
  VL_LOG_INFO(L"object event name = " + m_eventName + L" count = " + std::to_wstring(m_eventCount) + L"\n");
  return S_OK;
}

}  // namespace ferrund
