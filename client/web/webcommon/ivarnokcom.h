#pragma once
// IVarnokCom: the web object proxies' interface: attribute, description, display-name and
// index texts of Internet Explorer browsers, pages and elements handed in as objects. Every
// text comes back in a new BSTR the caller frees; outs are null when a call fails.
// Varnok.so is created through its exported DllGetClassObject (CVarnokManager) or, once
// registered, by ProgID "Varnok.VarnokCom"; the dispatch table serves late binding.
#include "platform/com/dispimpl.h"

constexpr HRESULT E_VARNOK_NO_ELEMENT = HRESULT(0x800090DB);    // no object, or no element
constexpr HRESULT E_VARNOK_UNKNOWN_KIND = HRESULT(0x80009103);  // an element of no described kind

struct IVarnokCom : IDispatch {
  STDMETHOD(GetBrowserAttr)(IDispatch* pBrowser, BSTR name, BSTR* value) = 0;
  STDMETHOD(GetBrowserAttrs)(IDispatch* pBrowser, BSTR* xml) = 0;
  STDMETHOD(GetBrowserIdentAttrs)(IDispatch* pBrowser, BSTR bstrXml, BSTR* xml) = 0;
  STDMETHOD(GetPageAttr)(IDispatch* pDocument, BSTR name, BSTR* value) = 0;
  STDMETHOD(GetPageAttrs)(IDispatch* pDocument, BSTR* xml) = 0;
  STDMETHOD(GetPageIdentAttrs)(IDispatch* pDocument, BSTR bstrXml, BSTR* xml) = 0;
  STDMETHOD(GetElementAttr)(IDispatch* pWebObj, BSTR name, BSTR* value) = 0;
  STDMETHOD(GetElementAttrs)(IDispatch* pWebObj, LONG bCapture, BSTR* xml) = 0;
  STDMETHOD(GetBrowserName)(IDispatch* pBrowser, BSTR* value) = 0;
  STDMETHOD(GetPageName)(IDispatch* pBrowser, BSTR* value) = 0;
  STDMETHOD(GetElementName)(IDispatch* pBrowser, BSTR* value) = 0;
  STDMETHOD(GetElementIndex)(IDispatch* pWebObj, BSTR bstrXml, BSTR* value) = 0;
  // Ours: one attribute of many elements (an array of objects) in one read where they share
  // a document: VT_ARRAY | VT_BSTR in the same order, a null text for an object that is no
  // element.
  STDMETHOD(GetElementsAttr)(VARIANT pWebObjs, BSTR name, VARIANT* values) = 0;
  // Ours: the attributes `names` (an array of texts) of every element of `tag` in the
  // document, in one call of the page: VT_ARRAY | VT_BSTR holding the first element's
  // texts in the order of `names`, then the second's, … in document order. E_NOTIMPL when a
  // name needs work of each element of its own (positions, paths, z-order, events, options,
  // document texts): those are read element by element.
  STDMETHOD(GetTagElementsAttrs)(IDispatch* pDocument, BSTR tag, VARIANT names, VARIANT* values) = 0;
  // Ours: GetTagElementsAttrs for a caller known by `choice`, its own key of how it chooses one
  // of the elements: `values` is instead the element (VT_DISPATCH) it took with TakeTagElement
  // after its last read under that key, while the tag's elements are the same elements and
  // read the same (so it would choose that one again). One call of the page either way.
  STDMETHOD(GetTagElementsAttrsFor)(IDispatch* pDocument, BSTR tag, VARIANT names, BSTR choice, VARIANT* values) = 0;
  // Ours: the element at `position` among the document's elements of `tag` while they are
  // still `count`, taken under `choice`; S_FALSE and an empty `element` when they changed.
  STDMETHOD(TakeTagElement)
  (IDispatch* pDocument, BSTR tag, LONG position, LONG count, BSTR choice, VARIANT* element) = 0;
};
VL_DEFINE_IID(IVarnokCom, "{3EAF9FD2-F486-43E1-B495-D601E79F86C1}")

inline constexpr CLSID CLSID_VarnokCom = MakeGuid("{440F9F7A-30CE-425E-A342-A0F5AE88D3E5}");
inline constexpr GUID LIBID_VarnokLib = MakeGuid("{A402C9B1-8AED-4EA1-82A1-9DAB712E4DF0}");
inline constexpr GUID APPID_Varnok = MakeGuid("{45B0940E-0FC9-4C93-9FFA-710DD4CA4BD9}");

VL_BEGIN_DISP_MAP(IVarnokCom)
VL_DISP_METHOD(L"GetBrowserAttr", 1, &IVarnokCom::GetBrowserAttr, L"pBrowser", L"name", L"value")
VL_DISP_METHOD(L"GetBrowserAttrs", 2, &IVarnokCom::GetBrowserAttrs, L"pBrowser", L"xml")
VL_DISP_METHOD(L"GetBrowserIdentAttrs", 3, &IVarnokCom::GetBrowserIdentAttrs, L"pBrowser", L"bstrXml", L"xml")
VL_DISP_METHOD(L"GetPageAttr", 4, &IVarnokCom::GetPageAttr, L"pDocument", L"name", L"value")
VL_DISP_METHOD(L"GetPageAttrs", 5, &IVarnokCom::GetPageAttrs, L"pDocument", L"xml")
VL_DISP_METHOD(L"GetPageIdentAttrs", 6, &IVarnokCom::GetPageIdentAttrs, L"pDocument", L"bstrXml", L"xml")
VL_DISP_METHOD(L"GetElementAttr", 7, &IVarnokCom::GetElementAttr, L"pWebObj", L"name", L"value")
VL_DISP_METHOD(L"GetElementAttrs", 8, &IVarnokCom::GetElementAttrs, L"pWebObj", L"bCapture", L"xml")
VL_DISP_METHOD(L"GetBrowserName", 9, &IVarnokCom::GetBrowserName, L"pBrowser", L"value")
VL_DISP_METHOD(L"GetPageName", 10, &IVarnokCom::GetPageName, L"pBrowser", L"value")
VL_DISP_METHOD(L"GetElementName", 11, &IVarnokCom::GetElementName, L"pBrowser", L"value")
VL_DISP_METHOD(L"GetElementIndex", 12, &IVarnokCom::GetElementIndex, L"pWebObj", L"bstrXml", L"value")
VL_DISP_METHOD(L"GetElementsAttr", 13, &IVarnokCom::GetElementsAttr, L"pWebObjs", L"name", L"values")
VL_DISP_METHOD(L"GetTagElementsAttrs", 14, &IVarnokCom::GetTagElementsAttrs, L"pDocument", L"tag", L"names", L"values")
VL_DISP_METHOD(L"GetTagElementsAttrsFor", 15, &IVarnokCom::GetTagElementsAttrsFor, L"pDocument", L"tag", L"names",
               L"choice", L"values")
VL_DISP_METHOD(L"TakeTagElement", 16, &IVarnokCom::TakeTagElement, L"pDocument", L"tag", L"position", L"count",
               L"choice", L"element")
VL_END_DISP_MAP()
