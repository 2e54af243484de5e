// Dispatch from the interface tables, objects and class factories, error information and
// connection points, driven through the test server library loaded by path.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/com/com.h"
#include "platform/com/tests/testserver/test_server.h"

namespace {

CComPtr<ICalculator> NewCalculator() {
  CComPtr<ICalculator> calc;
  HRESULT hr = CoCreateInstanceFromLibrary(VL_TEST_SERVER, CLSID_VlTestCalculator, nullptr, IID_ICalculator,
                                           reinterpret_cast<void**>(&calc));
  EXPECT_EQ(hr, S_OK);
  return calc;
}

struct Outcome {
  HRESULT hr = S_OK;
  CComVariant result;
  UINT argErr = ~0u;
  CComBSTR source, description;
  SCODE scode = 0;
};

// Invokes by name with `args` in call order.
Outcome Call(IDispatch* target, const wchar_t* name, WORD flags, std::vector<CComVariant> args, bool namedPut = false) {
  Outcome out;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  out.hr = target->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(out.hr)) return out;
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), namedPut ? &put : nullptr, static_cast<UINT>(reversed.size()), namedPut ? 1u : 0u};
  EXCEPINFO excep{};
  out.hr = target->Invoke(id, IID_NULL, 0, flags, &params, &out.result, &excep, &out.argErr);
  out.source.Attach(excep.bstrSource);
  out.description.Attach(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  out.scode = excep.scode;
  return out;
}

CComVariant Missing() {
  CComVariant v;
  VariantSetMissing(&v);
  return v;
}

TEST(Dispatch, ArgumentsConvertAndOptionalOnesTakeTheirDefaults) {
  CComPtr<ICalculator> calc = NewCalculator();
  ASSERT_TRUE(calc);
  struct Case {
    std::vector<CComVariant> args;
    HRESULT hr;
    LONG sum;
    UINT argErr;
  } cases[] = {
      {{CComVariant(2), CComVariant(3)}, S_OK, 5, ~0u},
      {{CComVariant(2)}, S_OK, 12, ~0u},                      // b left out: its default 10
      {{CComVariant(2), Missing()}, S_OK, 12, ~0u},           // b passed as missing
      {{CComVariant(L"4"), CComVariant(1.0)}, S_OK, 5, ~0u},  // text and real convert
      {{CComVariant(true), CComVariant(1)}, S_OK, 0, ~0u},    // VARIANT_TRUE is -1
      {{}, DISP_E_BADPARAMCOUNT, 0, ~0u},
      {{CComVariant(1), CComVariant(2), CComVariant(3)}, DISP_E_BADPARAMCOUNT, 0, ~0u},
      {{CComVariant(L"x"), CComVariant(1)}, DISP_E_TYPEMISMATCH, 0, 1u},  // index in reversed order
      {{CComVariant(1), CComVariant(L"x")}, DISP_E_TYPEMISMATCH, 0, 0u},
      {{Missing(), CComVariant(1)}, DISP_E_PARAMNOTFOUND, 0, 1u},
      {{CComVariant(3000000000LL), CComVariant(1)}, DISP_E_OVERFLOW, 0, 1u},
  };
  for (auto& c : cases) {
    Outcome out = Call(calc, L"add", DISPATCH_METHOD, c.args);
    EXPECT_EQ(out.hr, c.hr) << "with " << c.args.size() << " arguments";
    EXPECT_EQ(out.argErr, c.argErr);
    if (SUCCEEDED(c.hr)) {
      EXPECT_EQ(out.result.vt, VT_I4);
      EXPECT_EQ(out.result.lVal, c.sum);
    }
  }

  struct JoinCase {
    std::vector<CComVariant> args;
    const wchar_t* joined;
  } joins[] = {
      {{CComVariant(L"a")}, L"a|<null>|<missing>"},
      {{CComVariant(L"a"), CComVariant(L"b")}, L"a|b|<missing>"},
      {{CComVariant(L"a"), Missing(), CComVariant(5)}, L"a|<null>|5"},
      {{CComVariant(7), CComVariant(L""), CComVariant()}, L"7||"},
  };
  for (auto& j : joins) {
    Outcome out = Call(calc, L"Join", DISPATCH_METHOD, j.args);
    ASSERT_EQ(out.hr, S_OK);
    ASSERT_EQ(out.result.vt, VT_BSTR);
    EXPECT_EQ(BstrView(out.result.bstrVal), j.joined);
  }

  Outcome positive = Call(calc, L"IsPositive", DISPATCH_METHOD, {CComVariant(2.5)});
  EXPECT_EQ(positive.result.vt, VT_BOOL);
  EXPECT_EQ(positive.result.boolVal, VARIANT_TRUE);

  CComVariant array;
  array.vt = VT_ARRAY | VT_UI1;
  array.parray = SafeArrayCreateVector(VT_UI1, 0, 2);
  Outcome echoed = Call(calc, L"Echo", DISPATCH_METHOD, {array});
  ASSERT_EQ(echoed.result.vt, VT_ARRAY | VT_UI1);
  EXPECT_NE(echoed.result.parray, array.parray);
}

TEST(Dispatch, PropertiesMembersAndNamesAreCheckedPerKind) {
  CComPtr<ICalculator> calc = NewCalculator();
  EXPECT_EQ(Call(calc, L"Total", DISPATCH_PROPERTYPUT, {CComVariant(7)}, true).hr, S_OK);
  Outcome total = Call(calc, L"TOTAL", DISPATCH_PROPERTYGET, {});
  EXPECT_EQ(total.result.lVal, 7);
  EXPECT_EQ(Call(calc, L"Total", DISPATCH_PROPERTYPUT, {CComVariant(8)}).hr, S_OK);  // without the named id
  EXPECT_EQ(Call(calc, L"Total", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}).result.lVal, 8);

  EXPECT_EQ(Call(calc, L"Add", DISPATCH_PROPERTYGET, {}).hr, DISP_E_MEMBERNOTFOUND);  // a method is no property
  EXPECT_EQ(Call(calc, L"Name", DISPATCH_PROPERTYPUT, {CComVariant(L"x")}).hr, DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Call(calc, L"Nope", DISPATCH_METHOD, {}).hr, DISP_E_UNKNOWNNAME);

  DISPID named = 1;
  CComVariant arg(1);
  DISPPARAMS params{&arg, &named, 1, 1};
  EXPECT_EQ(calc->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), DISP_E_NONAMEDARGS);
  EXPECT_EQ(calc->Invoke(999, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);

  LPOLESTR names[] = {const_cast<LPOLESTR>(L"Divide"), const_cast<LPOLESTR>(L"DIVISOR"),
                      const_cast<LPOLESTR>(L"nothing")};
  DISPID ids[3];
  EXPECT_EQ(calc->GetIDsOfNames(IID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 4);
  EXPECT_EQ(ids[1], 1);
  EXPECT_EQ(ids[2], DISPID_UNKNOWN);
}

TEST(Dispatch, OutValuesReturnObjectsAndChainCalls) {
  CComPtr<ICalculator> calc = NewCalculator();
  LONG remainder = -1;
  CComVariant byRef;
  byRef.vt = VT_BYREF | VT_I4;
  byRef.plVal = &remainder;
  Outcome divided = Call(calc, L"Divide", DISPATCH_METHOD, {CComVariant(17), CComVariant(5), byRef});
  ASSERT_EQ(divided.hr, S_OK);
  EXPECT_EQ(divided.result.lVal, 3);
  EXPECT_EQ(remainder, 2);
  EXPECT_EQ(Call(calc, L"Divide", DISPATCH_METHOD, {CComVariant(17), CComVariant(5)}).result.lVal, 3);

  Outcome first = Call(calc, L"Child", DISPATCH_METHOD, {CComVariant(L"a")});
  ASSERT_EQ(first.result.vt, VT_DISPATCH);
  Outcome second = Call(first.result.pdispVal, L"Child", DISPATCH_METHOD, {CComVariant(L"b")});
  Outcome name = Call(second.result.pdispVal, L"Name", DISPATCH_PROPERTYGET, {});
  EXPECT_EQ(BstrView(name.result.bstrVal), L"a/b");
}

TEST(Dispatch, FailuresCarryTheErrorInformation) {
  CComPtr<ICalculator> calc = NewCalculator();
  Outcome failed = Call(calc, L"Fail", DISPATCH_METHOD, {CComVariant(L"ObjectNotFound")});
  EXPECT_EQ(failed.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(failed.scode, kObjectNotFound);
  EXPECT_TRUE(failed.source == L"Error");
  EXPECT_TRUE(failed.description == L"ObjectNotFound");

  Outcome divided = Call(calc, L"Divide", DISPATCH_METHOD, {CComVariant(1), CComVariant(0)});
  EXPECT_EQ(divided.scode, E_INVALIDARG);
  EXPECT_TRUE(divided.description == L"division by zero");

  // A later success leaves no stale information behind.
  Outcome ok = Call(calc, L"Add", DISPATCH_METHOD, {CComVariant(1)});
  EXPECT_EQ(ok.hr, S_OK);
  CComPtr<IErrorInfo> none;
  EXPECT_EQ(GetErrorInfo(0, &none), S_FALSE);

  // InvokeByName hands on the member's own code and leaves the information on the thread.
  CComVariant description(L"gone");
  EXPECT_EQ(InvokeByName(calc, L"Fail", DISPATCH_METHOD, &description, 1, nullptr), kObjectNotFound);
  CComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
  CComBSTR text;
  info->GetDescription(&text);
  EXPECT_TRUE(text == L"gone");
  EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);  // taken

  CComQIPtr<ISupportErrorInfo> support(calc.p);
  ASSERT_TRUE(support);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ICalculator), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

TEST(ErrorInfo, BelongsToItsThread) {
  SetComErrorInfo(E_FAIL, L"here", L"this thread");
  std::thread([] {
    CComPtr<IErrorInfo> other;
    EXPECT_EQ(GetErrorInfo(0, &other), S_FALSE);
  }).join();
  CComPtr<IErrorInfo> mine;
  EXPECT_EQ(GetErrorInfo(0, &mine), S_OK);
}

TEST(Objects, InterfacesOfOneObjectShareItsIdentity) {
  CComPtr<ICalculator> calc = NewCalculator();
  CComQIPtr<IStatistics> stats(calc.p);
  CComQIPtr<IMultiplier> multiplier(calc.p);
  ASSERT_TRUE(stats && multiplier);
  EXPECT_TRUE(calc.IsEqualObject(multiplier));

  LONG product = 0;
  EXPECT_EQ(multiplier->Multiply(6, 7, &product), S_OK);  // a plain vtable call
  EXPECT_EQ(product, 42);

  // The same name has its own DISPID on each dispatch interface.
  LPOLESTR name[] = {const_cast<LPOLESTR>(L"ADD")};
  DISPID onCalc = 0, onStats = 0;
  calc->GetIDsOfNames(IID_NULL, name, 1, 0, &onCalc);
  stats->GetIDsOfNames(IID_NULL, name, 1, 0, &onStats);
  EXPECT_EQ(onCalc, 1);
  EXPECT_EQ(onStats, 21);
  EXPECT_EQ(Call(stats, L"add", DISPATCH_METHOD, {CComVariant(1.5)}).hr, S_OK);
  EXPECT_EQ(Call(stats, L"Count", DISPATCH_PROPERTYGET, {}).result.lVal, 1);

  CComQIPtr<IDispatch> dispatch(calc.p);  // IDispatch is the first dispatch interface
  DISPID id = 0;
  dispatch->GetIDsOfNames(IID_NULL, name, 1, 0, &id);
  EXPECT_EQ(id, 1);
  CComPtr<IUnknown> nothing;
  EXPECT_EQ(calc->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&nothing)), E_NOINTERFACE);
  EXPECT_EQ(nothing, nullptr);
}

// An outer object that aggregates the calculator.
class COuter final : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (iid == IID_IUnknown) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    return inner->QueryInterface(iid, ppv);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  ULONG refs = 1;
  CComPtr<IUnknown> inner;
};

TEST(Objects, ClassFactoryAggregatesOnlyThroughIUnknown) {
  CComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObjectFromLibrary(VL_TEST_SERVER, CLSID_VlTestCalculator, IID_IClassFactory,
                                        reinterpret_cast<void**>(&factory)),
            S_OK);
  COuter outer;
  CComPtr<ICalculator> direct;
  EXPECT_EQ(factory->CreateInstance(&outer, IID_ICalculator, reinterpret_cast<void**>(&direct)), CLASS_E_NOAGGREGATION);
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
  {
    CComPtr<ICalculator> calc;
    ASSERT_EQ(outer.inner->QueryInterface(IID_ICalculator, reinterpret_cast<void**>(&calc)), S_OK);
    EXPECT_EQ(outer.refs, 2u);  // the aggregated interface counts on the outer object
    CComPtr<IUnknown> identity;
    calc->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    EXPECT_EQ(identity.p, static_cast<IUnknown*>(&outer));
  }
  EXPECT_EQ(outer.refs, 1u);
  outer.inner.Release();

  CComPtr<IClassFactory> other;
  EXPECT_EQ(
      CoGetClassObjectFromLibrary(VL_TEST_SERVER, IID_ICalculator, IID_IClassFactory, reinterpret_cast<void**>(&other)),
      CLASS_E_CLASSNOTAVAILABLE);
}

TEST(Objects, AClassRegisteredInTheProcessIsFoundForItsContextsUntilRevoked) {
  const CLSID clsid = MakeGuid("{8C1D4F27-3E6B-4A95-9D02-6F7E1B3C5A48}");
  CComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObjectFromLibrary(VL_TEST_SERVER, CLSID_VlTestCalculator, IID_IClassFactory,
                                        reinterpret_cast<void**>(&factory)),
            S_OK);
  DWORD cookie = 0;
  EXPECT_EQ(CoRegisterClassObject(clsid, nullptr, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), E_INVALIDARG);
  ASSERT_EQ(CoRegisterClassObject(clsid, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  CComPtr<ICalculator> calc;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_ICalculator, reinterpret_cast<void**>(&calc)),
            S_OK);
  EXPECT_TRUE(calc);
  calc.Release();
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ICalculator, reinterpret_cast<void**>(&calc)),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_ICalculator, reinterpret_cast<void**>(&calc)),
            REGDB_E_CLASSNOTREG);
}

TEST(Objects, ServerStaysLoadedWhileObjectsOrLocksLive) {
  HMODULE module = LoadLibraryA(VL_TEST_SERVER);
  ASSERT_NE(module, nullptr);
  auto canUnload = GetProcAddressAs<HRESULT (*)()>(module, "DllCanUnloadNow");
  ASSERT_NE(canUnload, nullptr);
  EXPECT_EQ(canUnload(), S_OK);
  {
    CComPtr<ICalculator> calc = NewCalculator();
    EXPECT_EQ(canUnload(), S_FALSE);
  }
  EXPECT_EQ(canUnload(), S_OK);
  CComPtr<IClassFactory> factory;
  CoGetClassObjectFromLibrary(VL_TEST_SERVER, CLSID_VlTestCalculator, IID_IClassFactory,
                              reinterpret_cast<void**>(&factory));
  factory->LockServer(TRUE);
  factory.Release();
  EXPECT_EQ(canUnload(), S_FALSE);
  CoGetClassObjectFromLibrary(VL_TEST_SERVER, CLSID_VlTestCalculator, IID_IClassFactory,
                              reinterpret_cast<void**>(&factory));
  factory->LockServer(FALSE);
  factory.Release();
  EXPECT_EQ(canUnload(), S_OK);
  FreeLibrary(module);
}

// A table that does not match its method is refused at once, naming the member.
struct IBadlyDeclared : IDispatch {
  STDMETHOD(Two)(LONG a, LONG b) = 0;
};
VL_DEFINE_IID(IBadlyDeclared, "{0E4C7B2A-9D51-4F3A-8C26-7A1B3E5D9F10}")
VL_BEGIN_DISP_MAP(IBadlyDeclared)
VL_DISP_METHOD(L"Two", 1, &IBadlyDeclared::Two, L"a")
VL_END_DISP_MAP()

TEST(DispatchDeathTest, MismatchedTableEndsTheProcess) {
  EXPECT_DEATH(DispInfoOf<IBadlyDeclared>(), "dispatch member Two: 1 parameter texts for 2 parameters");
}

// Connection points: a source with one event interface and a dispatch sink.
struct IEvents : IDispatch {
  STDMETHOD(OnValue)(LONG value) = 0;
};
VL_DEFINE_IID(IEvents, "{0E4C7B2A-9D51-4F3A-8C26-7A1B3E5D9F11}")
VL_BEGIN_DISP_MAP(IEvents)
VL_DISP_METHOD(L"OnValue", 1, &IEvents::OnValue, L"value")
VL_END_DISP_MAP()

class CSink : public CComObjectRoot, public CDispatchImpl<IEvents> {
 public:
  using Interfaces = InterfaceList<IEvents>;
  STDMETHODIMP OnValue(LONG value) override {
    received.push_back(value);
    return S_OK;
  }
  std::vector<LONG> received;
};

class CSource : public CComObjectRoot, public IConnectionPointContainer {
 public:
  using Interfaces = InterfaceList<IConnectionPointContainer>;
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override { return E_NOTIMPL; }
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
    return FindConnectionPointIn({&events}, iid, out);
  }
  CConnectionPoint events{this, IID_IEvents};
};

TEST(ConnectionPoints, SinksAdviseReceiveAndUnadvise) {
  CComObject<CSource>* source = nullptr;
  ASSERT_EQ(CComObject<CSource>::CreateInstance(&source), S_OK);
  CComPtr<IConnectionPointContainer> container(source);
  CComObject<CSink>* sink = nullptr;
  ASSERT_EQ(CComObject<CSink>::CreateInstance(&sink), S_OK);
  CComPtr<IEvents> sinkRef(sink);

  CComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(IID_IEvents, &point), S_OK);
  CComPtr<IConnectionPoint> none;
  EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &none), CONNECT_E_NOCONNECTION);
  DWORD first = 0, second = 0;
  ASSERT_EQ(point->Advise(sinkRef, &first), S_OK);
  ASSERT_EQ(point->Advise(sinkRef, &second), S_OK);
  EXPECT_NE(first, second);

  CComVariant value(5);
  EXPECT_EQ(FireInvoke(source->events, 1, &value, 1), S_OK);
  EXPECT_EQ(sink->received, (std::vector<LONG>{5, 5}));
  EXPECT_EQ(point->Unadvise(first), S_OK);
  EXPECT_EQ(point->Unadvise(first), CONNECT_E_NOCONNECTION);
  FireInvoke(source->events, 1, &value, 1);
  EXPECT_EQ(sink->received.size(), 3u);

  CComObject<CSource>* notASink = nullptr;
  CComObject<CSource>::CreateInstance(&notASink);
  CComPtr<IUnknown> wrong(static_cast<IConnectionPointContainer*>(notASink));
  DWORD cookie = 0;
  EXPECT_EQ(point->Advise(wrong, &cookie), CONNECT_E_CANNOTCONNECT);
  point->Unadvise(second);
}

// A source whose point is a dispinterface the sinks do not name.
const IID IID_IOtherEvents = MakeGuid("{5B2E9C41-7A3D-4E86-B1F0-2C9D8E7A6B35}");
class CDispSource : public CComObjectRoot, public IConnectionPointContainer {
 public:
  using Interfaces = InterfaceList<IConnectionPointContainer>;
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override { return E_NOTIMPL; }
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
    return FindConnectionPointIn({&events, &strict}, iid, out);
  }
  CConnectionPoint events{this, IID_IOtherEvents, CConnectionPoint::Kind::kDispinterface};
  CConnectionPoint strict{this, IID_IEvents};
};

TEST(ConnectionPoints, ADispinterfacePointTakesASinksDispatchAndReportsEachChange) {
  CComObject<CDispSource>* source = nullptr;
  ASSERT_EQ(CComObject<CDispSource>::CreateInstance(&source), S_OK);
  CComPtr<IConnectionPointContainer> container(source);
  std::vector<size_t> changes;
  source->events.SetConnectionHook([&](size_t connections) { changes.push_back(connections); });
  CComObject<CSink>* sink = nullptr;
  ASSERT_EQ(CComObject<CSink>::CreateInstance(&sink), S_OK);
  CComPtr<IEvents> sinkRef(sink);

  DWORD first = 0, second = 0;
  ASSERT_EQ(AtlAdvise(container, sinkRef, IID_IOtherEvents, &first), S_OK);
  ASSERT_EQ(AtlAdvise(container, sinkRef, IID_IOtherEvents, &second), S_OK);
  CComVariant value(3);
  EXPECT_EQ(FireInvoke(source->events, 1, &value, 1), S_OK);
  EXPECT_EQ(sink->received, (std::vector<LONG>{3, 3}));
  EXPECT_EQ(AtlUnadvise(container, IID_IOtherEvents, first), S_OK);
  source->events.UnadviseAll();
  EXPECT_EQ(AtlUnadvise(container, IID_IOtherEvents, second), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(changes, (std::vector<size_t>{1, 2, 1, 0}));
  DWORD cookie = 0;
  EXPECT_EQ(AtlAdvise(sinkRef, sinkRef, IID_IOtherEvents, &cookie), E_NOINTERFACE) << "the sink holds no points";
  EXPECT_EQ(AtlAdvise(container, sinkRef, IID_IDispatch, &cookie), CONNECT_E_NOCONNECTION);
}

}  // namespace
