#pragma once
// The document, window and element interfaces of the Internet Explorer stand-in. Every
// object also answers names outside these tables as the page's script properties.
#include "platform/com/dispimpl.h"
#include "platform/mshtml/mshtml_errors.h"

struct IHTMLElement;
struct IHTMLElementCollection;
struct IHTMLFramesCollection2;
struct IHTMLWindow2;

struct IHTMLDocument2 : IDispatch {
  STDMETHOD(get_readyState)(BSTR* state) = 0;
  STDMETHOD(get_URL)(BSTR* url) = 0;
  STDMETHOD(get_title)(BSTR* title) = 0;
  STDMETHOD(get_parentWindow)(IHTMLWindow2** window) = 0;
  STDMETHOD(get_frames)(IHTMLFramesCollection2** frames) = 0;
  STDMETHOD(get_body)(IHTMLElement** body) = 0;
  STDMETHOD(get_all)(IHTMLElementCollection** all) = 0;
  STDMETHOD(get_scripts)(IHTMLElementCollection** scripts) = 0;
  STDMETHOD(elementFromPoint)(LONG x, LONG y, IHTMLElement** element) = 0;
};
VL_DEFINE_IID(IHTMLDocument2, "{6F21F8F4-6AD3-46A5-8827-0216612E692E}")

struct IHTMLDocument3 : IDispatch {
  STDMETHOD(getElementsByTagName)(BSTR tag, IHTMLElementCollection** elements) = 0;
  STDMETHOD(getElementById)(BSTR id, IHTMLElement** element) = 0;
  STDMETHOD(get_documentElement)(IHTMLElement** root) = 0;
};
VL_DEFINE_IID(IHTMLDocument3, "{11B761C6-0E06-440F-BB42-F28981351452}")

struct IHTMLWindow2 : IDispatch {
  STDMETHOD(get_document)(IHTMLDocument2** document) = 0;
  STDMETHOD(get_parent)(IHTMLWindow2** parent) = 0;
  STDMETHOD(get_top)(IHTMLWindow2** top) = 0;
  STDMETHOD(get_frames)(IHTMLFramesCollection2** frames) = 0;
  STDMETHOD(execScript)(BSTR code, BSTR language, VARIANT* result) = 0;
};
VL_DEFINE_IID(IHTMLWindow2, "{7D891CAB-C75A-4A18-8DDB-429E4BA785A1}")

struct IHTMLWindow7 : IDispatch {
  STDMETHOD(get_pageXOffset)(LONG* x) = 0;
  STDMETHOD(get_pageYOffset)(LONG* y) = 0;
};
VL_DEFINE_IID(IHTMLWindow7, "{D96CEB00-B312-4387-A42E-0325F7F82390}")

struct IHTMLFramesCollection2 : IDispatch {
  STDMETHOD(item)(VARIANT* index, VARIANT* window) = 0;
  STDMETHOD(get_length)(LONG* length) = 0;
};
VL_DEFINE_IID(IHTMLFramesCollection2, "{1A7804AD-CF06-4AC5-AE40-D654D0FE3DA0}")

struct IHTMLElement : IDispatch {
  STDMETHOD(get_tagName)(BSTR* tag) = 0;
  STDMETHOD(get_id)(BSTR* id) = 0;
  STDMETHOD(get_className)(BSTR* name) = 0;
  STDMETHOD(get_innerText)(BSTR* text) = 0;
  STDMETHOD(get_innerHTML)(BSTR* html) = 0;
  STDMETHOD(get_outerHTML)(BSTR* html) = 0;
  STDMETHOD(getAttribute)(BSTR name, LONG flags, VARIANT* value) = 0;
  STDMETHOD(setAttribute)(BSTR name, VARIANT value, LONG flags) = 0;
  STDMETHOD(get_parentElement)(IHTMLElement** parent) = 0;
  STDMETHOD(get_children)(IDispatch** children) = 0;
  STDMETHOD(get_document)(IDispatch** document) = 0;
  STDMETHOD(click)() = 0;
};
VL_DEFINE_IID(IHTMLElement, "{DF8DD3A1-7786-4622-9047-6F50A923F74D}")

struct IHTMLRect : IDispatch {
  STDMETHOD(get_left)(LONG* v) = 0;
  STDMETHOD(get_top)(LONG* v) = 0;
  STDMETHOD(get_right)(LONG* v) = 0;
  STDMETHOD(get_bottom)(LONG* v) = 0;
};
VL_DEFINE_IID(IHTMLRect, "{D60E2E4C-D6C5-446B-AC63-A5547B11F1BE}")

// Computed values, lengths in px.
struct IHTMLCurrentStyle : IDispatch {
  STDMETHOD(get_paddingLeft)(VARIANT* v) = 0;
  STDMETHOD(get_paddingTop)(VARIANT* v) = 0;
  STDMETHOD(get_borderWidth)(BSTR* v) = 0;
  STDMETHOD(get_borderLeftWidth)(VARIANT* v) = 0;
  STDMETHOD(get_borderTopWidth)(VARIANT* v) = 0;
};
VL_DEFINE_IID(IHTMLCurrentStyle, "{7EA77A5D-DF75-45F5-A974-C71E2F28E032}")

struct IHTMLElement2 : IDispatch {
  STDMETHOD(getBoundingClientRect)(IHTMLRect** rect) = 0;
  STDMETHOD(get_currentStyle)(IHTMLCurrentStyle** style) = 0;
  // The older event model: `handler`'s Invoke (DISPID 0) gets the event object
  // (IHTMLEventObj) as its one argument, on the thread that attached it. `event` carries
  // its "on" prefix ("onchange"); *result is VARIANT_TRUE once attached.
  STDMETHOD(attachEvent)(BSTR event, IDispatch* handler, VARIANT_BOOL* result) = 0;
  STDMETHOD(detachEvent)(BSTR event, IDispatch* handler) = 0;
};
VL_DEFINE_IID(IHTMLElement2, "{94723D4F-1A9B-4CB7-96AB-32A48C1536A0}")

// The standard event model, answered by the elements of a standards-mode page only (a
// quirks-mode page stands for the older modes). A listener is called on the thread that
// added it: IDispatchEx::InvokeEx (DISPID 0) with the target as `this` in the first slot
// of the arguments and the event object (IDOMEvent) in the second, else Invoke with the
// event object alone. Only events the browser itself raised (a user's, not a script's)
// reach the listeners.
struct IEventTarget : IDispatch {
  STDMETHOD(addEventListener)(BSTR type, IDispatch* listener, VARIANT_BOOL useCapture) = 0;
  STDMETHOD(removeEventListener)(BSTR type, IDispatch* listener, VARIANT_BOOL useCapture) = 0;
};
VL_DEFINE_IID(IEventTarget, "{3E8C54A0-7B19-4D26-A1F3-9C0B6E2D8F47}")

// An event as it was when it was dispatched: its targets and phase stay as they were
// while the listener runs, after the page has gone on.
struct IHTMLEventObj : IDispatch {
  STDMETHOD(get_srcElement)(IHTMLElement** element) = 0;
  STDMETHOD(get_type)(BSTR* type) = 0;
};
VL_DEFINE_IID(IHTMLEventObj, "{B1D27F3C-4A85-4E60-9C2B-7F15E8A3D064}")

struct IDOMEvent : IDispatch {
  STDMETHOD(get_bubbles)(VARIANT_BOOL* bubbles) = 0;
  STDMETHOD(get_currentTarget)(IEventTarget** target) = 0;
  STDMETHOD(get_eventPhase)(USHORT* phase) = 0;
  STDMETHOD(get_target)(IEventTarget** target) = 0;
  STDMETHOD(get_type)(BSTR* type) = 0;
  STDMETHOD(get_isTrusted)(VARIANT_BOOL* trusted) = 0;
};
VL_DEFINE_IID(IDOMEvent, "{6A0F3E91-2C47-4B58-8D1E-05B9C7A4F2D3}")

struct IHTMLElementCollection : IDispatch {
  STDMETHOD(get_length)(LONG* length) = 0;
  STDMETHOD(item)(VARIANT name, VARIANT index, IDispatch** element) = 0;
};
VL_DEFINE_IID(IHTMLElementCollection, "{7E57B940-9C3E-48BD-91DC-438A0C619FC8}")

// Any <iframe> or <frame> element.
struct IHTMLFrameBase : IDispatch {
  STDMETHOD(get_src)(BSTR* src) = 0;
  STDMETHOD(get_name)(BSTR* name) = 0;
};
VL_DEFINE_IID(IHTMLFrameBase, "{9EA00FE8-7D3F-4C1F-9E9F-96DFF6FD27BE}")

struct IHTMLFrameBase2 : IDispatch {
  STDMETHOD(get_contentWindow)(IHTMLWindow2** window) = 0;
};
VL_DEFINE_IID(IHTMLFrameBase2, "{8F5910A6-F851-4182-AB05-FC8BBC96A527}")

struct IHTMLScriptElement : IDispatch {
  STDMETHOD(get_readyState)(BSTR* state) = 0;
};
VL_DEFINE_IID(IHTMLScriptElement, "{24C1DBD1-91A6-4A94-A1D2-9BF849AE01F5}")

// <input type="text"> only.
struct IHTMLInputTextElement : IDispatch {
  STDMETHOD(get_value)(BSTR* value) = 0;
  STDMETHOD(put_value)(BSTR value) = 0;
};
VL_DEFINE_IID(IHTMLInputTextElement, "{F02B8241-05C3-4093-A361-E47BB63589E7}")

// Ours: several properties of an element in one read of the page. A name is a script
// property, a path of them ("style.color", "rows.length") or "@" and a markup attribute
// ("@alt"). Texts, numbers and booleans come as they are, anything else as VT_EMPTY;
// `values` has `count` slots the caller clears.
struct IVlElementProperties : IUnknown {
  STDMETHOD(ReadProperties)(ULONG count, const LPCWSTR* names, VARIANT* values) = 0;
};
VL_DEFINE_IID(IVlElementProperties, "{A3D5F1C8-2B47-4E96-8C1D-7F0E9B4A6D23}")

// Ours: the same properties of several elements in one read of the page, names as
// IVlElementProperties reads them. `values` has `elementCount` rows of `count` slots (row i
// for elements[i]) the caller clears. Every element must live in the same script context as
// the one asked; E_INVALIDARG otherwise.
struct IVlElementsProperties : IUnknown {
  STDMETHOD(ReadPropertiesOf)
  (ULONG elementCount, IUnknown* const* elements, ULONG count, const LPCWSTR* names, VARIANT* values) = 0;
};
VL_DEFINE_IID(IVlElementsProperties, "{6E2B9D41-7C35-4A8F-B1E6-3D94F0A25C17}")

// Ours: a function of our own code run in one call of the page, `this` being the window of
// the object's script context (a document's own; an element's, the one it was reached
// from). `function` is an expression whose value is the function (never text from outside:
// that goes in `args`); `args` are `count` call arguments, first first, taken as
// IDispatch::Invoke takes them; `result` gets what the function returns, page objects as
// proxies (VT_EMPTY when the expression is no function). A script error is
// DISP_E_EXCEPTION with the error's text in the thread's error information.
struct IVlScriptCall : IUnknown {
  STDMETHOD(CallFunction)(LPCWSTR function, ULONG count, const VARIANT* args, VARIANT* result) = 0;
};
VL_DEFINE_IID(IVlScriptCall, "{5D2F8A71-0B9C-4E36-A4D8-6C1E3F70B295}")

// Ours: every item of a collection in one read of the page, in order, each as item()
// hands it out: VT_ARRAY | VT_DISPATCH.
struct IVlCollectionItems : IUnknown {
  STDMETHOD(ReadItems)(VARIANT* items) = 0;
};
VL_DEFINE_IID(IVlCollectionItems, "{C4A81E5F-2D69-4B07-9E3A-85F1D6B04E92}")

// <img>: its absolute source, the last segment of its path, the type it was served with
// (empty until it has loaded).
struct IHTMLImgElement : IDispatch {
  STDMETHOD(get_src)(BSTR* src) = 0;
  STDMETHOD(get_href)(BSTR* href) = 0;
  STDMETHOD(get_nameProp)(BSTR* name) = 0;
  STDMETHOD(get_mimeType)(BSTR* type) = 0;
};
VL_DEFINE_IID(IHTMLImgElement, "{5B8E3C2A-9F41-4D67-A0C3-1E7B2D9F6A48}")

VL_BEGIN_DISP_MAP(IHTMLImgElement)
VL_DISP_PROPGET(L"src", 1004, &IHTMLImgElement::get_src)
VL_DISP_PROPGET(L"href", 1008, &IHTMLImgElement::get_href)
VL_DISP_PROPGET(L"nameProp", 1013, &IHTMLImgElement::get_nameProp)
VL_DISP_PROPGET(L"mimeType", 1012, &IHTMLImgElement::get_mimeType)
VL_END_DISP_MAP()

// <a>: the window its link opens in ("_blank" ...; empty for the link's own).
struct IHTMLAnchorElement : IDispatch {
  STDMETHOD(get_target)(BSTR* target) = 0;
};
VL_DEFINE_IID(IHTMLAnchorElement, "{3050F1DA-98B5-11CF-BB82-00AA00BDCE0B}")

VL_BEGIN_DISP_MAP(IHTMLAnchorElement)
VL_DISP_PROPGET(L"target", 1003, &IHTMLAnchorElement::get_target)
VL_END_DISP_MAP()

// <table> and <tr>: their rows and cells.
struct IHTMLTable : IDispatch {
  STDMETHOD(get_rows)(IHTMLElementCollection** rows) = 0;
};
VL_DEFINE_IID(IHTMLTable, "{3B1F4A6E-8C2D-4E59-A0B7-6D3C1E9F2A84}")

struct IHTMLTableRow : IDispatch {
  STDMETHOD(get_cells)(IHTMLElementCollection** cells) = 0;
};
VL_DEFINE_IID(IHTMLTableRow, "{C47E2B19-5A3D-4F60-9E81-2B7D0C6F4A35}")

VL_BEGIN_DISP_MAP(IHTMLTable)
VL_DISP_PROPGET(L"rows", 1010, &IHTMLTable::get_rows)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLTableRow)
VL_DISP_PROPGET(L"cells", 2001, &IHTMLTableRow::get_cells)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLDocument2)
VL_DISP_PROPGET(L"readyState", 1018, &IHTMLDocument2::get_readyState)
VL_DISP_PROPGET(L"URL", 1025, &IHTMLDocument2::get_URL)
VL_DISP_PROPGET(L"title", 1012, &IHTMLDocument2::get_title)
VL_DISP_PROPGET(L"parentWindow", 1034, &IHTMLDocument2::get_parentWindow)
VL_DISP_PROPGET(L"frames", 1019, &IHTMLDocument2::get_frames)
VL_DISP_PROPGET(L"body", 1004, &IHTMLDocument2::get_body)
VL_DISP_PROPGET(L"all", 1003, &IHTMLDocument2::get_all)
VL_DISP_PROPGET(L"scripts", 1011, &IHTMLDocument2::get_scripts)
VL_DISP_METHOD(L"elementFromPoint", 1067, &IHTMLDocument2::elementFromPoint, L"x", L"y", L"elementHit")
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLDocument3)
VL_DISP_METHOD(L"getElementsByTagName", 1087, &IHTMLDocument3::getElementsByTagName, L"v", L"pelColl")
VL_DISP_METHOD(L"getElementById", 1088, &IHTMLDocument3::getElementById, L"v", L"pel")
VL_DISP_PROPGET(L"documentElement", 1075, &IHTMLDocument3::get_documentElement)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLWindow2)
VL_DISP_PROPGET(L"document", 1151, &IHTMLWindow2::get_document)
VL_DISP_PROPGET(L"parent", 12, &IHTMLWindow2::get_parent)
VL_DISP_PROPGET(L"top", 1156, &IHTMLWindow2::get_top)
VL_DISP_PROPGET(L"frames", 1100, &IHTMLWindow2::get_frames)
VL_DISP_METHOD(L"execScript", 1165, &IHTMLWindow2::execScript, L"code", L"[defaultvalue(\"JScript\")] language",
               L"pvarRet")
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLWindow7)
VL_DISP_PROPGET(L"pageXOffset", 1218, &IHTMLWindow7::get_pageXOffset)
VL_DISP_PROPGET(L"pageYOffset", 1219, &IHTMLWindow7::get_pageYOffset)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLFramesCollection2)
VL_DISP_METHOD(L"item", 0, &IHTMLFramesCollection2::item, L"[in] pvarIndex", L"pvarResult")
VL_DISP_PROPGET(L"length", 1001, &IHTMLFramesCollection2::get_length)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLElement)
VL_DISP_PROPGET(L"tagName", -2147417108, &IHTMLElement::get_tagName)
VL_DISP_PROPGET(L"id", -2147417110, &IHTMLElement::get_id)
VL_DISP_PROPGET(L"className", -2147417111, &IHTMLElement::get_className)
VL_DISP_PROPGET(L"innerText", -2147417085, &IHTMLElement::get_innerText)
VL_DISP_PROPGET(L"innerHTML", -2147417086, &IHTMLElement::get_innerHTML)
VL_DISP_PROPGET(L"outerHTML", -2147417084, &IHTMLElement::get_outerHTML)
VL_DISP_METHOD(L"getAttribute", -2147417610, &IHTMLElement::getAttribute, L"strAttributeName",
               L"[defaultvalue(0)] lFlags", L"AttributeValue")
VL_DISP_METHOD(L"setAttribute", -2147417611, &IHTMLElement::setAttribute, L"strAttributeName", L"AttributeValue",
               L"[defaultvalue(1)] lFlags")
VL_DISP_PROPGET(L"parentElement", -2147418104, &IHTMLElement::get_parentElement)
VL_DISP_PROPGET(L"children", -2147417075, &IHTMLElement::get_children)
VL_DISP_PROPGET(L"document", -2147417094, &IHTMLElement::get_document)
VL_DISP_METHOD(L"click", -2147417079, &IHTMLElement::click)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLRect)
VL_DISP_PROPGET(L"left", 1001, &IHTMLRect::get_left)
VL_DISP_PROPGET(L"top", 1002, &IHTMLRect::get_top)
VL_DISP_PROPGET(L"right", 1003, &IHTMLRect::get_right)
VL_DISP_PROPGET(L"bottom", 1004, &IHTMLRect::get_bottom)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLCurrentStyle)
VL_DISP_PROPGET(L"paddingLeft", -2147413097, &IHTMLCurrentStyle::get_paddingLeft)
VL_DISP_PROPGET(L"paddingTop", -2147413100, &IHTMLCurrentStyle::get_paddingTop)
VL_DISP_PROPGET(L"borderWidth", -2147413048, &IHTMLCurrentStyle::get_borderWidth)
VL_DISP_PROPGET(L"borderLeftWidth", -2147413049, &IHTMLCurrentStyle::get_borderLeftWidth)
VL_DISP_PROPGET(L"borderTopWidth", -2147413052, &IHTMLCurrentStyle::get_borderTopWidth)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLElement2)
VL_DISP_METHOD(L"getBoundingClientRect", -2147417093, &IHTMLElement2::getBoundingClientRect)
VL_DISP_PROPGET(L"currentStyle", -2147417105, &IHTMLElement2::get_currentStyle)
VL_DISP_METHOD(L"attachEvent", -2147417605, &IHTMLElement2::attachEvent, L"event", L"pDisp", L"pfResult")
VL_DISP_METHOD(L"detachEvent", -2147417604, &IHTMLElement2::detachEvent, L"event", L"pDisp")
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IEventTarget)
VL_DISP_METHOD(L"addEventListener", 1100, &IEventTarget::addEventListener, L"type", L"listener", L"useCapture")
VL_DISP_METHOD(L"removeEventListener", 1101, &IEventTarget::removeEventListener, L"type", L"listener", L"useCapture")
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLEventObj)
VL_DISP_PROPGET(L"srcElement", 1001, &IHTMLEventObj::get_srcElement)
VL_DISP_PROPGET(L"type", 1012, &IHTMLEventObj::get_type)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IDOMEvent)
VL_DISP_PROPGET(L"bubbles", 1200, &IDOMEvent::get_bubbles)
VL_DISP_PROPGET(L"currentTarget", 1202, &IDOMEvent::get_currentTarget)
VL_DISP_PROPGET(L"target", 1203, &IDOMEvent::get_target)
VL_DISP_PROPGET(L"type", 1205, &IDOMEvent::get_type)
VL_DISP_PROPGET(L"isTrusted", 1210, &IDOMEvent::get_isTrusted)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLElementCollection)
VL_DISP_PROPGET(L"length", 1501, &IHTMLElementCollection::get_length)
VL_DISP_METHOD(L"item", 0, &IHTMLElementCollection::item, L"[optional] name", L"[optional] index", L"pdisp")
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLFrameBase)
VL_DISP_PROPGET(L"src", -2147415112, &IHTMLFrameBase::get_src)
VL_DISP_PROPGET(L"name", -2147418112, &IHTMLFrameBase::get_name)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLFrameBase2)
VL_DISP_PROPGET(L"contentWindow", -2147414089, &IHTMLFrameBase2::get_contentWindow)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLScriptElement)
VL_DISP_PROPGET(L"readyState", -2147412996, &IHTMLScriptElement::get_readyState)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IHTMLInputTextElement)
VL_DISP_PROPGET(L"value", -2147413011, &IHTMLInputTextElement::get_value)
VL_DISP_PROPPUT(L"value", -2147413011, &IHTMLInputTextElement::put_value, L"v")
VL_END_DISP_MAP()
