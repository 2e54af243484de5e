// Elements: one proxy per reference handed out (identity compares nodes); what an
// element answers besides IHTMLElement depends on its kind.
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/base/wide.h"
#include "platform/com/safearray.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/lib/event_listeners.h"
#include "platform/mshtml/lib/proxies.h"
#include "platform/mshtml/lib/proxy_base.h"
#include "platform/mshtml/property_read_script.h"

namespace vl_mshtml {

namespace {

enum class ElementKind { kPlain, kFrame, kScript, kInput, kTable, kRow, kImage, kAnchor };

ElementKind KindOfClass(const std::string& className) {
  if (className == "HTMLIFrameElement" || className == "HTMLFrameElement") return ElementKind::kFrame;
  if (className == "HTMLScriptElement") return ElementKind::kScript;
  if (className == "HTMLInputElement") return ElementKind::kInput;
  if (className == "HTMLTableElement") return ElementKind::kTable;
  if (className == "HTMLTableRowElement") return ElementKind::kRow;
  if (className == "HTMLImageElement") return ElementKind::kImage;
  if (className == "HTMLAnchorElement") return ElementKind::kAnchor;
  return ElementKind::kPlain;
}

Json::Value OneArgument(const Json::Value& argument) {
  Json::Value args(Json::arrayValue);
  args.append(argument);
  return args;
}

// The MIME type of the resource `url` in a frame tree of Page.getResourceTree; "" when the
// tab holds no such resource.
std::string ServedType(const Json::Value& frameTree, const std::string& url) {
  if (url.empty()) return "";
  for (const Json::Value& resource : frameTree["resources"])
    if (resource["url"].asString() == url) return resource["mimeType"].asString();
  for (const Json::Value& child : frameTree["childFrames"]) {
    std::string type = ServedType(child, url);
    if (!type.empty()) return type;
  }
  return "";
}

Json::Value NamesArgument(ULONG count, const LPCWSTR* names) {
  Json::Value list(Json::arrayValue);
  for (ULONG i = 0; i < count; ++i) list.append(WideToUtf8(names[i] ? names[i] : L""));
  return ValueArgument(list);
}

// One value read by VL_READ_ONE as a variant.
void ReadValueToVariant(const RemoteRef& ref, const Json::Value& read, VARIANT* out) {
  Json::Value one;
  one["type"] = read.isString() ? "string" : read.isBool() ? "boolean" : read.isNumeric() ? "number" : "undefined";
  one["value"] = read;
  RemoteToVariant(ref.page, ref.contextId, one, out);
}

class CElement final : public CScriptDispatch<IHTMLElement>,
                       public CDispatchImpl<IHTMLElement2>,
                       public CDispatchImpl<IEventTarget>,
                       public CDispatchImpl<IHTMLFrameBase>,
                       public CDispatchImpl<IHTMLFrameBase2>,
                       public CDispatchImpl<IHTMLScriptElement>,
                       public CDispatchImpl<IHTMLInputTextElement>,
                       public CDispatchImpl<IHTMLTable>,
                       public CDispatchImpl<IHTMLTableRow>,
                       public CDispatchImpl<IHTMLImgElement>,
                       public CDispatchImpl<IHTMLAnchorElement>,
                       public IObjectIdentity,
                       public IVlScriptCall,
                       public IVlElementProperties,
                       public IVlElementsProperties,
                       public IVlProxy,
                       public CProxy {
  VL_PROXY_REFCOUNT()

 public:
  CElement(RemoteRef ref, ElementKind kind) : ref_(std::move(ref)), kind_(kind) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_OF(IHTMLElement))
      return Hand<IHTMLElement>(this, ppv);
    if (iid == IID_OF(IHTMLElement2)) return Hand<IHTMLElement2>(this, ppv);
    if (iid == IID_OF(IEventTarget) && InStandardsMode()) return Hand<IEventTarget>(this, ppv);
    if (iid == IID_OF(IObjectIdentity)) return Hand<IObjectIdentity>(this, ppv);
    if (iid == IID_OF(IVlElementProperties)) return Hand<IVlElementProperties>(this, ppv);
    if (iid == IID_OF(IVlScriptCall)) return Hand<IVlScriptCall>(this, ppv);
    if (iid == IID_OF(IVlElementsProperties)) return Hand<IVlElementsProperties>(this, ppv);
    if (iid == IID_OF(IVlProxy)) return Hand<IVlProxy>(this, ppv);
    if (kind_ == ElementKind::kFrame && iid == IID_OF(IHTMLFrameBase)) return Hand<IHTMLFrameBase>(this, ppv);
    if (kind_ == ElementKind::kFrame && iid == IID_OF(IHTMLFrameBase2)) return Hand<IHTMLFrameBase2>(this, ppv);
    if (kind_ == ElementKind::kScript && iid == IID_OF(IHTMLScriptElement)) return Hand<IHTMLScriptElement>(this, ppv);
    if (kind_ == ElementKind::kTable && iid == IID_OF(IHTMLTable)) return Hand<IHTMLTable>(this, ppv);
    if (kind_ == ElementKind::kRow && iid == IID_OF(IHTMLTableRow)) return Hand<IHTMLTableRow>(this, ppv);
    if (kind_ == ElementKind::kImage && iid == IID_OF(IHTMLImgElement)) return Hand<IHTMLImgElement>(this, ppv);
    if (kind_ == ElementKind::kAnchor && iid == IID_OF(IHTMLAnchorElement)) return Hand<IHTMLAnchorElement>(this, ppv);
    if (kind_ == ElementKind::kInput && iid == IID_OF(IHTMLInputTextElement) && IsTextInput()) {
      return Hand<IHTMLInputTextElement>(this, ppv);
    }
    return E_NOINTERFACE;
  }

  ProxyKind Kind() const override { return ProxyKind::kElement; }
  std::string IdentityKey() override { return ref_.objectId; }
  HRESULT Resolve(RemoteRef* ref) override {
    *ref = ref_;
    return S_OK;
  }

  // IHTMLElement
  STDMETHODIMP get_tagName(BSTR* tag) override { return GetStringProperty(ref_, "tagName", tag); }
  STDMETHODIMP get_id(BSTR* id) override { return GetStringProperty(ref_, "id", id); }
  STDMETHODIMP get_className(BSTR* name) override { return GetStringProperty(ref_, "className", name); }
  STDMETHODIMP get_innerText(BSTR* text) override { return GetStringProperty(ref_, "innerText", text); }
  STDMETHODIMP get_innerHTML(BSTR* html) override { return GetStringProperty(ref_, "innerHTML", html); }
  STDMETHODIMP get_outerHTML(BSTR* html) override { return GetStringProperty(ref_, "outerHTML", html); }
  STDMETHODIMP getAttribute(BSTR name, LONG, VARIANT* value) override {
    if (!value) return E_POINTER;
    VariantInit(value);
    Json::Value remote;
    HRESULT hr = CallFunctionOn(ref_, "function(n){return this.getAttribute(n)}",
                                OneArgument(TextArgument(WideToUtf8(name ? name : L""))), &remote);
    return FAILED(hr) ? hr : RemoteToVariant(ref_.page, ref_.contextId, remote, value);
  }
  STDMETHODIMP setAttribute(BSTR name, VARIANT value, LONG) override {
    Json::Value args(Json::arrayValue), argument, remote;
    args.append(TextArgument(WideToUtf8(name ? name : L"")));
    HRESULT hr = VariantToArgument(value, ref_, &argument);
    if (FAILED(hr)) return hr;
    args.append(argument);
    return CallFunctionOn(ref_, "function(n,v){this.setAttribute(n,v)}", args, &remote);
  }
  STDMETHODIMP get_parentElement(IHTMLElement** parent) override {
    return CallForObject(ref_, "function(){return this.parentElement}", Json::Value(), IID_OF(IHTMLElement),
                         reinterpret_cast<void**>(parent));
  }
  STDMETHODIMP get_children(IDispatch** children) override {
    return CallForObject(ref_, "function(){return this.children}", Json::Value(), IID_IDispatch,
                         reinterpret_cast<void**>(children));
  }
  STDMETHODIMP get_document(IDispatch** document) override {
    return CallForObject(ref_, "function(){return this.ownerDocument}", Json::Value(), IID_IDispatch,
                         reinterpret_cast<void**>(document));
  }
  STDMETHODIMP click() override {
    Json::Value remote;
    return CallFunctionOn(ref_, "function(){this.click()}", Json::Value(), &remote);
  }

  // IHTMLElement2: rectangles in whole pixels.
  STDMETHODIMP getBoundingClientRect(IHTMLRect** rect) override {
    if (!rect) return E_POINTER;
    *rect = nullptr;
    Json::Value remote;
    HRESULT hr =
        CallFunctionOn(ref_, "function(){const r=this.getBoundingClientRect();return [r.left,r.top,r.right,r.bottom]}",
                       Json::Value(), &remote, true);
    if (FAILED(hr)) return hr;
    const Json::Value& v = remote["value"];
    if (!v.isArray() || v.size() != 4) return E_FAIL;
    RECT r{LONG(std::lround(v[0].asDouble())), LONG(std::lround(v[1].asDouble())), LONG(std::lround(v[2].asDouble())),
           LONG(std::lround(v[3].asDouble()))};
    return MakeRect(r, rect);
  }
  STDMETHODIMP get_currentStyle(IHTMLCurrentStyle** style) override { return MakeCurrentStyle(ref_, style); }
  STDMETHODIMP attachEvent(BSTR event, IDispatch* handler, VARIANT_BOOL* result) override {
    if (!result) return E_POINTER;
    *result = VARIANT_FALSE;
    std::string type;
    if (!handler || !HandlerType(event, &type)) return S_OK;
    HRESULT hr =
        AddPageListener(ref_, static_cast<IHTMLElement*>(this), type, false, handler, ListenerCall::kAttachedHandler);
    if (FAILED(hr)) return hr;
    *result = VARIANT_TRUE;
    return S_OK;
  }
  STDMETHODIMP detachEvent(BSTR event, IDispatch* handler) override {
    std::string type;
    if (!handler || !HandlerType(event, &type)) return S_OK;
    HRESULT hr = RemovePageListener(static_cast<IHTMLElement*>(this), type, false, handler);
    return FAILED(hr) ? hr : S_OK;
  }

  // IEventTarget
  STDMETHODIMP addEventListener(BSTR type, IDispatch* listener, VARIANT_BOOL useCapture) override {
    if (!type || !*type || !listener) return E_INVALIDARG;
    return AddPageListener(ref_, static_cast<IHTMLElement*>(this), WideToUtf8(type), useCapture != VARIANT_FALSE,
                           listener, ListenerCall::kDomListener);
  }
  STDMETHODIMP removeEventListener(BSTR type, IDispatch* listener, VARIANT_BOOL useCapture) override {
    if (!type || !*type || !listener) return E_INVALIDARG;
    HRESULT hr =
        RemovePageListener(static_cast<IHTMLElement*>(this), WideToUtf8(type), useCapture != VARIANT_FALSE, listener);
    return FAILED(hr) ? hr : S_OK;
  }

  // IHTMLFrameBase, IHTMLFrameBase2
  STDMETHODIMP get_src(BSTR* src) override { return GetStringProperty(ref_, "src", src); }
  STDMETHODIMP get_name(BSTR* name) override { return GetStringProperty(ref_, "name", name); }
  STDMETHODIMP get_contentWindow(IHTMLWindow2** window) override {
    if (!window) return E_POINTER;
    *window = nullptr;
    if (!ref_.page->ContextAlive(ref_.contextId)) return RPC_E_DISCONNECTED;
    Json::Value params, result;
    params["objectId"] = ref_.objectId;
    HRESULT hr = ref_.page->Call("DOM.describeNode", params, &result);
    if (FAILED(hr)) return hr;
    const std::string frameId = result["node"]["frameId"].asString();
    if (frameId.empty()) return S_OK;
    int context = 0;
    std::string origin;
    if (FAILED(hr = ref_.page->FrameWorld(ref_.page->FrameOfContext(ref_.contextId), &context, &origin))) return hr;
    return MakeWindow(ref_.page, frameId, origin, window);
  }

  // IHTMLScriptElement: a script is as ready as its document.
  STDMETHODIMP get_readyState(BSTR* state) override {
    if (!state) return E_POINTER;
    Json::Value remote;
    HRESULT hr = CallFunctionOn(ref_, "function(){return this.ownerDocument.readyState}", Json::Value(), &remote);
    if (FAILED(hr)) return hr;
    *state = SysAllocString(remote["value"].asString() == "complete" ? L"complete" : L"loading");
    return S_OK;
  }

  // IHTMLInputTextElement
  STDMETHODIMP get_value(BSTR* value) override { return GetStringProperty(ref_, "value", value); }
  STDMETHODIMP put_value(BSTR value) override {
    Json::Value remote;
    return CallFunctionOn(ref_, "function(v){this.value=v}", OneArgument(TextArgument(WideToUtf8(value ? value : L""))),
                          &remote);
  }

  // IHTMLTable, IHTMLTableRow
  STDMETHODIMP get_rows(IHTMLElementCollection** rows) override {
    return CallForObject(ref_, "function(){return this.rows}", Json::Value(), IID_OF(IHTMLElementCollection),
                         reinterpret_cast<void**>(rows));
  }
  STDMETHODIMP get_cells(IHTMLElementCollection** cells) override {
    return CallForObject(ref_, "function(){return this.cells}", Json::Value(), IID_OF(IHTMLElementCollection),
                         reinterpret_cast<void**>(cells));
  }

  // IHTMLAnchorElement
  STDMETHODIMP get_target(BSTR* target) override { return GetStringProperty(ref_, "target", target); }
  // IHTMLImgElement (get_src is IHTMLFrameBase's: the property of the same name)
  STDMETHODIMP get_href(BSTR* href) override { return GetStringProperty(ref_, "src", href); }
  STDMETHODIMP get_nameProp(BSTR* name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    Json::Value remote;
    HRESULT hr = CallFunctionOn(ref_,
                                "function(){try{const p=new URL(this.src).pathname;"
                                "return decodeURIComponent(p.substring(p.lastIndexOf('/')+1))}catch(e){return ''}}",
                                Json::Value(), &remote);
    if (SUCCEEDED(hr)) *name = SysAllocString(Utf8ToWide(remote["value"].asString()).c_str());
    return hr;
  }
  // The type the image's response carried, from the tab's resources.
  STDMETHODIMP get_mimeType(BSTR* type) override {
    if (!type) return E_POINTER;
    *type = nullptr;
    Json::Value remote, tree;
    HRESULT hr = CallFunctionOn(ref_, "function(){return this.currentSrc||this.src}", Json::Value(), &remote);
    if (FAILED(hr) || FAILED(hr = ref_.page->Call("Page.getResourceTree", Json::Value(), &tree))) return hr;
    *type = SysAllocString(Utf8ToWide(ServedType(tree["frameTree"], remote["value"].asString())).c_str());
    return S_OK;
  }

  // IVlScriptCall: in the script context the element was reached from.
  STDMETHODIMP CallFunction(LPCWSTR function, ULONG count, const VARIANT* args, VARIANT* result) override {
    return CallScriptFunction(ref_, function, count, args, result);
  }

  // IVlElementProperties: one call for all names.
  STDMETHODIMP ReadProperties(ULONG count, const LPCWSTR* names, VARIANT* values) override {
    if (count == 0) return S_OK;
    if (!names || !values) return E_POINTER;
    Json::Value args(Json::arrayValue), remote;
    args.append(NamesArgument(count, names));
    HRESULT hr =
        CallFunctionOn(ref_, "function(names){" VL_READ_ONE "return names.map(n=>read(this,n))}", args, &remote, true);
    if (FAILED(hr)) return hr;
    const Json::Value& read = remote["value"];
    if (!read.isArray() || read.size() != count) return E_FAIL;
    for (ULONG i = 0; i < count; ++i) ReadValueToVariant(ref_, read[i], &values[i]);
    return S_OK;
  }

  // IVlElementsProperties: one call for all names of all elements.
  STDMETHODIMP ReadPropertiesOf(ULONG elementCount, IUnknown* const* elements, ULONG count, const LPCWSTR* names,
                                VARIANT* values) override {
    if (elementCount == 0 || count == 0) return S_OK;
    if (!elements || !names || !values) return E_POINTER;
    Json::Value args(Json::arrayValue), remote;
    args.append(NamesArgument(count, names));
    for (ULONG i = 0; i < elementCount; ++i) {
      CProxy* proxy = ProxyOf(elements[i]);
      RemoteRef ref;
      if (!proxy || proxy->Kind() != ProxyKind::kElement || FAILED(proxy->Resolve(&ref)) || ref.page != ref_.page ||
          ref.contextId != ref_.contextId)
        return E_INVALIDARG;
      Json::Value argument;
      argument["objectId"] = ref.objectId;
      args.append(argument);
    }
    HRESULT hr = CallFunctionOn(
        ref_, "function(names,...els){" VL_READ_ONE "const rs=names.map(reader);return els.map(el=>rs.map(r=>r(el)))}",
        args, &remote, true);
    if (FAILED(hr)) return hr;
    const Json::Value& rows = remote["value"];
    if (!rows.isArray() || rows.size() != elementCount) return E_FAIL;
    for (ULONG e = 0; e < elementCount; ++e) {
      const Json::Value& row = rows[e];
      if (!row.isArray() || row.size() != count) return E_FAIL;
      for (ULONG i = 0; i < count; ++i) ReadValueToVariant(ref_, row[i], &values[e * count + i]);
    }
    return S_OK;
  }

  STDMETHODIMP IsEqualObject(IUnknown* other) override { return ProxiesEqual(this, other); }

 protected:
  CProxy* ScriptOwner() override { return this; }

 private:
  bool IsTextInput() {
    CComBSTR type;
    return SUCCEEDED(GetStringProperty(ref_, "type", &type)) && type && std::wstring(type) == L"text";
  }
  // The standard event model belongs to standards-mode pages; a quirks-mode page stands
  // for the older modes, which had only attachEvent.
  bool InStandardsMode() {
    Json::Value remote;
    return SUCCEEDED(CallFunctionOn(ref_, "function(){return this.ownerDocument.compatMode}", Json::Value(), &remote,
                                    true)) &&
           remote["value"].asString() == "CSS1Compat";
  }
  // "onchange" -> "change"; false for a name without the prefix.
  static bool HandlerType(BSTR event, std::string* type) {
    std::string name = event ? WideToUtf8(event) : "";
    if (name.size() <= 2 || (name[0] != 'o' && name[0] != 'O') || (name[1] != 'n' && name[1] != 'N')) return false;
    *type = name.substr(2);
    for (char& c : *type) c = char(std::tolower(static_cast<unsigned char>(c)));
    return true;
  }

  RemoteRef ref_;
  ElementKind kind_;
};

class CCollection final : public CScriptDispatch<IHTMLElementCollection>,
                          public IVlCollectionItems,
                          public IVlProxy,
                          public CProxy {
  VL_PROXY_REFCOUNT()

 public:
  explicit CCollection(RemoteRef ref) : ref_(std::move(ref)) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_OF(IHTMLElementCollection)) {
      return Hand<IHTMLElementCollection>(this, ppv);
    }
    if (iid == IID_OF(IVlCollectionItems)) return Hand<IVlCollectionItems>(this, ppv);
    if (iid == IID_OF(IVlProxy)) return Hand<IVlProxy>(this, ppv);
    return E_NOINTERFACE;
  }
  ProxyKind Kind() const override { return ProxyKind::kCollection; }
  std::string IdentityKey() override { return ref_.objectId; }
  HRESULT Resolve(RemoteRef* ref) override {
    *ref = ref_;
    return S_OK;
  }

  STDMETHODIMP get_length(LONG* length) override { return GetLongProperty(ref_, "length", length); }
  // By ordinal, or by id or name (the index-th of several, the first without one).
  STDMETHODIMP item(VARIANT name, VARIANT index, IDispatch** element) override {
    if (!element) return E_POINTER;
    *element = nullptr;
    Json::Value args(Json::arrayValue), first, second;
    HRESULT hr = VariantToArgument(name, ref_, &first);
    if (FAILED(hr) || FAILED(hr = VariantToArgument(index, ref_, &second))) return hr;
    args.append(first);
    args.append(second);
    return CallForObject(ref_,
                         "function(k,i){if(typeof k==='number')return this[k]||null;"
                         "if(typeof k!=='string')return null;"
                         "const m=Array.from(this).filter(e=>e.id===k||e.getAttribute('name')===k);"
                         "return m[typeof i==='number'?i:0]||null}",
                         args, IID_IDispatch, reinterpret_cast<void**>(element));
  }

  // IVlCollectionItems: the items copied into an array, whose entries are read in one go.
  STDMETHODIMP ReadItems(VARIANT* items) override {
    if (!items) return E_POINTER;
    VariantInit(items);
    Json::Value array, params, properties;
    HRESULT hr = CallFunctionOn(ref_, "function(){return Array.from(this)}", Json::Value(), &array);
    if (FAILED(hr)) return hr;
    params["objectId"] = array["objectId"];
    params["ownProperties"] = true;
    if (FAILED(hr = ref_.page->Call("Runtime.getProperties", params, &properties))) return hr;
    std::vector<CComPtr<IDispatch>> read;
    for (const Json::Value& property : properties["result"]) {
      const std::string name = property["name"].asString();
      if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
      size_t at = std::stoul(name);
      CComVariant value;
      if (FAILED(hr = RemoteToVariant(ref_.page, ref_.contextId, property["value"], &value))) return hr;
      if (value.vt != VT_DISPATCH || !value.pdispVal) return E_FAIL;
      if (read.size() <= at) read.resize(at + 1);
      read[at] = value.pdispVal;
    }
    SAFEARRAY* out = SafeArrayCreateVector(VT_DISPATCH, 0, ULONG(read.size()));
    if (!out) return E_OUTOFMEMORY;
    for (LONG i = 0; i < LONG(read.size()); ++i) {
      if (!read[i]) {
        SafeArrayDestroy(out);
        return E_FAIL;
      }
      SafeArrayPutElement(out, &i, read[i].p);
    }
    items->vt = VT_ARRAY | VT_DISPATCH;
    items->parray = out;
    return S_OK;
  }

 protected:
  CProxy* ScriptOwner() override { return this; }

 private:
  RemoteRef ref_;
};

class CRect final : public CSimpleObject<IHTMLRect, CDispatchImpl<IHTMLRect>> {
 public:
  explicit CRect(const RECT& rect) : rect_(rect) {}
  STDMETHODIMP get_left(LONG* v) override { return Out(rect_.left, v); }
  STDMETHODIMP get_top(LONG* v) override { return Out(rect_.top, v); }
  STDMETHODIMP get_right(LONG* v) override { return Out(rect_.right, v); }
  STDMETHODIMP get_bottom(LONG* v) override { return Out(rect_.bottom, v); }

 private:
  static HRESULT Out(LONG value, LONG* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
  RECT rect_;
};

// Computed values of an element, read when asked.
class CCurrentStyle final : public CSimpleObject<IHTMLCurrentStyle, CDispatchImpl<IHTMLCurrentStyle>> {
 public:
  explicit CCurrentStyle(RemoteRef ref) : ref_(std::move(ref)) {}
  STDMETHODIMP get_paddingLeft(VARIANT* v) override { return Text("paddingLeft", v); }
  STDMETHODIMP get_paddingTop(VARIANT* v) override { return Text("paddingTop", v); }
  STDMETHODIMP get_borderLeftWidth(VARIANT* v) override { return Text("borderLeftWidth", v); }
  STDMETHODIMP get_borderTopWidth(VARIANT* v) override { return Text("borderTopWidth", v); }
  // The four widths as one value when they agree, else all four.
  STDMETHODIMP get_borderWidth(BSTR* v) override {
    if (!v) return E_POINTER;
    Json::Value remote;
    HRESULT hr = CallFunctionOn(ref_,
                                "function(){const s=getComputedStyle(this);const w=[s.borderTopWidth,"
                                "s.borderRightWidth,s.borderBottomWidth,s.borderLeftWidth];"
                                "return w.every(x=>x===w[0])?w[0]:w.join(' ')}",
                                Json::Value(), &remote);
    if (SUCCEEDED(hr)) *v = SysAllocString(Utf8ToWide(remote["value"].asString()).c_str());
    return hr;
  }

 private:
  HRESULT Text(const char* property, VARIANT* v) {
    if (!v) return E_POINTER;
    VariantInit(v);
    Json::Value remote;
    HRESULT hr = CallFunctionOn(ref_, "function(p){return getComputedStyle(this)[p]}",
                                OneArgument(TextArgument(property)), &remote);
    if (FAILED(hr)) return hr;
    v->vt = VT_BSTR;
    v->bstrVal = SysAllocString(Utf8ToWide(remote["value"].asString()).c_str());
    return S_OK;
  }
  RemoteRef ref_;
};

}  // namespace

HRESULT MakeElement(const RemoteRef& ref, const std::string& className, IHTMLElement** out) {
  if (!out) return E_POINTER;
  *out = new CElement(ref, KindOfClass(className));
  return S_OK;
}

HRESULT MakeCollection(const RemoteRef& ref, IHTMLElementCollection** out) {
  if (!out) return E_POINTER;
  *out = new CCollection(ref);
  return S_OK;
}

HRESULT MakeRect(const RECT& rect, IHTMLRect** out) {
  if (!out) return E_POINTER;
  *out = new CRect(rect);
  return S_OK;
}

HRESULT MakeCurrentStyle(const RemoteRef& element, IHTMLCurrentStyle** out) {
  if (!out) return E_POINTER;
  *out = new CCurrentStyle(element);
  return S_OK;
}

}  // namespace vl_mshtml
