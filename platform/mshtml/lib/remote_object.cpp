#include "platform/mshtml/lib/remote_object.h"

#include <cmath>

#include "platform/base/wide.h"
#include "platform/com/errorinfo.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/lib/mshtml_log.h"
#include "platform/mshtml/lib/proxies.h"
#include "platform/mshtml/lib/proxy_base.h"

namespace vl_mshtml {

namespace {

// The protocol's words for an object or context that no longer exists.
bool IsGoneObjectError(const std::string& error) {
  return error.find("Cannot find context") != std::string::npos ||
         error.find("Could not find object") != std::string::npos ||
         error.find("Cannot find default execution context") != std::string::npos ||
         error.find("navigated or closed") != std::string::npos;
}

HRESULT ResultOf(const std::shared_ptr<CPageSession>& page, HRESULT hr, const std::string& error,
                 const Json::Value& result, Json::Value* remote) {
  if (hr == E_FAIL) return IsGoneObjectError(error) ? RPC_E_DISCONNECTED : E_FAIL;
  if (FAILED(hr)) return hr;
  if (result.isMember("exceptionDetails")) {
    const Json::Value& exception = result["exceptionDetails"]["exception"];
    const std::string description = exception["description"].asString();
    if (description.compare(0, 13, "SecurityError") == 0) return E_ACCESSDENIED;
    std::string text = description.empty() ? result["exceptionDetails"]["text"].asString() : description;
    text = text.substr(0, text.find('\n'));
    return SetComErrorInfo(DISP_E_EXCEPTION, L"JScript", Utf8ToWide(text).c_str());
  }
  *remote = result["result"];
  return S_OK;
}

// The frame a document belongs to: a script may hold the document of another frame of
// its origin (an element's ownerDocument reached through a frame's frameElement).
HRESULT FrameOfDocument(const RemoteRef& ref, std::string* frameId) {
  Json::Value remote;
  HRESULT hr =
      CallFunctionOn(ref, "function(){const w=this.defaultView;return w===window?'own':(w&&w.frameElement)||'top'}",
                     Json::Value(), &remote);
  if (FAILED(hr)) return hr;
  if (remote["type"].asString() == "string") {
    *frameId = remote["value"].asString() == "own" ? ref.page->FrameOfContext(ref.contextId) : ref.page->TopFrameId();
    return S_OK;
  }
  Json::Value params, result;
  params["objectId"] = remote["objectId"].asString();
  if (FAILED(hr = ref.page->Call("DOM.describeNode", params, &result))) return hr;
  *frameId = result["node"]["frameId"].asString();
  return frameId->empty() ? E_FAIL : S_OK;
}

}  // namespace

Json::Value ValueArgument(const Json::Value& value) {
  Json::Value argument;
  argument["value"] = value;
  return argument;
}

Json::Value TextArgument(const std::string& text) { return ValueArgument(text); }

HRESULT CallScriptFunction(const RemoteRef& ref, LPCWSTR function, ULONG count, const VARIANT* args, VARIANT* result) {
  if (!function || (count && !args) || !result) return E_POINTER;
  VariantInit(result);
  Json::Value list(Json::arrayValue), remote;
  for (ULONG i = 0; i < count; ++i) {
    Json::Value one;
    HRESULT hr = VariantToArgument(args[i], ref, &one);
    if (FAILED(hr)) return hr;
    list.append(one);
  }
  const std::string call =
      "function(...a){const f=(" + WideToUtf8(function) + ");return typeof f==='function'?f.apply(window,a):undefined}";
  HRESULT hr = CallFunctionOn(ref, call.c_str(), list, &remote);
  return FAILED(hr) ? hr : RemoteToVariant(ref.page, ref.contextId, remote, result);
}

HRESULT CallFunctionOn(const RemoteRef& ref, const char* function, const Json::Value& args, Json::Value* remote,
                       bool byValue) {
  if (!ref.page) return E_UNEXPECTED;
  if (ref.page->Gone()) return RPC_E_SERVER_UNAVAILABLE;
  if (!ref.page->ContextAlive(ref.contextId)) return RPC_E_DISCONNECTED;
  Json::Value params, result;
  params["functionDeclaration"] = function;
  params["objectId"] = ref.objectId;
  params["arguments"] = args.isNull() ? Json::Value(Json::arrayValue) : args;
  if (byValue) params["returnByValue"] = true;
  // What our callers do stands for the user's doing (a click may open a window).
  params["userGesture"] = true;
  std::string error;
  HRESULT hr = ref.page->Call("Runtime.callFunctionOn", params, &result, &error);
  return ResultOf(ref.page, hr, error, result, remote);
}

HRESULT EvaluateIn(const std::shared_ptr<CPageSession>& page, int contextId, const std::string& expression,
                   Json::Value* remote, bool byValue) {
  if (page->Gone()) return RPC_E_SERVER_UNAVAILABLE;
  if (!page->ContextAlive(contextId)) return RPC_E_DISCONNECTED;
  Json::Value params, result;
  params["expression"] = expression;
  params["contextId"] = contextId;
  if (byValue) params["returnByValue"] = true;
  params["userGesture"] = true;
  std::string error;
  HRESULT hr = page->Call("Runtime.evaluate", params, &result, &error);
  return ResultOf(page, hr, error, result, remote);
}

HRESULT ResolveFrameGlobal(const std::shared_ptr<CPageSession>& page, const std::string& frameId, RemoteRef* ref) {
  int context = 0;
  HRESULT hr = page->FrameWorld(frameId, &context, nullptr);
  if (FAILED(hr)) return hr;
  Json::Value global;
  if (FAILED(hr = EvaluateIn(page, context, "window", &global))) return hr;
  *ref = RemoteRef{page, global["objectId"].asString(), context};
  return S_OK;
}

HRESULT RemoteToVariant(const std::shared_ptr<CPageSession>& page, int contextId, const Json::Value& remote,
                        VARIANT* out) {
  VariantInit(out);
  const std::string type = remote["type"].asString();
  const Json::Value& value = remote["value"];
  if (type == "undefined") return S_OK;
  if (type == "string") {
    out->vt = VT_BSTR;
    out->bstrVal = SysAllocString(Utf8ToWide(value.asString()).c_str());
    return S_OK;
  }
  if (type == "boolean") {
    out->vt = VT_BOOL;
    out->boolVal = value.asBool() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  if (type == "number") {
    double number = value.isNumeric() ? value.asDouble() : 0;
    if (std::floor(number) == number && std::fabs(number) < 2147483648.0) {
      out->vt = VT_I4;
      out->lVal = LONG(number);
    } else {
      out->vt = VT_R8;
      out->dblVal = number;
    }
    return S_OK;
  }
  if (type == "bigint") {
    out->vt = VT_BSTR;
    out->bstrVal = SysAllocString(Utf8ToWide(remote["description"].asString()).c_str());
    return S_OK;
  }
  if (remote["subtype"].asString() == "null" || !remote["objectId"].isString()) {
    out->vt = VT_NULL;
    return S_OK;
  }
  RemoteRef ref{page, remote["objectId"].asString(), contextId};
  const std::string className = remote["className"].asString();
  HRESULT hr;
  CComPtr<IDispatch> object;
  if (className == "HTMLDocument" || className == "Document") {
    std::string frameId;
    if (FAILED(hr = FrameOfDocument(ref, &frameId))) return hr;
    CComPtr<IHTMLDocument2> document;
    hr = MakeDocument(page, frameId, &document);
    object = document;
  } else if (remote["subtype"].asString() == "node" && className.size() > 7 &&
             className.compare(className.size() - 7, 7, "Element") == 0) {
    CComPtr<IHTMLElement> element;
    hr = MakeElement(ref, className, &element);
    object = element;
  } else if (className == "HTMLCollection" || className == "NodeList" || className == "HTMLAllCollection" ||
             className == "HTMLOptionsCollection" || className == "HTMLFormControlsCollection") {
    CComPtr<IHTMLElementCollection> collection;
    hr = MakeCollection(ref, &collection);
    object = collection;
  } else {
    hr = MakeScriptObject(ref, &object);
  }
  if (FAILED(hr)) return hr;
  out->vt = VT_DISPATCH;
  out->pdispVal = object.Detach();
  return S_OK;
}

namespace {

std::string OriginOfContext(const std::shared_ptr<CPageSession>& page, int contextId) {
  int context = 0;
  std::string origin;
  if (FAILED(page->FrameWorld(page->FrameOfContext(contextId), &context, &origin)) || context != contextId) return "";
  return origin;
}

HRESULT NodeInContext(const RemoteRef& node, const RemoteRef& target, Json::Value* argument) {
  std::string origin = OriginOfContext(node.page, node.contextId);
  if (origin.empty() || origin != OriginOfContext(target.page, target.contextId)) {
    MSHTML_LOG("an element of another origin cannot be passed to this script");
    return DISP_E_TYPEMISMATCH;
  }
  Json::Value resolved;
  HRESULT hr = ResolveNodeIn(node, target.contextId, &resolved);
  if (FAILED(hr)) return hr;
  (*argument)["objectId"] = resolved["objectId"].asString();
  return S_OK;
}

}  // namespace

HRESULT ResolveNodeIn(const RemoteRef& node, int contextId, Json::Value* object) {
  Json::Value params, described, resolved;
  params["objectId"] = node.objectId;
  HRESULT hr = node.page->Call("DOM.describeNode", params, &described);
  if (FAILED(hr)) return hr == E_FAIL ? RPC_E_DISCONNECTED : hr;
  Json::Value resolve;
  resolve["backendNodeId"] = described["node"]["backendNodeId"];
  resolve["executionContextId"] = contextId;
  if (FAILED(hr = node.page->Call("DOM.resolveNode", resolve, &resolved)))
    return hr == E_FAIL ? RPC_E_DISCONNECTED : hr;
  *object = resolved["object"];
  return (*object)["objectId"].asString().empty() ? DISP_E_TYPEMISMATCH : S_OK;
}

HRESULT VariantToArgument(const VARIANT& value, const RemoteRef& target, Json::Value* argument) {
  *argument = Json::Value(Json::objectValue);
  switch (value.vt) {
    case VT_EMPTY:
    case VT_ERROR:  // an optional argument left out
      return S_OK;
    case VT_NULL: (*argument)["value"] = Json::Value(); return S_OK;
    case VT_BOOL: (*argument)["value"] = value.boolVal != VARIANT_FALSE; return S_OK;
    case VT_BSTR: (*argument)["value"] = WideToUtf8(value.bstrVal ? value.bstrVal : L""); return S_OK;
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      CProxy* proxy = ProxyOf(value.punkVal);
      if (!proxy) return DISP_E_TYPEMISMATCH;
      RemoteRef ref;
      HRESULT hr = proxy->Resolve(&ref);
      if (FAILED(hr)) return hr;
      if (proxy->Kind() == ProxyKind::kElement && ref.page == target.page && ref.contextId != target.contextId) {
        // An element reached through another frame's script (a frame element through
        // frameElement) travels to a script of the same origin as that script's own node.
        return NodeInContext(ref, target, argument);
      }
      if (ref.page != target.page || ref.contextId != target.contextId) {
        // A window travels to the script of its own frame as that script's global.
        if (proxy->Kind() != ProxyKind::kWindow ||
            ref.page->FrameOfContext(ref.contextId) != target.page->FrameOfContext(target.contextId)) {
          MSHTML_LOG("an object of another page or frame cannot be passed to this script");
          return DISP_E_TYPEMISMATCH;
        }
        Json::Value global;
        if (FAILED(hr = EvaluateIn(target.page, target.contextId, "window", &global))) return hr;
        ref.objectId = global["objectId"].asString();
      }
      (*argument)["objectId"] = ref.objectId;
      return S_OK;
    }
    default: {
      CComVariant number;
      if (FAILED(VariantChangeType(&number, &value, 0, VT_R8))) return DISP_E_TYPEMISMATCH;
      (*argument)["value"] = number.dblVal;
      return S_OK;
    }
  }
}

HRESULT GetStringProperty(const RemoteRef& ref, const char* name, BSTR* out) {
  if (!out) return E_POINTER;
  Json::Value remote;
  Json::Value args(Json::arrayValue);
  args.append(TextArgument(name));
  HRESULT hr = CallFunctionOn(ref, "function(n){const v=this[n];return v==null?v:String(v)}", args, &remote);
  if (FAILED(hr)) return hr;
  *out =
      remote["type"].asString() == "string" ? SysAllocString(Utf8ToWide(remote["value"].asString()).c_str()) : nullptr;
  return S_OK;
}

HRESULT GetLongProperty(const RemoteRef& ref, const char* name, LONG* out) {
  if (!out) return E_POINTER;
  Json::Value remote;
  Json::Value args(Json::arrayValue);
  args.append(TextArgument(name));
  HRESULT hr = CallFunctionOn(ref, "function(n){return Number(this[n])||0}", args, &remote);
  if (FAILED(hr)) return hr;
  *out = LONG(std::lround(remote["value"].asDouble()));
  return S_OK;
}

}  // namespace vl_mshtml

namespace vl_mshtml {

HRESULT CallForObject(const RemoteRef& ref, const char* function, const Json::Value& args, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  Json::Value remote;
  HRESULT hr = CallFunctionOn(ref, function, args, &remote);
  if (FAILED(hr)) return hr;
  CComVariant value;
  if (FAILED(hr = RemoteToVariant(ref.page, ref.contextId, remote, &value))) return hr;
  if (value.vt == VT_EMPTY || value.vt == VT_NULL) return S_OK;
  if (value.vt != VT_DISPATCH || !value.pdispVal) return E_NOINTERFACE;
  return value.pdispVal->QueryInterface(iid, out);
}

}  // namespace vl_mshtml
