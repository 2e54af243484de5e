// Windows of a tab's frames, and the frames collection of a window.
#include <cmath>

#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/lib/frame_tree.h"
#include "platform/mshtml/lib/proxies.h"
#include "platform/mshtml/lib/proxy_base.h"
#include "platform/mshtml/lib/proxy_cache.h"

namespace vl_mshtml {

namespace {

class CWindow final : public CScriptDispatch<IHTMLWindow2>,
                      public CDispatchImpl<IHTMLWindow7>,
                      public IServiceProvider,
                      public IObjectIdentity,
                      public IVlProxy,
                      public CProxy {
  VL_PROXY_REFCOUNT()

 public:
  CWindow(std::shared_ptr<CPageSession> page, std::string frameId, std::string reachedFrom, std::string key)
      : page_(std::move(page)),
        frameId_(std::move(frameId)),
        reachedFrom_(std::move(reachedFrom)),
        key_(std::move(key)) {}

  static CProxyCache<CWindow>& Cache() {
    static auto* cache = new CProxyCache<CWindow>();
    return *cache;
  }

  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_OF(IHTMLWindow2))
      return Hand<IHTMLWindow2>(this, ppv);
    if (iid == IID_OF(IHTMLWindow7)) return Hand<IHTMLWindow7>(this, ppv);
    if (iid == IID_OF(IServiceProvider)) return Hand<IServiceProvider>(this, ppv);
    if (iid == IID_OF(IObjectIdentity)) return Hand<IObjectIdentity>(this, ppv);
    if (iid == IID_OF(IVlProxy)) return Hand<IVlProxy>(this, ppv);
    return E_NOINTERFACE;
  }

  // CProxy
  ProxyKind Kind() const override { return ProxyKind::kWindow; }
  std::string IdentityKey() override { return key_; }
  // One frame's window, whichever origin it was reached from.
  std::string ObjectKey() override { return key_.substr(0, key_.size() - reachedFrom_.size()); }
  void OnLastRelease() override { Cache().Remove(key_, this); }
  HRESULT ScriptAccess() override { return SameOrigin(); }
  HRESULT Resolve(RemoteRef* ref) override { return ResolveFrameGlobal(page_, frameId_, ref); }

  // IHTMLWindow2
  STDMETHODIMP get_document(IHTMLDocument2** document) override {
    if (!document) return E_POINTER;
    *document = nullptr;
    HRESULT hr = SameOrigin();
    return FAILED(hr) ? hr : MakeDocument(page_, frameId_, document);
  }
  STDMETHODIMP get_parent(IHTMLWindow2** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    Json::Value tree;
    HRESULT hr = page_->FrameTree(&tree);
    if (FAILED(hr)) return hr;
    std::string parentId = ParentFrameOf(tree, frameId_);
    if (parentId.empty()) return Hand<IHTMLWindow2>(this, reinterpret_cast<void**>(parent));
    return MakeWindow(page_, parentId, reachedFrom_, parent);
  }
  STDMETHODIMP get_top(IHTMLWindow2** top) override {
    if (!top) return E_POINTER;
    *top = nullptr;
    if (frameId_ == page_->TopFrameId()) return Hand<IHTMLWindow2>(this, reinterpret_cast<void**>(top));
    return MakeWindow(page_, page_->TopFrameId(), reachedFrom_, top);
  }
  STDMETHODIMP get_frames(IHTMLFramesCollection2** frames) override {
    return MakeFrames(page_, frameId_, reachedFrom_, frames);
  }
  STDMETHODIMP execScript(BSTR code, BSTR language, VARIANT* result) override {
    if (result) VariantInit(result);
    HRESULT hr = SameOrigin();
    if (FAILED(hr)) return hr;
    int context = 0;
    if (FAILED(hr = page_->FrameWorld(frameId_, &context, nullptr))) return hr;
    Json::Value remote;
    return EvaluateIn(page_, context, WideToUtf8(code ? code : L""), &remote);
  }

  // IHTMLWindow7
  STDMETHODIMP get_pageXOffset(LONG* x) override { return Offset("pageXOffset", x); }
  STDMETHODIMP get_pageYOffset(LONG* y) override { return Offset("pageYOffset", y); }

  // IServiceProvider: the frame's own browser (the tab's for the top window), and the
  // tab's window.
  STDMETHODIMP QueryService(REFGUID service, REFIID riid, void** ppv) override {
    return QueryTabService(page_, frameId_ == page_->TopFrameId() ? "" : frameId_, service, riid, ppv);
  }

  STDMETHODIMP IsEqualObject(IUnknown* other) override { return ProxiesEqual(this, other); }

 protected:
  CProxy* ScriptOwner() override { return this; }

 private:
  // A window keeps the origin it was reached from: its document and script are refused
  // to another origin.
  HRESULT SameOrigin() {
    int context = 0;
    std::string origin;
    HRESULT hr = page_->FrameWorld(frameId_, &context, &origin);
    if (FAILED(hr)) return hr;
    return origin == reachedFrom_ ? S_OK : E_ACCESSDENIED;
  }
  HRESULT Offset(const char* name, LONG* out) {
    if (!out) return E_POINTER;
    RemoteRef ref;
    HRESULT hr = SameOrigin();
    if (FAILED(hr) || FAILED(hr = Resolve(&ref))) return hr;
    return GetLongProperty(ref, name, out);
  }

  std::shared_ptr<CPageSession> page_;
  std::string frameId_, reachedFrom_, key_;
};

class CFrames final : public CScriptDispatch<IHTMLFramesCollection2>, public IVlProxy, public CProxy {
  VL_PROXY_REFCOUNT()

 public:
  CFrames(std::shared_ptr<CPageSession> page, std::string frameId, std::string reachedFrom)
      : page_(std::move(page)), frameId_(std::move(frameId)), reachedFrom_(std::move(reachedFrom)) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_OF(IHTMLFramesCollection2)) {
      return Hand<IHTMLFramesCollection2>(this, ppv);
    }
    if (iid == IID_OF(IVlProxy)) return Hand<IVlProxy>(this, ppv);
    return E_NOINTERFACE;
  }
  ProxyKind Kind() const override { return ProxyKind::kFrames; }
  std::string IdentityKey() override { return frameId_ + "/frames/" + reachedFrom_; }
  HRESULT Resolve(RemoteRef* ref) override { return E_NOTIMPL; }
  HRESULT ScriptAccess() override { return E_ACCESSDENIED; }

  STDMETHODIMP get_length(LONG* length) override {
    if (!length) return E_POINTER;
    std::vector<ChildFrame> children;
    HRESULT hr = Children(&children);
    if (SUCCEEDED(hr)) *length = LONG(children.size());
    return hr;
  }
  STDMETHODIMP item(VARIANT* index, VARIANT* window) override {
    if (!index || !window) return E_POINTER;
    VariantInit(window);
    std::vector<ChildFrame> children;
    HRESULT hr = Children(&children);
    if (FAILED(hr)) return hr;
    const ChildFrame* found = nullptr;
    if (index->vt == VT_BSTR) {
      const std::string name = WideToUtf8(index->bstrVal ? index->bstrVal : L"");
      for (const ChildFrame& child : children) {
        if (child.name == name) found = &child;
        if (found) break;
      }
    } else {
      CComVariant number;
      if (FAILED(VariantChangeType(&number, index, 0, VT_I4))) return E_INVALIDARG;
      if (number.lVal >= 0 && size_t(number.lVal) < children.size()) found = &children[size_t(number.lVal)];
    }
    if (!found) return E_INVALIDARG;
    CComPtr<IHTMLWindow2> frameWindow;
    if (FAILED(hr = MakeWindow(page_, found->id, reachedFrom_, &frameWindow))) return hr;
    window->vt = VT_DISPATCH;
    window->pdispVal = frameWindow.Detach();
    return S_OK;
  }

 protected:
  CProxy* ScriptOwner() override { return this; }

 private:
  HRESULT Children(std::vector<ChildFrame>* children) {
    Json::Value tree;
    HRESULT hr = page_->FrameTree(&tree);
    if (SUCCEEDED(hr)) *children = ChildFramesOf(tree, frameId_);
    return hr;
  }
  std::shared_ptr<CPageSession> page_;
  std::string frameId_, reachedFrom_;
};

}  // namespace

HRESULT MakeWindow(const std::shared_ptr<CPageSession>& page, const std::string& frameId,
                   const std::string& reachedFrom, IHTMLWindow2** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  const std::string frame = frameId.empty() ? page->TopFrameId() : frameId;
  const std::string key =
      std::to_string(page->Tab().pid) + "/" + page->Tab().targetId + "/" + frame + "/" + reachedFrom;
  if (CWindow* existing = CWindow::Cache().Find(key)) {
    *out = existing;
    return S_OK;
  }
  auto* window = new CWindow(page, frame, reachedFrom, key);
  CWindow::Cache().Add(key, window);
  *out = window;
  return S_OK;
}

HRESULT MakeFrames(const std::shared_ptr<CPageSession>& page, const std::string& frameId,
                   const std::string& reachedFrom, IHTMLFramesCollection2** out) {
  if (!out) return E_POINTER;
  *out = new CFrames(page, frameId.empty() ? page->TopFrameId() : frameId, reachedFrom);
  return S_OK;
}

}  // namespace vl_mshtml
