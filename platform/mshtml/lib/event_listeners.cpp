#include "platform/mshtml/lib/event_listeners.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <json/value.h>

#include "platform/base/json_text.h"
#include "platform/base/systime.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/lib/mshtml_log.h"
#include "platform/mshtml/lib/proxy_base.h"
#include "platform/mshtml/lib/thread_calls.h"
#include "platform/user/winuser.h"

namespace vl_mshtml {

namespace {

constexpr char kWorldName[] = "vl-page-listeners";
constexpr char kBinding[] = "__vlListenerFired";

// Runs on the target in the listener's world: keeps each trusted event as it is when
// dispatched, by number, and reports the number through the binding.
constexpr char kAddScript[] =
    "function(type, capture, id, binding) {"
    "  const reg = window.__vlListeners || (window.__vlListeners = {records: {}, next: 1, fns: {}});"
    "  const fn = function(e) {"
    "    if (!e.isTrusted) return;"
    "    const n = reg.next++;"
    "    reg.records[n] = {type: e.type, target: e.target, currentTarget: e.currentTarget,"
    "      srcElement: e.srcElement || e.target, eventPhase: e.eventPhase, bubbles: e.bubbles,"
    "      isTrusted: e.isTrusted};"
    "    window[binding](JSON.stringify({l: id, e: n}));"
    "  };"
    "  reg.fns[id] = {target: this, type: type, capture: capture, fn: fn};"
    "  this.addEventListener(type, fn, capture);"
    "}";
constexpr char kRemoveScript[] =
    "function(id) {"
    "  const reg = window.__vlListeners, f = reg && reg.fns[id];"
    "  if (f) { f.target.removeEventListener(f.type, f.fn, f.capture); delete reg.fns[id]; }"
    "}";
constexpr char kRecordScript[] = "function(n){const r=window.__vlListeners;return (r&&r.records[n])||null}";
constexpr char kForgetScript[] = "function(n){const r=window.__vlListeners;if(r)delete r.records[n]}";

struct Listener {
  RemoteRef world;  // the target in the listener's world
  int mainContextId = 0;
  CComPtr<IDispatch> target;
  std::string type;
  bool capture = false;
  CComPtr<IDispatch> listener;
  ListenerCall call = ListenerCall::kDomListener;
  HWND deliverTo = nullptr;
};

struct Delivery {
  long listener;
  long record;
};

std::mutex g_mutex;
long g_nextId = 1;
std::map<long, Listener>& Listeners() {
  static auto* listeners = new std::map<long, Listener>();
  return *listeners;
}

// The sessions whose binding reports reach us (one handler each).
std::mutex g_bindingMutex;
std::map<std::string, int>& BoundSessions() {
  static auto* sessions = new std::map<std::string, int>();
  return *sessions;
}

void Deliver(const Delivery& delivery);

// On the connection's reader thread: nothing here may wait for the page.
void OnFired(const std::string& payload) {
  Json::Value fired;
  if (!ParseJsonObject(payload, &fired)) return;
  const long id = fired["l"].asInt64();
  HWND window = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Listeners().find(id);
    if (it == Listeners().end()) return;
    window = it->second.deliverTo;
  }
  const Delivery delivery{id, long(fired["e"].asInt64())};
  PostThreadCall(window, [delivery] { Deliver(delivery); });
}

HRESULT EnsureBinding(const std::shared_ptr<CPageSession>& page) {
  std::lock_guard<std::mutex> lock(g_bindingMutex);
  if (BoundSessions().count(page->SessionId())) return S_OK;
  Json::Value params;
  params["name"] = kBinding;
  params["executionContextName"] = kWorldName;
  std::string error;
  HRESULT hr = page->Call("Runtime.addBinding", params, nullptr, &error);
  if (FAILED(hr)) {
    MSHTML_LOG("the listeners' binding cannot be added: " + error);
    return hr;
  }
  BoundSessions()[page->SessionId()] =
      page->Connection()->AddEventHandler(page->SessionId(), [](const std::string& method, const Json::Value& event) {
        if (method == "Runtime.bindingCalled" && event["name"].asString() == kBinding) {
          OnFired(event["payload"].asString());
        }
      });
  return S_OK;
}

// A fresh world of the stand-in's own in the frame of `target`, and the target in it.
HRESULT TargetInOwnWorld(const RemoteRef& target, RemoteRef* world) {
  const std::string frameId = target.page->FrameOfContext(target.contextId);
  if (frameId.empty()) return RPC_E_DISCONNECTED;
  Json::Value params, result;
  params["frameId"] = frameId;
  params["worldName"] = kWorldName;
  HRESULT hr = target.page->Call("Page.createIsolatedWorld", params, &result);
  if (FAILED(hr)) return hr == E_FAIL ? RPC_E_DISCONNECTED : hr;
  const int contextId = result["executionContextId"].asInt();
  // The world's creation is reported beside the answer.
  for (int i = 0; i < 40 && !target.page->ContextAlive(contextId); ++i) Sleep(25);
  Json::Value node;
  if (FAILED(hr = ResolveNodeIn(target, contextId, &node))) return hr;
  *world = RemoteRef{target.page, node["objectId"].asString(), contextId};
  return S_OK;
}

void CallListener(const Listener& entry, IDispatch* event) {
  CComVariant result;
  if (entry.call == ListenerCall::kDomListener) {
    CComQIPtr<IDispatchEx> scripted(entry.listener);
    if (scripted) {
      VARIANT args[2];
      args[0].vt = VT_DISPATCH;  // `this`, a named argument, comes first
      args[0].pdispVal = entry.target;
      args[1].vt = VT_DISPATCH;
      args[1].pdispVal = event;
      DISPID named = DISPID_THIS;
      DISPPARAMS params{args, &named, 2, 1};
      scripted->InvokeEx(DISPID_VALUE, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
      return;
    }
  }
  VARIANT arg;
  arg.vt = VT_DISPATCH;
  arg.pdispVal = event;
  DISPPARAMS params{&arg, nullptr, 1, 0};
  entry.listener->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
}

// On the thread that added the listener.
void Deliver(const Delivery& delivery) {
  Listener entry;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Listeners().find(delivery.listener);
    if (it == Listeners().end()) return;  // removed meanwhile
    entry = it->second;
  }
  Json::Value args(Json::arrayValue), remote;
  args.append(ValueArgument(Json::Int64(delivery.record)));
  if (FAILED(CallFunctionOn(entry.world, kRecordScript, args, &remote)) || !remote["objectId"].isString()) return;
  CComPtr<IDispatch> event;
  const RemoteRef record{entry.world.page, remote["objectId"].asString(), entry.world.contextId};
  if (SUCCEEDED(MakeEventObject(record, entry.mainContextId, &event))) CallListener(entry, event);
  Json::Value ignored;
  CallFunctionOn(entry.world, kForgetScript, args, &ignored);
}

bool SameObject(IUnknown* a, IUnknown* b) {
  CComPtr<IUnknown> first, second;
  if (!a || !b || FAILED(a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&first))) ||
      FAILED(b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&second)))) {
    return false;
  }
  return first == second;
}

}  // namespace

HRESULT AddPageListener(const RemoteRef& target, IDispatch* targetObject, const std::string& type, bool capture,
                        IDispatch* listener, ListenerCall call) {
  if (!listener || !targetObject || type.empty()) return E_INVALIDARG;
  HWND window = ThreadCallWindow();
  if (!window) return E_FAIL;
  HRESULT hr = EnsureBinding(target.page);
  if (FAILED(hr)) return hr;
  RemoteRef world;
  if (FAILED(hr = TargetInOwnWorld(target, &world))) return hr;
  long id = 0;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    id = g_nextId++;
    Listener& entry = Listeners()[id];
    entry.world = world;
    entry.mainContextId = target.contextId;
    entry.target = targetObject;
    entry.type = type;
    entry.capture = capture;
    entry.listener = listener;
    entry.call = call;
    entry.deliverTo = window;
  }
  Json::Value args(Json::arrayValue), ignored;
  args.append(TextArgument(type));
  args.append(ValueArgument(capture));
  args.append(ValueArgument(Json::Int64(id)));
  args.append(TextArgument(kBinding));
  hr = CallFunctionOn(world, kAddScript, args, &ignored);
  if (FAILED(hr)) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Listeners().erase(id);
  }
  return hr;
}

HRESULT RemovePageListener(IDispatch* targetObject, const std::string& type, bool capture, IDispatch* listener) {
  std::vector<std::pair<long, CComPtr<IDispatch>>> candidates;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& [id, entry] : Listeners()) {
      if (entry.type == type && entry.capture == capture && SameObject(entry.listener, listener)) {
        candidates.emplace_back(id, entry.target);
      }
    }
  }
  for (const auto& [id, target] : candidates) {
    CProxy* proxy = ProxyOf(target);
    if (!SameObject(target, targetObject) && (!proxy || ProxiesEqual(proxy, targetObject) != S_OK)) continue;
    Listener entry;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      auto it = Listeners().find(id);
      if (it == Listeners().end()) continue;
      entry = it->second;
      Listeners().erase(it);
    }
    Json::Value args(Json::arrayValue), ignored;
    args.append(ValueArgument(Json::Int64(id)));
    HRESULT hr = CallFunctionOn(entry.world, kRemoveScript, args, &ignored);
    // A page that went took its listeners with it.
    return hr == RPC_E_DISCONNECTED || hr == RPC_E_SERVER_UNAVAILABLE ? S_OK : hr;
  }
  return S_FALSE;
}

}  // namespace vl_mshtml
