#include "client/web/tindral/iesinks.h"

#include "client/common/log/log.h"

namespace {

constexpr DISPID kDispidNewWindow2 = 251;
constexpr DISPID kDispidDocumentComplete = 259;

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
  if (id == kDispidNewWindow2) NewWindow(params);
  if (id == kDispidDocumentComplete) DocumentComplete(params);
  return S_OK;
}

HRESULT CBrowserSink::NewWindow(DISPPARAMS* params) {
  if (!params) {
    VL_LOG_ERROR("CBrowserSink::NewWindow failed1");
    return -1;
  }
  // No browser runs as a local server here: the page opens its window by itself.
  VL_LOG_ERROR("CBrowserSink::NewWindow failed2");
  return REGDB_E_CLASSNOTREG;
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
  return S_OK;
}

HRESULT CDocumentSink::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  if (!params) {
    VL_LOG_ERROR("CDocumentSink::Invoke failed1");
    return E_INVALIDARG;
  }
  if (!HoldsObject(Argument(params, 0))) {
    VL_LOG_ERROR("CDocumentSink::Invoke failed2");
    return E_POINTER;
  }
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
