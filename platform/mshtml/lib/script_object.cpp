// Any other page object (a function, a plain object): script properties only.
#include "platform/mshtml/lib/proxies.h"
#include "platform/mshtml/lib/proxy_base.h"

namespace vl_mshtml {

struct IVlScriptObject : IDispatch {};
VL_DEFINE_IID(IVlScriptObject, "{8B1E5C2D-3F4A-4B6C-9D7E-0A1B2C3D4E5F}")
// No members of its own: every name is a script property.
inline const ::vl::DispInterfaceInfo& VlDispInfoOf(::VlIidTag<IVlScriptObject>) {
  static const ::vl::DispInterfaceInfo info(IID_OF(IVlScriptObject), L"IVlScriptObject", {});
  return info;
}

namespace {

class CScriptObject final : public CScriptDispatch<IVlScriptObject>,
                            public IObjectIdentity,
                            public IVlProxy,
                            public CProxy {
  VL_PROXY_REFCOUNT()

 public:
  explicit CScriptObject(RemoteRef ref) : ref_(std::move(ref)) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch) return Hand<IDispatch>(this, ppv);
    if (iid == IID_OF(IObjectIdentity)) return Hand<IObjectIdentity>(this, ppv);
    if (iid == IID_OF(IVlProxy)) return Hand<IVlProxy>(this, ppv);
    return E_NOINTERFACE;
  }
  ProxyKind Kind() const override { return ProxyKind::kOther; }
  std::string IdentityKey() override { return ref_.objectId; }
  HRESULT Resolve(RemoteRef* ref) override {
    *ref = ref_;
    return S_OK;
  }
  STDMETHODIMP IsEqualObject(IUnknown* other) override { return ProxiesEqual(this, other); }

 protected:
  CProxy* ScriptOwner() override { return this; }

 private:
  RemoteRef ref_;
};

}  // namespace

HRESULT MakeScriptObject(const RemoteRef& ref, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = static_cast<IVlScriptObject*>(new CScriptObject(ref));
  return S_OK;
}

}  // namespace vl_mshtml
