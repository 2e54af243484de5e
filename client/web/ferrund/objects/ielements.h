#pragma once
// The element interfaces: ten members every element kind has, and the kinds' own
// members, each interface with its dispatch ids.
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/dispimpl.h"

struct IElementVl : IDispatch {
  STDMETHOD(Output)(BSTR bstrProperty, LONG nOutputType, LONG nOutputPropertyTo) = 0;
  STDMETHOD(CheckProperty)(BSTR bstrProperty, LONG lCheckType, BSTR bstrConstant, LONG lCheckTo, LONG lMatchType) = 0;
  STDMETHOD(JsClick)(LONG lXPos, LONG lYPos) = 0;
  STDMETHOD(RightClick)(LONG lXPos, LONG lYPos) = 0;
  STDMETHOD(DoubleClick)(LONG lXPos, LONG lYPos) = 0;
  STDMETHOD(SimuClick)(LONG lXPos, LONG lYPos) = 0;
  STDMETHOD(SimuRightClick)(LONG lXPos, LONG lYPos) = 0;
  STDMETHOD(SimuDoubleClick)(LONG lXPos, LONG lYPos) = 0;
  STDMETHOD(CheckExist)(LONG lTimeOut, LONG* pVal) = 0;
  STDMETHOD(MoveMouse)(LONG lXPos, LONG lYPos) = 0;
};

struct IImageVl : IElementVl {};
struct ILinkVl : IElementVl {};
struct IWebButtonVl : IElementVl {};
struct IWebAreaVl : IElementVl {};
struct IWebElementVl : IElementVl {};
struct IWebTableVl : IElementVl {};
struct IWebCheckBoxVl : IElementVl {
  STDMETHOD(Set)(BSTR bstrValue) = 0;
};
struct IWebEditVl : IElementVl {
  STDMETHOD(Set)(BSTR bstrInput1, BSTR bstrInput2) = 0;
  STDMETHOD(KeyInput)(BSTR bstrInput1, BSTR bstrInput2) = 0;
};
struct IWebFileVl : IElementVl {
  STDMETHOD(Set)(BSTR bstrInput1, BSTR bstrInput2) = 0;
};
struct IWebListVl : IElementVl {
  STDMETHOD(Select)(BSTR bstrInput1, BSTR bstrInput2) = 0;
};
struct IWebRadioVl : IElementVl {
  STDMETHOD(Select)() = 0;
};

VL_DEFINE_IID(IImageVl, "{769EA782-BB45-4E3B-8B44-FBFB545DB052}")
VL_DEFINE_IID(ILinkVl, "{F8F01058-D6D6-421D-89F7-B122D82AFF47}")
VL_DEFINE_IID(IWebAreaVl, "{1FD13278-CD93-4166-8047-647F564CEE53}")
VL_DEFINE_IID(IWebButtonVl, "{A5CBE82E-F786-4BEA-ADF0-37A00D144A25}")
VL_DEFINE_IID(IWebCheckBoxVl, "{26ECEE0E-EFEA-492B-B18E-9C830751F16F}")
VL_DEFINE_IID(IWebEditVl, "{A9E7AE1E-42CF-4A5F-ACC6-E4BF7AD4A2CE}")
VL_DEFINE_IID(IWebElementVl, "{E98302D4-25F8-4A94-A283-CA12E7A25C39}")
VL_DEFINE_IID(IWebFileVl, "{C85D64F7-B700-4269-832E-47397576002C}")
VL_DEFINE_IID(IWebListVl, "{E4082B06-F769-48A9-9F90-4F3AB43F279B}")
VL_DEFINE_IID(IWebRadioVl, "{E4F5E2FA-8871-46B4-9EE0-EC957DDCC750}")
VL_DEFINE_IID(IWebTableVl, "{26687544-2086-4049-A63D-242BEBD924F6}")

// The ten common members with their ids in one interface's table.
#define VL_ELEMENT_MEMBERS(output, check, js, right, dbl, simu, simuRight, simuDbl, exist, move)                      \
  VL_DISP_METHOD(L"Output", output, &IElementVl::Output, L"bstrProperty", L"nOutputType", L"nOutputPropertyTo")       \
  VL_DISP_METHOD(L"CheckProperty", check, &IElementVl::CheckProperty, L"[optional] bstrProperty",                     \
                 L"[optional] lCheckType", L"[optional] bstrConstant", L"[optional] lCheckTo",                        \
                 L"[optional] lMatchType")                                                                            \
  VL_DISP_METHOD(L"JsClick", js, &IElementVl::JsClick, L"[optional] lXPos", L"[optional] lYPos")                      \
  VL_DISP_METHOD(L"RightClick", right, &IElementVl::RightClick, L"[optional] lXPos", L"[optional] lYPos")             \
  VL_DISP_METHOD(L"DoubleClick", dbl, &IElementVl::DoubleClick, L"[optional] lXPos", L"[optional] lYPos")             \
  VL_DISP_METHOD(L"SimuClick", simu, &IElementVl::SimuClick, L"[optional] lXPos", L"[optional] lYPos")                \
  VL_DISP_METHOD(L"SimuRightClick", simuRight, &IElementVl::SimuRightClick, L"[optional] lXPos", L"[optional] lYPos") \
  VL_DISP_METHOD(L"SimuDoubleClick", simuDbl, &IElementVl::SimuDoubleClick, L"[optional] lXPos", L"[optional] lYPos") \
  VL_DISP_METHOD(L"CheckExist", exist, &IElementVl::CheckExist, L"[defaultvalue(-1)] lTimeOut", L"pVal")              \
  VL_DISP_METHOD(L"MoveMouse", move, &IElementVl::MoveMouse, L"[optional] lXPos", L"[optional] lYPos")

VL_BEGIN_DISP_MAP(IImageVl)
VL_ELEMENT_MEMBERS(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(ILinkVl)
VL_ELEMENT_MEMBERS(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(IWebButtonVl)
VL_ELEMENT_MEMBERS(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(IWebAreaVl)
VL_ELEMENT_MEMBERS(18, 16, 2, 3, 4, 5, 6, 7, 14, 35)
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(IWebCheckBoxVl)
VL_ELEMENT_MEMBERS(19, 17, 2, 3, 4, 5, 6, 7, 14, 35)
VL_DISP_METHOD(L"Set", 16, &IWebCheckBoxVl::Set, L"bstrValue")
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(IWebEditVl)
VL_ELEMENT_MEMBERS(20, 18, 2, 3, 4, 5, 6, 7, 14, 35)
VL_DISP_METHOD(L"Set", 16, &IWebEditVl::Set, L"[optional] bstrInput1", L"[optional] bstrInput2")
VL_DISP_METHOD(L"KeyInput", 22, &IWebEditVl::KeyInput, L"[optional] bstrInput1", L"[optional] bstrInput2")
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(IWebElementVl)
VL_ELEMENT_MEMBERS(18, 16, 2, 3, 4, 5, 6, 7, 14, 35)
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(IWebFileVl)
VL_ELEMENT_MEMBERS(19, 17, 2, 3, 4, 5, 6, 7, 14, 35)
VL_DISP_METHOD(L"Set", 16, &IWebFileVl::Set, L"bstrInput1", L"bstrInput2")
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(IWebListVl)
VL_ELEMENT_MEMBERS(23, 21, 2, 3, 4, 5, 6, 7, 14, 35)
VL_DISP_METHOD(L"Select", 18, &IWebListVl::Select, L"[optional] bstrInput1", L"[optional] bstrInput2")
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(IWebRadioVl)
VL_ELEMENT_MEMBERS(20, 18, 2, 3, 4, 5, 6, 7, 15, 35)
VL_DISP_METHOD(L"Select", 17, &IWebRadioVl::Select)
VL_END_DISP_MAP()
VL_BEGIN_DISP_MAP(IWebTableVl)
VL_ELEMENT_MEMBERS(24, 22, 2, 3, 4, 5, 6, 7, 14, 35)
VL_END_DISP_MAP()
