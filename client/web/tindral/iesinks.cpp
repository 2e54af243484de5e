#include "client/web/tindral/iesinks.h"

#include "client/common/log/log.h"
#include "client/web/tindral/eventhandle.h"
#include "client/web/tindral/parentanchor.h"
#include "platform/com/cocreate.h"
#include "platform/com/connpoint.h"

namespace {

// The argument at `index` counted from the first (the array holds them last first).
const VARIANT* Argument(const DISPPARAMS* params, UINT index) {
  if (!params || index >= params->cArgs || !params->rgvarg) return nullptr;
  return &params->rgvarg[params->cArgs - 1 - index];
}

// The object a variant holds, directly or by reference; null when it holds none.
IUnknown* ObjectIn(const VARIANT* value) {
  if (!value) return nullptr;
  VARTYPE type = value->vt & ~VT_BYREF;
  const bool byref = (value->vt & VT_BYREF) != 0;
  if (type == VT_DISPATCH) return byref ? (value->ppdispVal ? *value->ppdispVal : nullptr) : value->pdispVal;
  if (type == VT_UNKNOWN) return byref ? (value->ppunkVal ? *value->ppunkVal : nullptr) : value->punkVal;
  if (type == VT_VARIANT && byref) return ObjectIn(value->pvarVal);
  return nullptr;
}

bool HoldsObject(const VARIANT* value) { return ObjectIn(value) != nullptr; }

}  // namespace

HRESULT CBrowserSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  if (!params) {
    VL_LOG_ERROR("CBrowserSink::Invoke failed1");
    return E_INVALIDARG;
  }
  if (id == DISPID_NEWWINDOW2) NewWindow(params);
  if (id == DISPID_DOCUMENTCOMPLETE) DocumentComplete(params);
  return S_OK;
}

HRESULT CBrowserSink::NewWindow(DISPPARAMS* params) {
  // The window's out-parameter (the event's first): nothing is created or connected without it.
  const VARIANT* ppDisp = Argument(params, 0);
  if (!ppDisp || ppDisp->vt != (VT_BYREF | VT_DISPATCH) || !ppDisp->ppdispVal) {
    VL_LOG_ERROR("CBrowserSink::NewWindow failed1");
    return -1;
  }
  CComPtr<IWebBrowser2> browser;
  HRESULT hr = CoCreateInstance(CLSID_InternetExplorer, nullptr, CLSCTX_LOCAL_SERVER, IID_OF(IWebBrowser2),
                                reinterpret_cast<void**>(&browser));
  if (FAILED(hr)) {
    VL_LOG_ERROR("CBrowserSink::NewWindow failed2");
    return hr;
  }
  if (!browser) {
    VL_LOG_ERROR("CBrowserSink::NewWindow failed3");
    return E_POINTER;
  }
  if (*ppDisp->ppdispVal) (*ppDisp->ppdispVal)->Release();
  *ppDisp->ppdispVal = browser;
  browser.p->AddRef();
  // A connection nobody keeps could never be undone: without an owner none is made.
  if (!m_owner) {
    VL_LOG_ERROR("CBrowserSink::NewWindow failed6");
    return -1;
  }
  NewWindowRecord record{0, browser};
  if (FAILED(AtlAdvise(browser, static_cast<IBrowserSink*>(this), DIID_DWebBrowserEvents2, &record.cookie))) {
    VL_LOG_ERROR("Advise IE browser failed");
    return -1;
  }
  m_owner->AddNewWindow(record);
  return S_OK;
}

HRESULT CBrowserSink::DocumentComplete(DISPPARAMS* params) {
  if (!params) {
    VL_LOG_ERROR("CBrowserSink::DocumentComplete failed1");
    return -1;
  }
  if (!HoldsObject(Argument(params, 0))) {
    VL_LOG_ERROR("CBrowserSink::DocumentComplete failed2");
    return -1;
  }
  ++m_documentsComplete;
  return S_OK;
}

HRESULT CDocumentSink::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  if (!params) {
    VL_LOG_ERROR("CDocumentSink::Invoke failed1");
    return E_INVALIDARG;
  }
  CComQIPtr<IHTMLEventObj> event(ObjectIn(Argument(params, 0)));
  if (!event) {
    VL_LOG_ERROR("CDocumentSink::Invoke failed2");
    return E_POINTER;
  }
  CComPtr<IHTMLElement> element;
  if (FAILED(event->get_srcElement(&element)) || !element) {
    VL_LOG_ERROR("CDocumentSink::Invoke failed3");
    return E_POINTER;
  }
  CComBSTR tag;
  HRESULT hr = element->get_tagName(&tag);
  if (FAILED(hr)) {
    VL_LOG_ERROR("CDocumentSink::Invoke failed4");
    return hr;
  }
  std::wstring name = tag ? std::wstring(tag) : L"";
  if (name.empty() || name == L"HTML") return S_OK;
  if (name != L"A" && name != L"AREA" && name != L"IMG") {
    CComPtr<IHTMLElement> anchor;
    if (GetParentAnchor(element, &anchor)) {
      element = anchor;
      name = L"A";
    }
  }
  m_lastElement = element;
  m_lastTag = name;
  return S_OK;  // nothing is recorded from document events
}

HRESULT CLinkSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  if (id != 0 || !params) return E_INVALIDARG;
  if (!HoldsObject(Argument(params, 0))) return E_POINTER;
  return S_OK;
}

HRESULT CHtmlElementSink::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  VL_LOG_INFO("CHtmlElementSink::Invoke");
  if (!params) {
    VL_LOG_ERROR("CHtmlElementSink::Invoke failed1");
    return E_INVALIDARG;
  }
  if (!params->rgvarg) {
    VL_LOG_ERROR("CHtmlElementSink::Invoke failed2");
    return E_POINTER;
  }
  IUnknown* object = ObjectIn(Argument(params, 0));
  if (!object) {
    VL_LOG_ERROR("CHtmlElementSink::Invoke failed3");
    return E_POINTER;
  }
  CComQIPtr<IHTMLEventObj> event(object);
  if (!event) {
    VL_LOG_ERROR("CHtmlElementSink::Invoke failed4");
    return E_POINTER;
  }
  CComPtr<IHTMLElement> source;
  if (FAILED(event->get_srcElement(&source)) || !source) {
    VL_LOG_ERROR("CHtmlElementSink::Invoke failed5");
    return E_POINTER;
  }
  RecordListenedEvent(source, m_listened, true);
  return S_OK;
}
