// CUIEventSink against a small DOM-like event target and event objects of our own (the
// Internet Explorer stand-in's DOM is not in the tree yet).
#include <gtest/gtest.h>

#include <vector>

#include "client/web/ferrund/sinks/sinks.h"
#include "client/web/ferrund/sinks/uieventsink.h"
#include "platform/com/dispimpl.h"
#include "platform/com/object.h"

namespace {

struct ITestTarget : IDispatch {
  STDMETHOD(addEventListener)(BSTR type, IDispatch* listener, VARIANT_BOOL capture) = 0;
  STDMETHOD(removeEventListener)(BSTR type, IDispatch* listener, VARIANT_BOOL capture) = 0;
  STDMETHOD(get_srcElement)(IDispatch** element) = 0;
};
VL_DEFINE_IID(ITestTarget, "{1D7C9A40-55E2-4B8F-9C3A-7E0B6F2D8A11}")
VL_BEGIN_DISP_MAP(ITestTarget)
VL_DISP_METHOD(L"addEventListener", 1, &ITestTarget::addEventListener, L"type", L"listener", L"capture")
VL_DISP_METHOD(L"removeEventListener", 2, &ITestTarget::removeEventListener, L"type", L"listener", L"capture")
VL_DISP_PROPGET(L"srcElement", 3, &ITestTarget::get_srcElement, L"element")
VL_END_DISP_MAP()

// An element that is also an event target, and an event whose source is an element.
class CTestNode : public CComObjectRoot, public CDispatchImpl<ITestTarget> {
 public:
  using Interfaces = InterfaceList<ITestTarget>;
  STDMETHODIMP addEventListener(BSTR type, IDispatch* listener, VARIANT_BOOL capture) override {
    calls.push_back(L"add " + std::wstring(type ? type : L"") + (capture ? L" capture" : L""));
    listeners.push_back(listener);
    return S_OK;
  }
  STDMETHODIMP removeEventListener(BSTR type, IDispatch*, VARIANT_BOOL) override {
    calls.push_back(L"remove " + std::wstring(type ? type : L""));
    listeners.clear();
    return S_OK;
  }
  STDMETHODIMP get_srcElement(IDispatch** element) override {
    *element = source;
    if (source) source->AddRef();
    return S_OK;
  }
  std::vector<std::wstring> calls;
  std::vector<CComPtr<IDispatch>> listeners;
  IDispatch* source = nullptr;
};

HRESULT Fire(IDispatchEx* sink, DISPID id, IDispatch* event) {
  VARIANT args[2];
  VariantInit(&args[0]);
  args[1].vt = VT_DISPATCH;
  args[1].pdispVal = event;
  DISPPARAMS params{args, nullptr, 2, 0};
  return sink->InvokeEx(id, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

TEST(UIEventSink, CountsOnlyEventsOfItsElementWhileAttached) {
  CComPtr<ITestTarget> target, other, event;
  ASSERT_EQ(CreateComObject<CTestNode>(&target), S_OK);
  ASSERT_EQ(CreateComObject<CTestNode>(&other), S_OK);
  ASSERT_EQ(CreateComObject<CTestNode>(&event), S_OK);
  auto* node = static_cast<CTestNode*>(target.p);
  auto* sink = new CUIEventSink(CUIEventSink::EVENT_CLICK, target);
  sink->AddRef();
  ASSERT_TRUE(sink->Advise(target));
  EXPECT_TRUE(sink->IsConnected());
  EXPECT_EQ(node->calls, std::vector<std::wstring>{L"add click capture"});
  ASSERT_EQ(node->listeners.size(), 1u);

  auto* fired = static_cast<CTestNode*>(event.p);
  fired->source = target;
  EXPECT_EQ(Fire(sink, 0, event), S_OK);
  EXPECT_EQ(Fire(sink, 0, event), S_OK);
  fired->source = other;
  EXPECT_EQ(Fire(sink, 0, event), static_cast<HRESULT>(0xFFFFFFFF));  // another element: not counted
  EXPECT_EQ(Fire(sink, 1, event), S_OK);                              // not the default member
  EXPECT_EQ(sink->GetEventCount(), 2);

  EXPECT_TRUE(sink->Unadvise());
  EXPECT_FALSE(sink->IsConnected());
  EXPECT_TRUE(node->listeners.empty());
  sink->Release();
}

TEST(ElementSink, CountsEventsWithASourceElementWhateverTheMember) {
  CComPtr<ferrund::IElementSink> sink;
  CComPtr<ITestTarget> event, element;
  ASSERT_EQ(CreateComObject<ferrund::CElementSink>(&sink), S_OK);
  ASSERT_EQ(CreateComObject<CTestNode>(&event), S_OK);
  ASSERT_EQ(CreateComObject<CTestNode>(&element), S_OK);
  VARIANT arg;
  arg.vt = VT_DISPATCH;
  arg.pdispVal = event;
  DISPPARAMS params{&arg, nullptr, 1, 0};
  EXPECT_EQ(sink->Invoke(5, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), E_POINTER);  // no source
  static_cast<CTestNode*>(event.p)->source = element;
  for (DISPID id : {5, -600, 7})
    EXPECT_EQ(sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(static_cast<ferrund::CElementSink*>(sink.p)->GetEventCount(), 3);
  EXPECT_EQ(sink->Invoke(5, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
}

TEST(UIEventSink, AnswersTheScriptEngineInterfacesOnly) {
  auto* sink = new CUIEventSink(CUIEventSink::EVENT_ANY, nullptr);
  sink->AddRef();
  void* found = nullptr;
  EXPECT_EQ(sink->QueryInterface(IID_IDispatchEx, &found), S_OK);
  static_cast<IUnknown*>(found)->Release();
  EXPECT_EQ(sink->QueryInterface(IID_OF(ITestTarget), &found), E_NOINTERFACE);
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(sink->Unadvise());  // nothing attached
  EXPECT_FALSE(sink->Advise(nullptr));
  sink->Release();
}

}  // namespace
