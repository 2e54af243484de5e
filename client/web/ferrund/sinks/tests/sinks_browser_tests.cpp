// The package's browser sink on the Internet Explorer stand-in: a new window opens in a
// second launcher whose documents complete reach the same sink, and its connection ends
// with that browser's tab; a call with bad arguments opens nothing.
#include "client/web/ferrund/sinks/sinks.h"
#include "platform/com/connpoint.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

class FerrundSinks : public MshtmlLinksFixture {
 protected:
  // The browser of every tab that shows `url`.
  static std::vector<CComPtr<IWebBrowser2>> BrowsersShowing(const std::wstring& url) {
    std::vector<CComPtr<IWebBrowser2>> found;
    CComPtr<IShellWindows> windows;
    LONG count = 0;
    if (FAILED(VlCreateShellWindows(&windows)) || FAILED(windows->get_Count(&count))) return found;
    for (LONG i = 0; i < count; ++i) {
      CComPtr<IDispatch> item;
      CComVariant index(i);
      CComQIPtr<IWebBrowser2> browser;
      if (SUCCEEDED(windows->Item(index, &item)) && (browser = item.p) && UrlOf(browser) == url)
        found.push_back(browser);
    }
    return found;
  }
};

TEST_F(FerrundSinks, ABlankTargetOpensInASecondLauncherWhoseDocumentCompleteReachesTheSameSink) {
  CComPtr<ferrund::IBrowserSink> sink;
  ASSERT_EQ(S_OK, CreateComObject<ferrund::CBrowserSink>(&sink));
  auto* browserSink = static_cast<ferrund::CBrowserSink*>(sink.p);
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, AtlAdvise(browser_, sink, DIID_DWebBrowserEvents2, &cookie));
  ASSERT_NO_FATAL_FAILURE(ClickOut());
  const std::wstring other = Utf8ToWide(a_->Url("other.html"));
  ASSERT_TRUE(PumpUntil([&] { return browserSink->GetDocumentCompleteCount() > 0; }))
      << "the new window's document never completed";
  std::vector<CComPtr<IWebBrowser2>> opened = BrowsersShowing(other);
  ASSERT_EQ(opened.size(), 1u);
  SHANDLE_PTR frame = 0;
  ASSERT_EQ(S_OK, opened[0]->get_HWND(&frame));
  DWORD pid = 0;
  GetWindowThreadProcessId(LongToHwnd(LONG(frame)), &pid);
  EXPECT_NE(pid_t(pid), launcher_->Pid());
  EXPECT_FALSE(WaitFor([&] { return TabsOfLauncher(launcher_->Pid()) != 1; }, 3)) << "Chromium's own window stays";
  EXPECT_EQ(S_OK, AtlUnadvise(browser_, DIID_DWebBrowserEvents2, cookie));
  // Its tab closed, the new browser lets the sink go: only the test holds it then.
  ASSERT_EQ(S_OK, opened[0]->Quit());
  opened.clear();
  EXPECT_TRUE(PumpUntil([&] {
    sink.p->AddRef();
    return sink.p->Release() == 1;
  })) << "the closed tab keeps its connection";
}

TEST_F(FerrundSinks, ANewWindowWithBadArgumentsOpensNothing) {
  CComPtr<ferrund::IBrowserSink> sink;
  ASSERT_EQ(S_OK, CreateComObject<ferrund::CBrowserSink>(&sink));
  const size_t tabs = vl_mshtml::ListLauncherTabs().size();
  VARIANT args[2];
  VARIANT_BOOL cancel = VARIANT_FALSE;
  args[0].vt = VT_BYREF | VT_BOOL;
  args[0].pboolVal = &cancel;
  args[1].vt = VT_BSTR;  // where the window's out-parameter belongs
  args[1].bstrVal = nullptr;
  DISPPARAMS wrong{args, nullptr, 2, 0};
  EXPECT_EQ(sink->Invoke(DISPID_NEWWINDOW2, IID_NULL, 0, DISPATCH_METHOD, &wrong, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(sink->Invoke(DISPID_NEWWINDOW2, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
            E_INVALIDARG);
  Sleep(1000);
  EXPECT_EQ(vl_mshtml::ListLauncherTabs().size(), tabs) << "no browser may be started";
}

}  // namespace
