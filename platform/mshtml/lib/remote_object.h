#pragma once
// What every proxy of the stand-in stands on: a page object held by its id in one
// script context of a tab, the one call that reads or runs something on it, and the
// conversions between protocol values and variants.
#include <memory>
#include <string>

#include <json/value.h>

#include "platform/com/variant.h"
#include "platform/mshtml/lib/page_session.h"

namespace vl_mshtml {

struct RemoteRef {
  std::shared_ptr<CPageSession> page;
  std::string objectId;
  int contextId = 0;
};

// Runtime.callFunctionOn of `function` (a JavaScript function text) on the object, with
// protocol call arguments. A replaced document gives RPC_E_DISCONNECTED, a script of
// another origin E_ACCESSDENIED, an exception DISP_E_EXCEPTION with its text as the
// thread's error information.
HRESULT CallFunctionOn(const RemoteRef& ref, const char* function, const Json::Value& args, Json::Value* remote,
                       bool byValue = false);
// Runtime.evaluate in one context, with the same answers.
HRESULT EvaluateIn(const std::shared_ptr<CPageSession>& page, int contextId, const std::string& expression,
                   Json::Value* remote, bool byValue = false);

// The global object (window) of a frame's main world ("" for the top frame).
HRESULT ResolveFrameGlobal(const std::shared_ptr<CPageSession>& page, const std::string& frameId, RemoteRef* ref);

// A protocol value as a variant: texts, numbers, booleans as they are, null as VT_NULL,
// undefined as VT_EMPTY, page objects as proxies.
HRESULT RemoteToVariant(const std::shared_ptr<CPageSession>& page, int contextId, const Json::Value& remote,
                        VARIANT* out);
// A variant as a call argument for a function running in `target`'s context.
HRESULT VariantToArgument(const VARIANT& value, const RemoteRef& target, Json::Value* argument);

// The same node as an object of another script context of its page (another world of
// its frame): the protocol's remote object, with its objectId and className.
HRESULT ResolveNodeIn(const RemoteRef& node, int contextId, Json::Value* object);

// Reads of one property of the object (one call each).
HRESULT GetStringProperty(const RemoteRef& ref, const char* name, BSTR* out);
HRESULT GetLongProperty(const RemoteRef& ref, const char* name, LONG* out);

// A call argument that is a plain value (text, number, boolean).
Json::Value ValueArgument(const Json::Value& value);
Json::Value TextArgument(const std::string& text);

// IVlScriptCall::CallFunction in the script context of `ref`, `this` being its global.
HRESULT CallScriptFunction(const RemoteRef& ref, LPCWSTR function, ULONG count, const VARIANT* args, VARIANT* result);

}  // namespace vl_mshtml

namespace vl_mshtml {
// Calls `function` on the object and hands out its result as interface `iid` (null when
// the result is null or undefined; E_NOINTERFACE when it is something else).
HRESULT CallForObject(const RemoteRef& ref, const char* function, const Json::Value& args, REFIID iid, void** out);
}  // namespace vl_mshtml
