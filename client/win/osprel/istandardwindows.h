#pragma once
// IStandardWindows: the Windows object server's one interface, which describes one native
// window (an attribute by name, its object description, its identification description
// with the ordinal, a generated name). Osprel.so serves it as "Osprel.StandardWindows".
#include "platform/com/dispimpl.h"

inline constexpr CLSID CLSID_StandardWindows = MakeGuid("{9435E087-071D-4EF5-BA69-7E5233E3D274}");
inline constexpr GUID LIBID_OsprelLib = MakeGuid("{F6DA9A26-4DB2-4392-9CF5-061A75301828}");
inline constexpr GUID APPID_Osprel = MakeGuid("{2D082539-154D-4F2F-9A17-38404448859B}");

struct IStandardWindows : IDispatch {
  STDMETHOD(GetObjectAttr)(LONG lWnd, BSTR name, BSTR* value) = 0;
  STDMETHOD(GetObjectAttrs)(LONG lWnd, BSTR* xml) = 0;
  STDMETHOD(GetObjectIdentAttrs)(LONG lParentWnd, LONG lWnd, BSTR bstrXml, BSTR* xml) = 0;
  STDMETHOD(GetObjectName)(LONG lWnd, BSTR* value) = 0;
};
VL_DEFINE_IID(IStandardWindows, "{8D8A69DD-FD82-46A9-815D-1B54738B52F4}")

VL_BEGIN_DISP_MAP(IStandardWindows)
VL_DISP_METHOD(L"GetObjectAttr", 1, &IStandardWindows::GetObjectAttr, L"lWnd", L"name", L"value")
VL_DISP_METHOD(L"GetObjectAttrs", 2, &IStandardWindows::GetObjectAttrs, L"lWnd", L"xml")
VL_DISP_METHOD(L"GetObjectIdentAttrs", 3, &IStandardWindows::GetObjectIdentAttrs, L"lParentWnd", L"lWnd", L"bstrXml",
               L"xml")
VL_DISP_METHOD(L"GetObjectName", 4, &IStandardWindows::GetObjectName, L"lWnd", L"value")
VL_END_DISP_MAP()
