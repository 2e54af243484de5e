#pragma once
// The Page and Frame containers' interfaces: child accessors (eight optional names, the
// first read) and the page's members that do nothing.
#include "client/web/ferrund/objects/iferrund.h"

#define VL_FERRUND_ACCESSOR(name) STDMETHOD(name)(VL_FERRUND_NAME_ARGS, IDispatch * *pVal) = 0;

struct IFrame : IDispatch {
  VL_FERRUND_ACCESSOR(Link)
  VL_FERRUND_ACCESSOR(WebArea)
  VL_FERRUND_ACCESSOR(WebButton)
  VL_FERRUND_ACCESSOR(WebCheckBox)
  VL_FERRUND_ACCESSOR(WebEdit)
  VL_FERRUND_ACCESSOR(WebElement)
  VL_FERRUND_ACCESSOR(WebFile)
  VL_FERRUND_ACCESSOR(Image)
  VL_FERRUND_ACCESSOR(WebList)
  VL_FERRUND_ACCESSOR(WebRadio)
  VL_FERRUND_ACCESSOR(WebTable)
};
VL_DEFINE_IID(IFrame, "{C8CCB7FA-B7CA-42AE-BD64-CD87ECC8AA4D}")

// A page has the frame's element accessors (other ids) and more.
struct IPage : IFrame {
  VL_FERRUND_ACCESSOR(Frame)
  STDMETHOD(CaptureBitmap)(BSTR bstrFullPathName, LONG bOverrideCheckExisting, BSTR* pVal) = 0;
  STDMETHOD(CheckProperty)(BSTR bstrProperty, LONG lCheckType, BSTR bstrConstant, LONG lCheckTo, LONG lMatchType) = 0;
  STDMETHOD(Check)(BSTR bstrCheckPointName) = 0;
  STDMETHOD(Output)(BSTR bstrProperty, LONG nOutputType, LONG nOutputPropertyTo) = 0;
  STDMETHOD(GetROProperty)(BSTR bstrProperty, BSTR* pVar) = 0;
  STDMETHOD(GetROProperties)(IDispatch** pVal) = 0;
  STDMETHOD(GetTOProperties)(IDispatch** pVal) = 0;
  STDMETHOD(GetTOProperty)(BSTR bstrProperty, BSTR* pVar) = 0;
  STDMETHOD(SetTOProperty)(BSTR bstrProperty, BSTR bstrInput) = 0;
  STDMETHOD(WaitProperty)(BSTR bstrProperty, BSTR bstrInput, LONG lTimeOut, LONG* pSucceed) = 0;
  STDMETHOD(CheckExist)(LONG lTimeOut, LONG* pVal) = 0;
  STDMETHOD(Object)(IDispatch** pVal) = 0;
  STDMETHOD(Open)() = 0;
  STDMETHOD(ChildObjects)(VL_FERRUND_NAME_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(RefreshObject)() = 0;
  STDMETHOD(Sync)(LONG lTimeOut) = 0;
  STDMETHOD(ToString)(BSTR* pBstrString) = 0;
};
VL_DEFINE_IID(IPage, "{B4F16142-6B8D-4387-A4E0-372B3581D7DE}")

#define VL_FERRUND_ACCESSOR_MEMBER(I, name, id) VL_DISP_METHOD(L"" #name, id, &I::name, VL_FERRUND_NAMES, L"pVal")

VL_BEGIN_DISP_MAP(IFrame)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, Link, 0x11)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebArea, 0x13)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebButton, 0x14)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebCheckBox, 0x15)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebEdit, 0x16)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebElement, 0x17)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebFile, 0x18)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, Image, 0x19)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebList, 0x1a)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebRadio, 0x1b)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebTable, 0x1c)
VL_END_DISP_MAP()

VL_BEGIN_DISP_MAP(IPage)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, Link, 0x1)
VL_FERRUND_ACCESSOR_MEMBER(IPage, Frame, 0x2)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebArea, 0x3)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebButton, 0x4)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebCheckBox, 0x5)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebEdit, 0x6)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebElement, 0x7)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebFile, 0x8)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, Image, 0x9)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebList, 0xa)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebRadio, 0xb)
VL_FERRUND_ACCESSOR_MEMBER(IFrame, WebTable, 0xc)
VL_DISP_METHOD(L"CaptureBitmap", 0xe, &IPage::CaptureBitmap, L"[optional] bstrFullPathName",
               L"[optional] bOverrideCheckExisting", L"pVal")
VL_DISP_METHOD(L"CheckProperty", 0xf, &IPage::CheckProperty, L"[optional] bstrProperty", L"lCheckType", L"bstrConstant",
               L"lCheckTo", L"lMatchType")
VL_DISP_METHOD(L"Check", 0x24, &IPage::Check, L"bstrCheckPointName")
VL_DISP_METHOD(L"Output", 0x25, &IPage::Output, L"bstrProperty", L"nOutputType", L"nOutputPropertyTo")
VL_DISP_METHOD(L"GetROProperty", 0x10, &IPage::GetROProperty, L"bstrProperty", L"pVar")
VL_DISP_METHOD(L"GetROProperties", 0x28, &IPage::GetROProperties, L"pVal")
VL_DISP_METHOD(L"GetTOProperties", 0x11, &IPage::GetTOProperties, L"pVal")
VL_DISP_METHOD(L"GetTOProperty", 0x12, &IPage::GetTOProperty, L"bstrProperty", L"pVar")
VL_DISP_METHOD(L"SetTOProperty", 0x13, &IPage::SetTOProperty, L"bstrProperty", L"bstrInput")
VL_DISP_METHOD(L"WaitProperty", 0x14, &IPage::WaitProperty, L"bstrProperty", L"bstrInput", L"[optional] lTimeOut",
               L"pSucceed")
VL_DISP_METHOD(L"CheckExist", 0x15, &IPage::CheckExist, L"[optional] lTimeOut", L"pVal")
VL_DISP_METHOD(L"Object", 0x16, &IPage::Object, L"pVal")
VL_DISP_METHOD(L"Open", 0x20, &IPage::Open)
VL_DISP_METHOD(L"ChildObjects", 0x22, &IPage::ChildObjects, VL_FERRUND_NAMES, L"pVal")
VL_DISP_METHOD(L"RefreshObject", 0x23, &IPage::RefreshObject)
VL_DISP_METHOD(L"Sync", 0x26, &IPage::Sync, L"[optional] lTimeOut")
VL_DISP_METHOD(L"ToString", 0x27, &IPage::ToString, L"pBstrString")
VL_END_DISP_MAP()
