// VlTestServer.so: the calculator class that the COM layer's tests drive, by C++ and by Python.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/com/errorinfo.h"
#include "platform/com/server.h"
#include "platform/com/tests/testserver/test_server.h"

namespace {

class CCalculator : public CComObjectRoot,
                    public CDispatchImpl<ICalculator>,
                    public CDispatchImpl<IStatistics>,
                    public IMultiplier,
                    public CSupportErrorInfoImpl<ICalculator> {
 public:
#if VL_TEST_SERVER_VARIANT == 2
  static constexpr CoClassInfo kClassInfo = {CLSID_VlTestCalculator2,
                                             L"VlTest.Calculator2",
                                             1,
                                             L"Second Calculator Class",
                                             L"Both",
                                             GUID_NULL,
                                             APPID_VlTest,
                                             false,
                                             L"1.0"};
#else
  static constexpr CoClassInfo kClassInfo = {CLSID_VlTestCalculator,
                                             L"VlTest.Calculator",
                                             1,
                                             L"Calculator Class",
                                             L"Apartment",
                                             MakeGuid("{0E4C7B2A-9D51-4F3A-8C26-7A1B3E5D9FFF}"),
                                             APPID_VlTest};
#endif
  using Interfaces = InterfaceList<ICalculator, IStatistics, IMultiplier, ISupportErrorInfo>;

  void SetName(std::wstring name) { name_ = std::move(name); }

  STDMETHODIMP Add(LONG a, LONG b, LONG* sum) override {
    *sum = a + b;
    return S_OK;
  }
  STDMETHODIMP Join(BSTR first, BSTR second, VARIANT third, BSTR* joined) override {
    std::wstring text(BstrView(first));
    text += second ? L"|" + std::wstring(BstrView(second)) : L"|<null>";
    if (VariantIsMissing(&third)) {
      text += L"|<missing>";
    } else {
      CComVariant asText;
      text += SUCCEEDED(asText.ChangeType(VT_BSTR, &third)) ? L"|" + std::wstring(BstrView(asText.bstrVal))
                                                            : L"|<vt " + std::to_wstring(third.vt) + L">";
    }
    *joined = SysAllocStringView(text);
    return S_OK;
  }
  STDMETHODIMP Echo(VARIANT value, VARIANT* same) override { return VariantCopy(same, &value); }
  STDMETHODIMP Divide(LONG dividend, LONG divisor, LONG* remainder, LONG* quotient) override {
    if (divisor == 0) return SetComErrorInfo(E_INVALIDARG, L"Calculator", L"division by zero");
    *remainder = dividend % divisor;
    *quotient = dividend / divisor;
    return S_OK;
  }
  STDMETHODIMP IsPositive(double value, VARIANT_BOOL* positive) override {
    *positive = value > 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  STDMETHODIMP Child(BSTR name, IDispatch** child) override {
    CComObject<CCalculator>* object = nullptr;
    HRESULT hr = CComObject<CCalculator>::CreateInstance(&object);
    if (FAILED(hr)) return hr;
    object->SetName(name_.empty() ? std::wstring(BstrView(name)) : name_ + L"/" + std::wstring(BstrView(name)));
    return object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(child));
  }
  STDMETHODIMP Fail(BSTR description) override {
    return SetComErrorInfo(kObjectNotFound, L"Error", description, IID_ICalculator);
  }
  STDMETHODIMP Wait(LONG milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return S_OK;
  }
  STDMETHODIMP get_Total(LONG* total) override {
    *total = total_;
    return S_OK;
  }
  STDMETHODIMP put_Total(LONG total) override {
    total_ = total;
    return S_OK;
  }
  STDMETHODIMP get_Name(BSTR* name) override {
    *name = SysAllocStringView(name_);
    return S_OK;
  }

  STDMETHODIMP Add(double) override {
    ++count_;
    return S_OK;
  }
  STDMETHODIMP get_Count(LONG* count) override {
    *count = count_;
    return S_OK;
  }

  STDMETHODIMP Multiply(LONG a, LONG b, LONG* product) override {
    if (!product) return E_POINTER;
    *product = a * b;
    return S_OK;
  }

 private:
  LONG total_ = 0;
  LONG count_ = 0;
  std::wstring name_;
};

}  // namespace

VL_EXPORT_COM_SERVER(CCalculator)

namespace {
int g_shutdowns = 0;
}  // namespace

// Counts its calls; with VL_TEST_SHUTDOWN_FILE set, also appends "shutdown" to that file.
extern "C" VL_EXPORT void VlServerShutdown() {
  ++g_shutdowns;
  if (const char* file = std::getenv("VL_TEST_SHUTDOWN_FILE")) {
    if (FILE* out = std::fopen(file, "a")) {
      std::fputs("shutdown\n", out);
      std::fclose(out);
    }
  }
}

extern "C" VL_EXPORT int VlTestShutdownCount() { return g_shutdowns; }
