// The event object a listener gets: the record its world kept of the event when it was
// dispatched, read on demand; the nodes it names are handed out as elements of the page's
// main world, as every other element proxy is.
#include <atomic>

#include "platform/com/smartptr.h"
#include "platform/mshtml/dom_interfaces.h"
#include "platform/mshtml/lib/event_listeners.h"
#include "platform/mshtml/lib/proxy_base.h"

namespace vl_mshtml {

namespace {

class CEventObject final : public CDispatchImpl<IHTMLEventObj>, public CDispatchImpl<IDOMEvent> {
 public:
  CEventObject(RemoteRef record, int mainContextId) : record_(std::move(record)), mainContextId_(mainContextId) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_OF(IHTMLEventObj))
      return Hand<IHTMLEventObj>(this, ppv);
    if (iid == IID_OF(IDOMEvent)) return Hand<IDOMEvent>(this, ppv);
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // IHTMLEventObj
  STDMETHODIMP get_srcElement(IHTMLElement** element) override {
    return NodeOf("srcElement", IID_OF(IHTMLElement), reinterpret_cast<void**>(element));
  }
  STDMETHODIMP get_type(BSTR* type) override { return GetStringProperty(record_, "type", type); }

  // IDOMEvent
  STDMETHODIMP get_bubbles(VARIANT_BOOL* bubbles) override { return Flag("bubbles", bubbles); }
  STDMETHODIMP get_currentTarget(IEventTarget** target) override {
    return NodeOf("currentTarget", IID_OF(IEventTarget), reinterpret_cast<void**>(target));
  }
  STDMETHODIMP get_eventPhase(USHORT* phase) override {
    if (!phase) return E_POINTER;
    LONG value = 0;
    HRESULT hr = GetLongProperty(record_, "eventPhase", &value);
    *phase = USHORT(value);
    return hr;
  }
  STDMETHODIMP get_target(IEventTarget** target) override {
    return NodeOf("target", IID_OF(IEventTarget), reinterpret_cast<void**>(target));
  }
  STDMETHODIMP get_isTrusted(VARIANT_BOOL* trusted) override { return Flag("isTrusted", trusted); }

 private:
  HRESULT Flag(const char* name, VARIANT_BOOL* flag) {
    if (!flag) return E_POINTER;
    LONG value = 0;
    HRESULT hr = GetLongProperty(record_, name, &value);
    *flag = value ? VARIANT_TRUE : VARIANT_FALSE;
    return hr;
  }
  // A node the record names, as an element of the main world (null when it names none).
  HRESULT NodeOf(const char* name, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    Json::Value args(Json::arrayValue), remote;
    args.append(TextArgument(name));
    HRESULT hr = CallFunctionOn(record_, "function(n){return this[n]||null}", args, &remote);
    if (FAILED(hr)) return hr;
    if (!remote["objectId"].isString()) return S_OK;
    if (remote["subtype"].asString() != "node") return E_NOINTERFACE;
    Json::Value object;
    const RemoteRef node{record_.page, remote["objectId"].asString(), record_.contextId};
    if (FAILED(hr = ResolveNodeIn(node, mainContextId_, &object))) return hr;
    CComVariant value;
    if (FAILED(hr = RemoteToVariant(record_.page, mainContextId_, object, &value))) return hr;
    if (value.vt != VT_DISPATCH || !value.pdispVal) return E_NOINTERFACE;
    return value.pdispVal->QueryInterface(iid, out);
  }

  std::atomic<ULONG> refs_{1};
  RemoteRef record_;
  int mainContextId_;
};

}  // namespace

HRESULT MakeEventObject(const RemoteRef& record, int mainContextId, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = static_cast<IHTMLEventObj*>(new CEventObject(record, mainContextId));
  return S_OK;
}

}  // namespace vl_mshtml
