#include "platform/mshtml/lib/proxy_base.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/base/wide.h"
#include "platform/com/errorinfo.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/lib/proxies.h"

namespace vl_mshtml {

namespace {

constexpr DISPID kFirstScriptName = 0x40000000;

struct ScriptNames {
  std::mutex mutex;
  std::map<std::wstring, DISPID> ids;
  std::vector<std::wstring> names;
};
ScriptNames& Names() {
  static auto* names = new ScriptNames();
  return *names;
}

}  // namespace

DISPID ScriptNameId(const std::wstring& name) {
  ScriptNames& table = Names();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.ids.find(name);
  if (it != table.ids.end()) return it->second;
  DISPID id = kFirstScriptName + DISPID(table.names.size());
  table.names.push_back(name);
  table.ids[name] = id;
  return id;
}

bool ScriptNameOf(DISPID id, std::wstring* name) {
  ScriptNames& table = Names();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (id < kFirstScriptName || size_t(id - kFirstScriptName) >= table.names.size()) return false;
  *name = table.names[size_t(id - kFirstScriptName)];
  return true;
}

HRESULT QueryTabService(const std::shared_ptr<CPageSession>& page, const std::string& frameId, REFGUID service,
                        REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (service == IID_IWebBrowserApp) {
    CComPtr<IWebBrowser2> browser;
    HRESULT hr = MakeBrowser(page, frameId, &browser);
    return FAILED(hr) ? hr : browser->QueryInterface(riid, ppv);
  }
  if (service == SID_SShellBrowser) {
    CComPtr<IOleWindow> window;
    HRESULT hr = MakeShellBrowserWindow(page->Tab().tabWindow, &window);
    return FAILED(hr) ? hr : window->QueryInterface(riid, ppv);
  }
  return E_NOINTERFACE;
}

CProxy* ProxyOf(IUnknown* unknown) {
  if (!unknown) return nullptr;
  CComPtr<IVlProxy> proxy;
  if (FAILED(unknown->QueryInterface(IID_OF(IVlProxy), reinterpret_cast<void**>(&proxy))) || !proxy) return nullptr;
  return proxy->Proxy();
}

namespace {

HRESULT BackendNodeId(const RemoteRef& ref, long long* id) {
  Json::Value params, result;
  params["objectId"] = ref.objectId;
  HRESULT hr = ref.page->Call("DOM.describeNode", params, &result);
  if (FAILED(hr)) return hr;
  *id = result["node"]["backendNodeId"].asInt64();
  return *id ? S_OK : E_FAIL;
}

}  // namespace

HRESULT ProxiesEqual(CProxy* self, IUnknown* other) {
  CProxy* that = ProxyOf(other);
  if (!that) return S_FALSE;
  if (that == self) return S_OK;
  if (that->Kind() != self->Kind()) return S_FALSE;
  if (self->Kind() != ProxyKind::kElement && self->Kind() != ProxyKind::kOther) {
    return self->ObjectKey() == that->ObjectKey() ? S_OK : S_FALSE;
  }
  // Nodes and other page objects: the same object of the same script context.
  RemoteRef mine, theirs;
  if (FAILED(self->Resolve(&mine)) || FAILED(that->Resolve(&theirs))) return S_FALSE;
  if (mine.page != theirs.page) return S_FALSE;
  if (mine.contextId != theirs.contextId) {
    // One node reached from two frames' scripts (a frame element through the frame's
    // frameElement): the same node of the document.
    if (self->Kind() != ProxyKind::kElement) return S_FALSE;
    long long mineNode = 0, theirNode = 0;
    HRESULT hr = BackendNodeId(mine, &mineNode);
    if (FAILED(hr) || FAILED(hr = BackendNodeId(theirs, &theirNode))) return hr;
    return mineNode == theirNode ? S_OK : S_FALSE;
  }
  Json::Value args(Json::arrayValue), other_arg, remote;
  other_arg["objectId"] = theirs.objectId;
  args.append(other_arg);
  HRESULT hr = CallFunctionOn(mine, "function(o){return this===o}", args, &remote);
  if (FAILED(hr)) return hr;
  return remote["value"].asBool() ? S_OK : S_FALSE;
}

HRESULT CProxy::InvokeScriptName(const std::wstring& name, WORD flags, DISPPARAMS* params, VARIANT* result) {
  RemoteRef ref;
  HRESULT hr = ScriptAccess();
  if (FAILED(hr) || FAILED(hr = Resolve(&ref))) return hr;
  Json::Value args(Json::arrayValue), remote;
  args.append(TextArgument(WideToUtf8(name)));
  const UINT count = params ? params->cArgs : 0;
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    if (count < 1) return DISP_E_BADPARAMCOUNT;
    Json::Value value;
    if (FAILED(hr = VariantToArgument(params->rgvarg[0], ref, &value))) return hr;
    args.append(value);
    return CallFunctionOn(ref, "function(n,v){this[n]=v}", args, &remote);
  }
  args.append(ValueArgument((flags & DISPATCH_METHOD) != 0));
  // DISPPARAMS hold the arguments last first.
  for (UINT i = count; i-- > 0;) {
    Json::Value value;
    if (FAILED(hr = VariantToArgument(params->rgvarg[i], ref, &value))) return hr;
    args.append(value);
  }
  hr = CallFunctionOn(ref, "function(n,c,...a){const v=this[n];return c&&typeof v==='function'?v.apply(this,a):v}",
                      args, &remote);
  if (FAILED(hr)) return hr;
  if (!result) return S_OK;
  return RemoteToVariant(ref.page, ref.contextId, remote, result);
}

}  // namespace vl_mshtml
