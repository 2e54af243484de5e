// BenchServer.so: "VlBench.Adder", whose Add calls BenchAdd.
#include "bench/com/bench_add.h"
#include "platform/com/dispimpl.h"
#include "platform/com/server.h"

struct IAdder : IDispatch {
  STDMETHOD(Add)(LONG a, LONG b, LONG* sum) = 0;
};
VL_DEFINE_IID(IAdder, "{5B0E3C61-2A7D-4E58-9F14-6D2C8B9A0E01}")

VL_BEGIN_DISP_MAP(IAdder)
VL_DISP_METHOD(L"Add", 1, &IAdder::Add, L"a", L"b", L"sum")
VL_END_DISP_MAP()

namespace {

class CAdder : public CComObjectRoot, public CDispatchImpl<IAdder> {
 public:
  static constexpr CoClassInfo kClassInfo = {MakeGuid("{5B0E3C61-2A7D-4E58-9F14-6D2C8B9A0E02}"), L"VlBench.Adder", 1,
                                             L"Adder Class", L"Apartment"};
  using Interfaces = InterfaceList<IAdder>;
  STDMETHODIMP Add(LONG a, LONG b, LONG* sum) override {
    *sum = BenchAdd(a, b);
    return S_OK;
  }
};

}  // namespace

VL_EXPORT_COM_SERVER(CAdder)
