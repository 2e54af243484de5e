// Documents: one per frame and script context, so a replaced document's proxy answers
// RPC_E_DISCONNECTED while the frame's new document gets a proxy of its own.
#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/lib/proxies.h"
#include "platform/mshtml/lib/proxy_base.h"
#include "platform/mshtml/lib/proxy_cache.h"

namespace vl_mshtml {

namespace {

Json::Value Args(std::initializer_list<Json::Value> values) {
  Json::Value args(Json::arrayValue);
  for (const Json::Value& v : values) args.append(v);
  return args;
}

class CDocument final : public CScriptDispatch<IHTMLDocument2>,
                        public CDispatchImpl<IHTMLDocument3>,
                        public IServiceProvider,
                        public IObjectIdentity,
                        public IVlScriptCall,
                        public IVlProxy,
                        public CProxy {
  VL_PROXY_REFCOUNT()

 public:
  CDocument(RemoteRef ref, std::string frameId, std::string origin, std::string key)
      : ref_(std::move(ref)), frameId_(std::move(frameId)), origin_(std::move(origin)), key_(std::move(key)) {}

  static CProxyCache<CDocument>& Cache() {
    static auto* cache = new CProxyCache<CDocument>();
    return *cache;
  }

  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_OF(IHTMLDocument2)) {
      return Hand<IHTMLDocument2>(this, ppv);
    }
    if (iid == IID_OF(IHTMLDocument3)) return Hand<IHTMLDocument3>(this, ppv);
    if (iid == IID_OF(IServiceProvider)) return Hand<IServiceProvider>(this, ppv);
    if (iid == IID_OF(IObjectIdentity)) return Hand<IObjectIdentity>(this, ppv);
    if (iid == IID_OF(IVlScriptCall)) return Hand<IVlScriptCall>(this, ppv);
    if (iid == IID_OF(IVlProxy)) return Hand<IVlProxy>(this, ppv);
    return E_NOINTERFACE;
  }

  ProxyKind Kind() const override { return ProxyKind::kDocument; }

  // IVlScriptCall: the document's own context runs it, its global being the window.
  STDMETHODIMP CallFunction(LPCWSTR function, ULONG count, const VARIANT* args, VARIANT* result) override {
    return CallScriptFunction(ref_, function, count, args, result);
  }
  std::string IdentityKey() override { return key_; }
  void OnLastRelease() override { Cache().Remove(key_, this); }
  HRESULT Resolve(RemoteRef* ref) override {
    *ref = ref_;
    return S_OK;
  }

  // IHTMLDocument2
  STDMETHODIMP get_readyState(BSTR* state) override { return GetStringProperty(ref_, "readyState", state); }
  STDMETHODIMP get_URL(BSTR* url) override { return GetStringProperty(ref_, "URL", url); }
  STDMETHODIMP get_title(BSTR* title) override { return GetStringProperty(ref_, "title", title); }
  STDMETHODIMP get_parentWindow(IHTMLWindow2** window) override {
    if (!window) return E_POINTER;
    *window = nullptr;
    if (!ref_.page->ContextAlive(ref_.contextId)) return RPC_E_DISCONNECTED;
    return MakeWindow(ref_.page, frameId_, origin_, window);
  }
  STDMETHODIMP get_frames(IHTMLFramesCollection2** frames) override {
    if (!ref_.page->ContextAlive(ref_.contextId)) return RPC_E_DISCONNECTED;
    return MakeFrames(ref_.page, frameId_, origin_, frames);
  }
  STDMETHODIMP get_body(IHTMLElement** body) override { return Get("body", IID_OF(IHTMLElement), body); }
  STDMETHODIMP get_all(IHTMLElementCollection** all) override {
    return CallForObject(ref_, "function(){return this.getElementsByTagName('*')}", Json::Value(),
                         IID_OF(IHTMLElementCollection), reinterpret_cast<void**>(all));
  }
  STDMETHODIMP get_scripts(IHTMLElementCollection** scripts) override {
    return Get("scripts", IID_OF(IHTMLElementCollection), scripts);
  }
  STDMETHODIMP elementFromPoint(LONG x, LONG y, IHTMLElement** element) override {
    return CallForObject(ref_, "function(x,y){return this.elementFromPoint(x,y)}",
                         Args({ValueArgument(Json::Int(x)), ValueArgument(Json::Int(y))}), IID_OF(IHTMLElement),
                         reinterpret_cast<void**>(element));
  }

  // IHTMLDocument3
  STDMETHODIMP getElementsByTagName(BSTR tag, IHTMLElementCollection** elements) override {
    return CallForObject(ref_, "function(t){return this.getElementsByTagName(t)}",
                         Args({TextArgument(WideToUtf8(tag ? tag : L""))}), IID_OF(IHTMLElementCollection),
                         reinterpret_cast<void**>(elements));
  }
  STDMETHODIMP getElementById(BSTR id, IHTMLElement** element) override {
    return CallForObject(ref_, "function(i){return this.getElementById(i)}",
                         Args({TextArgument(WideToUtf8(id ? id : L""))}), IID_OF(IHTMLElement),
                         reinterpret_cast<void**>(element));
  }
  STDMETHODIMP get_documentElement(IHTMLElement** root) override {
    return Get("documentElement", IID_OF(IHTMLElement), root);
  }

  // IServiceProvider: the tab's browser and window.
  STDMETHODIMP QueryService(REFGUID service, REFIID riid, void** ppv) override {
    return QueryTabService(ref_.page, "", service, riid, ppv);
  }

  STDMETHODIMP IsEqualObject(IUnknown* other) override { return ProxiesEqual(this, other); }

 protected:
  CProxy* ScriptOwner() override { return this; }

 private:
  template <class I>
  HRESULT Get(const char* name, REFIID iid, I** out) {
    return CallForObject(ref_, "function(n){return this[n]}", Args({TextArgument(name)}), iid,
                         reinterpret_cast<void**>(out));
  }

  RemoteRef ref_;
  std::string frameId_, origin_, key_;
};

}  // namespace

HRESULT MakeDocument(const std::shared_ptr<CPageSession>& page, const std::string& frameId, IHTMLDocument2** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  const std::string frame = frameId.empty() ? page->TopFrameId() : frameId;
  int context = 0;
  std::string origin;
  HRESULT hr = page->FrameWorld(frame, &context, &origin);
  if (FAILED(hr)) return hr;
  const std::string key =
      std::to_string(page->Tab().pid) + "/" + page->Tab().targetId + "/" + frame + "/" + std::to_string(context);
  if (CDocument* existing = CDocument::Cache().Find(key)) {
    *out = existing;
    return S_OK;
  }
  Json::Value remote;
  if (FAILED(hr = EvaluateIn(page, context, "document", &remote))) return hr;
  auto* document = new CDocument(RemoteRef{page, remote["objectId"].asString(), context}, frame, origin, key);
  CDocument::Cache().Add(key, document);
  *out = document;
  return S_OK;
}

}  // namespace vl_mshtml
