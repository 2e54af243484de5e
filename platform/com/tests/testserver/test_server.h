#pragma once
// The interfaces of the test server library VlTestServer.so (built for tests only).
#include "platform/com/dispimpl.h"

inline constexpr CLSID CLSID_VlTestCalculator = MakeGuid("{6C1B8A52-3F0D-4C11-9B7E-2D5A90E4C7A1}");
// The second build of the library (VlTestServer2.so) serves "VlTest.Calculator2" with this CLSID.
inline constexpr CLSID CLSID_VlTestCalculator2 = MakeGuid("{6C1B8A52-3F0D-4C11-9B7E-2D5A90E4C7A2}");
// Both builds share one AppID, as two servers of the system do.
inline constexpr GUID APPID_VlTest = MakeGuid("{6C1B8A52-3F0D-4C11-9B7E-2D5A90E4C7AF}");
inline constexpr HRESULT kObjectNotFound = VlHr(0x800090F8u);

// The scripted interface: optional arguments, out values, a property, chained objects, failures.
struct ICalculator : IDispatch {
  STDMETHOD(Add)(LONG a, LONG b, LONG* sum) = 0;
  STDMETHOD(Join)(BSTR first, BSTR second, VARIANT third, BSTR* joined) = 0;
  STDMETHOD(Echo)(VARIANT value, VARIANT* same) = 0;
  STDMETHOD(Divide)(LONG dividend, LONG divisor, LONG* remainder, LONG* quotient) = 0;
  STDMETHOD(IsPositive)(double value, VARIANT_BOOL* positive) = 0;
  STDMETHOD(Child)(BSTR name, IDispatch** child) = 0;
  STDMETHOD(Fail)(BSTR description) = 0;
  STDMETHOD(Wait)(LONG milliseconds) = 0;
  STDMETHOD(get_Total)(LONG* total) = 0;
  STDMETHOD(put_Total)(LONG total) = 0;
  STDMETHOD(get_Name)(BSTR* name) = 0;
};
VL_DEFINE_IID(ICalculator, "{0E4C7B2A-9D51-4F3A-8C26-7A1B3E5D9F00}")

VL_BEGIN_DISP_MAP(ICalculator)
VL_DISP_METHOD(L"Add", 1, &ICalculator::Add, L"a", L"[defaultvalue(10)] b", L"sum")
VL_DISP_METHOD(L"Join", 2, &ICalculator::Join, L"first", L"[optional] second", L"[optional] third", L"joined")
VL_DISP_METHOD(L"Echo", 3, &ICalculator::Echo, L"value", L"same")
VL_DISP_METHOD(L"Divide", 4, &ICalculator::Divide, L"dividend", L"divisor", L"[out] remainder",
               L"[out, retval] quotient")
VL_DISP_METHOD(L"IsPositive", 5, &ICalculator::IsPositive, L"value", L"positive")
VL_DISP_METHOD(L"Child", 6, &ICalculator::Child, L"name", L"child")
VL_DISP_METHOD(L"Fail", 7, &ICalculator::Fail, L"description")
VL_DISP_METHOD(L"Wait", 8, &ICalculator::Wait, L"milliseconds")
VL_DISP_PROPGET(L"Total", 9, &ICalculator::get_Total, L"total")
VL_DISP_PROPPUT(L"Total", 9, &ICalculator::put_Total, L"total")
VL_DISP_PROPGET(L"Name", 10, &ICalculator::get_Name, L"name")
VL_END_DISP_MAP()

// A second dispatch interface of the same object: "Add" has another DISPID here.
struct IStatistics : IDispatch {
  STDMETHOD(Add)(double value) = 0;
  STDMETHOD(get_Count)(LONG* count) = 0;
};
VL_DEFINE_IID(IStatistics, "{0E4C7B2A-9D51-4F3A-8C26-7A1B3E5D9F01}")

VL_BEGIN_DISP_MAP(IStatistics)
VL_DISP_METHOD(L"add", 21, &IStatistics::Add, L"value")
VL_DISP_PROPGET(L"Count", 22, &IStatistics::get_Count)
VL_END_DISP_MAP()

// A plain vtable interface, called directly without IDispatch.
struct IMultiplier : IUnknown {
  STDMETHOD(Multiply)(LONG a, LONG b, LONG* product) = 0;
};
VL_DEFINE_IID(IMultiplier, "{0E4C7B2A-9D51-4F3A-8C26-7A1B3E5D9F02}")
