#pragma once
// IVarnokCom: the web object proxies' interface: attribute and identification texts of
// Internet Explorer browsers, pages and elements handed in as objects. Every text comes
// back in a BSTR the caller frees.
#include "platform/com/dispimpl.h"

constexpr HRESULT E_VARNOK_NO_ELEMENT = HRESULT(0x800090DB);    // no object, or no element
constexpr HRESULT E_VARNOK_UNKNOWN_KIND = HRESULT(0x80009103);  // an element of no described kind

struct IVarnokCom : IDispatch {
  STDMETHOD(GetBrowserAttrs)(IDispatch* browser, BSTR* attrs) = 0;
  STDMETHOD(GetBrowserIdentAttrs)(IDispatch* browser, BSTR attrs, BSTR* ident) = 0;
  STDMETHOD(GetPageAttrs)(IDispatch* document, BSTR* attrs) = 0;
  STDMETHOD(GetPageIdentAttrs)(IDispatch* document, BSTR attrs, BSTR* ident) = 0;
  STDMETHOD(GetElementAttrs)(IDispatch* element, LONG bCapture, BSTR* xml) = 0;
};
VL_DEFINE_IID(IVarnokCom, "{3EAF9FD2-F486-43E1-B495-D601E79F86C1}")

VL_BEGIN_DISP_MAP(IVarnokCom)
  VL_DISP_METHOD(L"GetBrowserAttrs", 1, &IVarnokCom::GetBrowserAttrs, L"browser", L"attrs")
  VL_DISP_METHOD(L"GetBrowserIdentAttrs", 2, &IVarnokCom::GetBrowserIdentAttrs, L"browser", L"attrs", L"ident")
  VL_DISP_METHOD(L"GetPageAttrs", 3, &IVarnokCom::GetPageAttrs, L"document", L"attrs")
  VL_DISP_METHOD(L"GetPageIdentAttrs", 4, &IVarnokCom::GetPageIdentAttrs, L"document", L"attrs", L"ident")
  VL_DISP_METHOD(L"GetElementAttrs", 5, &IVarnokCom::GetElementAttrs, L"element", L"bCapture", L"xml")
VL_END_DISP_MAP()
