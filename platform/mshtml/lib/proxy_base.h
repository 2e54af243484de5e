#pragma once
// The common ground of the stand-in's proxies: reference counting with a QueryInterface
// each class writes itself (what an element answers depends on its kind), the private
// interface through which one proxy recognises another, identity, and the dispatch that
// answers names outside an interface's table as the page's script properties.
#include <atomic>
#include <string>

#include "platform/com/dispimpl.h"
#include "platform/mshtml/browser_interfaces.h"
#include "platform/mshtml/lib/remote_object.h"

namespace vl_mshtml {

enum class ProxyKind { kBrowser, kWindow, kDocument, kElement, kCollection, kFrames, kOther };

class CProxy;
// Answered by every proxy of this library; never leaves the process.
struct IVlProxy : IUnknown {
  STDMETHOD_(CProxy*, Proxy)() = 0;
};
VL_DEFINE_IID(IVlProxy, "{2C4E7A3B-5D60-4F1E-9B8A-7C3D2E1F0A95}")

class CProxy {
 public:
  virtual ~CProxy() = default;
  virtual ProxyKind Kind() const = 0;
  // The page object behind the proxy, resolved in its own context (windows resolve to
  // their global object).
  virtual HRESULT Resolve(RemoteRef* ref) = 0;
  // The key that decides identity between proxies of one kind.
  virtual std::string IdentityKey() = 0;
  // The key that decides IsEqualObject: the identity key, unless one page object has
  // several proxies (a window reached from several origins).
  virtual std::string ObjectKey() { return IdentityKey(); }
  virtual void OnLastRelease() {}
  // Whether the script properties may be used (a window of another origin refuses).
  virtual HRESULT ScriptAccess() { return S_OK; }
  // The dispatch of names outside the tables.
  HRESULT InvokeScriptName(const std::wstring& name, WORD flags, DISPPARAMS* params, VARIANT* result);
};

// The proxy behind an interface pointer of this library, or null.
CProxy* ProxyOf(IUnknown* unknown);
// IObjectIdentity::IsEqualObject between two proxies.
HRESULT ProxiesEqual(CProxy* self, IUnknown* other);

// What a tab's objects answer as services: IID_IWebBrowserApp, the browser of `frameId`
// (the tab's for ""); SID_SShellBrowser, the tab's window (IOleWindow).
HRESULT QueryTabService(const std::shared_ptr<CPageSession>& page, const std::string& frameId, REFGUID service,
                        REFIID riid, void** ppv);

// IUnknown of a small object that answers one interface I (Base implements it).
template <class I, class Base = I>
class CSimpleObject : public Base {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid != IID_IUnknown && iid != IID_OF(I) && !(std::is_base_of_v<IDispatch, I> && iid == IID_IDispatch)) {
      return E_NOINTERFACE;
    }
    *ppv = static_cast<I*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  virtual ~CSimpleObject() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

// Dynamic DISPIDs name script properties (one process-wide numbering).
DISPID ScriptNameId(const std::wstring& name);
bool ScriptNameOf(DISPID id, std::wstring* name);

template <class I>
class CScriptDispatch : public CDispatchImpl<I> {
 public:
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    HRESULT hr = CDispatchImpl<I>::GetIDsOfNames(riid, names, 1, lcid, ids);
    if (FAILED(hr)) ids[0] = ScriptNameId(names[0]);
    for (UINT i = 1; i < count; ++i) ids[i] = DISPID(-1);
    return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override {
    std::wstring name;
    if (!ScriptNameOf(id, &name))
      return CDispatchImpl<I>::Invoke(id, riid, lcid, flags, params, result, excepInfo, argErr);
    HRESULT hr = ScriptOwner()->InvokeScriptName(name, flags, params, result);
    if (hr == DISP_E_EXCEPTION && excepInfo) FillExcepInfo(hr, excepInfo);
    return hr;
  }

 protected:
  virtual CProxy* ScriptOwner() = 0;
};

// IUnknown of a proxy class: its own count (`OnLastRelease` runs before the delete), and
// a QueryInterface of its own.
#define VL_PROXY_REFCOUNT()                                                \
 public:                                                                   \
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }               \
  STDMETHODIMP_(ULONG) Release() override {                                \
    ULONG left = --refs_;                                                  \
    if (left == 0) {                                                       \
      OnLastRelease();                                                     \
      delete this;                                                         \
    }                                                                      \
    return left;                                                           \
  }                                                                        \
  STDMETHODIMP_(CProxy*) Proxy() override { return this; }                 \
  /* A reference unless the count already reached zero (cache lookups). */ \
  bool TryAddRef() {                                                       \
    ULONG count = refs_.load();                                            \
    while (count != 0 && !refs_.compare_exchange_weak(count, count + 1)) { \
    }                                                                      \
    return count != 0;                                                     \
  }                                                                        \
                                                                           \
 private:                                                                  \
  std::atomic<ULONG> refs_{1};

// Sets *ppv to `itf` with a reference.
template <class I>
HRESULT Hand(I* itf, void** ppv) {
  itf->AddRef();
  *ppv = itf;
  return S_OK;
}

}  // namespace vl_mshtml
