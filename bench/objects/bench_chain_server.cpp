// BenchChain.so: "VlBench.Chain", a bare object whose Child hands out a new child and whose
// Set does nothing: the cost of a chain of late-bound calls and nothing else.
#include "platform/com/dispimpl.h"
#include "platform/com/object.h"
#include "platform/com/server.h"

struct IChain : IDispatch {
  STDMETHOD(Child)(BSTR name, IDispatch** child) = 0;
  STDMETHOD(Set)(BSTR value) = 0;
};
VL_DEFINE_IID(IChain, "{6C1F4D72-3B8E-4F69-8A25-7E3D9CAB1F11}")

VL_BEGIN_DISP_MAP(IChain)
VL_DISP_METHOD(L"Child", 1, &IChain::Child, L"name", L"child")
VL_DISP_METHOD(L"Set", 2, &IChain::Set, L"value")
VL_END_DISP_MAP()

namespace {

class CChain : public CComObjectRoot, public CDispatchImpl<IChain> {
 public:
  static constexpr CoClassInfo kClassInfo = {MakeGuid("{6C1F4D72-3B8E-4F69-8A25-7E3D9CAB1F12}"), L"VlBench.Chain", 1,
                                             L"Chain Class", L"Apartment"};
  using Interfaces = InterfaceList<IChain>;
  STDMETHODIMP Child(BSTR, IDispatch** child) override { return CreateComObject<CChain>(child); }
  STDMETHODIMP Set(BSTR) override { return S_OK; }
};

}  // namespace

VL_EXPORT_COM_SERVER(CChain)
