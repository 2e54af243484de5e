#include "client/web/ferrund/sinks/uieventsink.h"

#include <cstdio>

#include "client/common/log/log.h"
#include "platform/com/variant.h"

namespace {

// Whether two references are the same COM object (both null counts as the same).
bool SameObject(IUnknown* a, IUnknown* b) {
  if (!a || !b) return a == b;
  CComPtr<IUnknown> first, second;
  a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&first));
  b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&second));
  return first && first == second;
}

}  // namespace

CUIEventSink::~CUIEventSink() = default;

HRESULT CUIEventSink::InvokeEx(DISPID id, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, IServiceProvider*) {
  VL_LOG_ENTER();
  if (id != 0 || !params || params->cArgs != 2 || !params->rgvarg) return S_OK;
  const VARIANT& event = params->rgvarg[1];  // the first argument passed
  if (event.vt != VT_DISPATCH || !event.pdispVal) return S_OK;
  CComVariant source;
  if (FAILED(InvokeByName(event.pdispVal, L"srcElement", DISPATCH_PROPERTYGET, nullptr, 0, &source)) ||
      source.vt != VT_DISPATCH)
    return S_OK;
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(this));
  VL_LOG_INFO(std::string("Invoke - CUIEventSink : ") + address);
  if (!SameObject(source.pdispVal, m_element)) return static_cast<HRESULT>(0xFFFFFFFF);
  ++m_eventCount;
  VL_LOG_INFO(L"CUIEventSink::EventCount = " + std::to_wstring(m_eventCount));
  return S_OK;
}

HRESULT CUIEventSink::CallListener(const wchar_t* method) {
  CComVariant args[3] = {CComVariant(m_kind == EVENT_CLICK ? L"click" : L""),
                         CComVariant(static_cast<IDispatch*>(this)), CComVariant(true)};
  return InvokeByName(m_target, method, DISPATCH_METHOD, args, 3, nullptr);
}

bool CUIEventSink::Advise(IDispatch* target) {
  m_target = target;
  if (!m_target || FAILED(CallListener(L"addEventListener"))) return false;
  m_connected = true;
  return true;
}

bool CUIEventSink::Unadvise() {
  if (!m_target || FAILED(CallListener(L"removeEventListener"))) return false;
  m_connected = false;
  return true;
}
