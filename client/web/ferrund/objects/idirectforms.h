#pragma once
// The forms of the browser and of the valued elements that a script host calls: Open,
// Sleep, Set, Select and KeyInput take the value itself (no key of a value kept by the
// service), and KeyInput takes a flag and a count. The same classes answer them, through a
// second dispatch table under the same interface id (editiondispatch.h picks the table).
#include "client/web/ferrund/objects/ielements.h"
#include "client/web/ferrund/objects/iferrund.h"

// A form answers under the interface id of the interface it extends.
#define VL_FORM_IID(Form, Base) \
  constexpr const IID& VlIidOf(::VlIidTag<Form>) { return IID_##Base; }

struct IBrowserDirect : IBrowser {
  STDMETHOD(Open)(BSTR bstrURL) = 0;
  STDMETHOD(Sleep)(BSTR bstrTime) = 0;
};
struct IWebEditVlDirect : IWebEditVl {
  STDMETHOD(Set)(BSTR bstrInput) = 0;
  STDMETHOD(KeyInput)(BSTR bstrKey, LONG lFlag, LONG lCount) = 0;
};
struct IWebElementVlDirect : IWebElementVl {
  STDMETHOD(KeyInput)(BSTR bstrKey, LONG lFlag, LONG lCount) = 0;
};
struct IWebFileVlDirect : IWebFileVl {
  STDMETHOD(Set)(BSTR bstrInput) = 0;
};
struct IWebListVlDirect : IWebListVl {
  STDMETHOD(Select)(BSTR bstrInput) = 0;
};

VL_FORM_IID(IBrowserDirect, IBrowser)
VL_FORM_IID(IWebEditVlDirect, IWebEditVl)
VL_FORM_IID(IWebElementVlDirect, IWebElementVl)
VL_FORM_IID(IWebFileVlDirect, IWebFileVl)
VL_FORM_IID(IWebListVlDirect, IWebListVl)

VL_BEGIN_DISP_MAP(IBrowserDirect)
VL_BROWSER_MEMBERS
VL_DISP_METHOD(L"Open", 0xf, &IBrowserDirect::Open, L"[optional] bstrURL")
VL_DISP_METHOD(L"Sleep", 0x23, &IBrowserDirect::Sleep, L"bstrTime")
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(IWebEditVlDirect)
VL_ELEMENT_MEMBERS(20, 18, 2, 3, 4, 5, 6, 7, 14, 35)
VL_DISP_METHOD(L"Set", 16, &IWebEditVlDirect::Set, L"[optional] bstrInput")
VL_DISP_METHOD(L"KeyInput", 22, &IWebEditVlDirect::KeyInput, L"bstrKey", L"[optional] lFlag", L"[optional] lCount")
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(IWebElementVlDirect)
VL_ELEMENT_MEMBERS(18, 16, 2, 3, 4, 5, 6, 7, 14, 35)
VL_DISP_METHOD(L"KeyInput", 22, &IWebElementVlDirect::KeyInput, L"bstrKey", L"[optional] lFlag", L"[optional] lCount")
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(IWebFileVlDirect)
VL_ELEMENT_MEMBERS(19, 17, 2, 3, 4, 5, 6, 7, 14, 35)
VL_DISP_METHOD(L"Set", 16, &IWebFileVlDirect::Set, L"bstrInput")
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(IWebListVlDirect)
VL_ELEMENT_MEMBERS(23, 21, 2, 3, 4, 5, 6, 7, 14, 35)
VL_DISP_METHOD(L"Select", 18, &IWebListVlDirect::Select, L"[optional] bstrInput")
VL_END_DISP_MAP()
