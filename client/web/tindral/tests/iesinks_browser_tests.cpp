// The recorder's browser and document sinks on the Internet Explorer stand-in: the handle's
// sink serves a new window with a second launcher, hears its documents complete, and the
// handle undoes the connections it keeps; a press on a SPAN inside a link is the link's.
#include "client/web/tindral/eventhandle.h"
#include "client/web/tindral/iesinks.h"
#include "client/web/tindral/parentanchor.h"
#include "platform/com/connpoint.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

// An event whose source is a given element, as the page hands one to a document sink.
class CClickEvent final : public CMemberlessDispatch<IHTMLEventObj> {
 public:
  explicit CClickEvent(IHTMLElement* source) : source_(source) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_OF(IHTMLEventObj)) return E_NOINTERFACE;
    *ppv = static_cast<IHTMLEventObj*>(this);
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // lives on the test's stack
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP get_srcElement(IHTMLElement** element) override {
    *element = source_;
    if (source_) source_->AddRef();
    return S_OK;
  }
  STDMETHODIMP get_type(BSTR* type) override {
    *type = SysAllocString(L"click");
    return S_OK;
  }

 private:
  IHTMLElement* source_;
};

class TindralSinks : public MshtmlLinksFixture {
 protected:
  void TearDown() override {
    CEventHandle::FreeInstance();
    MshtmlLinksFixture::TearDown();
  }
  CComPtr<IHTMLElement> Element(const wchar_t* id) {
    CComPtr<IDispatch> document;
    browser_->get_Document(&document);
    return ElementById(document, id);
  }
};

TEST_F(TindralSinks, ABlankTargetOpensInASecondLauncherWhoseDocumentCompleteReachesTheSameSink) {
  CEventHandle* events = CEventHandle::GetInstance();
  CComPtr<IDispatch> sink;
  ASSERT_EQ(S_OK, events->GetBrowserSink(&sink));
  auto* browserSink = static_cast<CBrowserSink*>(static_cast<IBrowserSink*>(sink.p));
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, AtlAdvise(browser_, sink, DIID_DWebBrowserEvents2, &cookie));
  ASSERT_NO_FATAL_FAILURE(ClickOut());

  const std::wstring other = Utf8ToWide(a_->Url("other.html"));
  std::vector<NewWindowRecord> windows;
  ASSERT_TRUE(PumpUntil([&] {
    windows = events->NewWindows();
    return windows.size() == 1 && UrlOf(windows[0].browser) == other && browserSink->GetDocumentCompleteCount() > 0;
  })) << "the new window's page never completed";
  SHANDLE_PTR frame = 0;
  ASSERT_EQ(S_OK, windows[0].browser->get_HWND(&frame));
  DWORD pid = 0;
  GetWindowThreadProcessId(LongToHwnd(LONG(frame)), &pid);
  EXPECT_NE(pid_t(pid), launcher_->Pid()) << "the window must open in a launcher of its own";
  EXPECT_FALSE(WaitFor([&] { return TabsOfLauncher(launcher_->Pid()) != 1; }, 3)) << "Chromium's own window stays";

  // The handle undoes what it keeps: the sink is no longer connected to the new browser.
  CComPtr<IWebBrowser2> opened = windows[0].browser;
  const DWORD openedCookie = windows[0].cookie;
  events->UnadviseNewWindows();
  EXPECT_TRUE(events->NewWindows().empty());
  EXPECT_EQ(AtlUnadvise(opened, DIID_DWebBrowserEvents2, openedCookie), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(S_OK, AtlUnadvise(browser_, DIID_DWebBrowserEvents2, cookie));
  EXPECT_EQ(S_OK, opened->Quit());
  EXPECT_TRUE(WaitFor([&] { return TabsOfLauncher(pid_t(pid)) == 0; }));
}

TEST_F(TindralSinks, ANewWindowWithBadArgumentsFailsAndOpensNothing) {
  CEventHandle* events = CEventHandle::GetInstance();
  CComPtr<IDispatch> sink;
  ASSERT_EQ(S_OK, events->GetBrowserSink(&sink));
  auto* browserSink = static_cast<CBrowserSink*>(static_cast<IBrowserSink*>(sink.p));
  const size_t tabs = vl_mshtml::ListLauncherTabs().size();
  VARIANT args[2];
  args[0].vt = VT_BYREF | VT_BOOL;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  args[0].pboolVal = &cancel;
  args[1].vt = VT_I4;  // where the window's out-parameter belongs
  args[1].lVal = 7;
  DISPPARAMS wrong{args, nullptr, 2, 0};
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(browserSink->NewWindow(&wrong), -1);
  EXPECT_EQ(browserSink->NewWindow(&none), -1);
  EXPECT_EQ(browserSink->NewWindow(nullptr), -1);
  EXPECT_EQ(sink->Invoke(DISPID_NEWWINDOW2, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
            E_INVALIDARG);
  EXPECT_EQ(browserSink->DocumentComplete(&none), -1);
  EXPECT_EQ(browserSink->GetDocumentCompleteCount(), 0);
  EXPECT_TRUE(events->NewWindows().empty());
  EXPECT_EQ(vl_mshtml::ListLauncherTabs().size(), tabs) << "no browser may be started";
}

TEST_F(TindralSinks, ASpanInsideALinkReachesTheAnchor) {
  CComPtr<IHTMLElement> inner = Element(L"inner"), link = Element(L"link"), free = Element(L"free");
  ASSERT_TRUE(inner && link && free);
  CComPtr<IHTMLElement> anchor;
  ASSERT_TRUE(GetParentAnchor(inner, &anchor));
  CComQIPtr<IObjectIdentity> identity(anchor);
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->IsEqualObject(link), S_OK);
  EXPECT_FALSE(GetParentAnchor(free, &anchor));
  EXPECT_FALSE(anchor);
  EXPECT_FALSE(GetParentAnchor(nullptr, &anchor));

  CComPtr<IDocumentSink> sink;
  ASSERT_EQ(S_OK, CreateComObject<CDocumentSink>(&sink));
  auto* documentSink = static_cast<CDocumentSink*>(sink.p);
  const struct {
    IHTMLElement* source;
    const wchar_t* tag;
    IHTMLElement* taken;
  } cases[] = {{inner, L"A", link}, {free, L"SPAN", free}, {link, L"A", link}};
  for (const auto& c : cases) {
    CClickEvent event(c.source);
    VARIANT arg;
    arg.vt = VT_DISPATCH;
    arg.pdispVal = &event;
    DISPPARAMS params{&arg, nullptr, 1, 0};
    EXPECT_EQ(sink->Invoke(-600, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(documentSink->GetLastTag(), c.tag);
    CComQIPtr<IObjectIdentity> taken(documentSink->GetLastElement());
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->IsEqualObject(c.taken), S_OK) << WideToUtf8(c.tag);
  }
  // Without an event object the sink fails and takes nothing.
  VARIANT empty;
  empty.vt = VT_EMPTY;
  DISPPARAMS bad{&empty, nullptr, 1, 0};
  EXPECT_EQ(sink->Invoke(-600, IID_NULL, 0, DISPATCH_METHOD, &bad, nullptr, nullptr, nullptr), E_POINTER);
  EXPECT_EQ(sink->Invoke(-600, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
}

}  // namespace
