// The browser application class and a tab browser's DWebBrowserEvents2: a new browser is
// a launcher of its own; a sink hears a new window and documents complete on the thread
// that advised it, and a browser it hands back gets the page while Chromium's window closes.
#include <functional>

#include "platform/com/cocreate.h"
#include "platform/com/connpoint.h"
#include "platform/com/memberlessdispatch.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

// A sink that serves a new window as told and notes the documents completed.
class CSink final : public CMemberlessDispatch<IDispatch> {
 public:
  enum class Serve { kLeave, kNewBrowser, kCancel };
  explicit CSink(Serve serve) : serve_(serve) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override { return --refs_; }  // lives on the test's stack
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    threads_.push_back(GetCurrentThreadId());
    if (id == DISPID_NEWWINDOW2 && params->cArgs == 2) {
      ++newWindows_;
      VARIANT& ppDisp = params->rgvarg[1];
      if (serve_ == Serve::kCancel) *params->rgvarg[0].pboolVal = VARIANT_TRUE;
      if (serve_ == Serve::kNewBrowser &&
          SUCCEEDED(CoCreateInstance(CLSID_InternetExplorer, nullptr, CLSCTX_LOCAL_SERVER, IID_OF(IWebBrowser2),
                                     reinterpret_cast<void**>(&served_)))) {
        Advise(served_, &servedCookie_);
        served_.p->AddRef();
        *ppDisp.ppdispVal = served_;
      }
    }
    if (id == DISPID_DOCUMENTCOMPLETE && params->cArgs == 2) {
      CComQIPtr<IWebBrowser2> browser(params->rgvarg[1].pdispVal);
      completed_.push_back(UrlOf(browser));
    }
    return S_OK;
  }
  HRESULT Advise(IUnknown* browser, DWORD* cookie) {
    return AtlAdvise(browser, static_cast<IDispatch*>(this), DIID_DWebBrowserEvents2, cookie);
  }
  static HRESULT Unadvise(IUnknown* browser, DWORD cookie) {
    return AtlUnadvise(browser, DIID_DWebBrowserEvents2, cookie);
  }
  bool Completed(const std::wstring& suffix) const {
    for (const auto& url : completed_)
      if (url.size() >= suffix.size() && url.compare(url.size() - suffix.size(), suffix.size(), suffix) == 0)
        return true;
    return false;
  }

  Serve serve_;
  ULONG refs_ = 0;
  int newWindows_ = 0;
  std::vector<DWORD> threads_;
  std::vector<std::wstring> completed_;
  CComPtr<IWebBrowser2> served_;
  DWORD servedCookie_ = 0;
};

class BrowserEvents : public MshtmlLinksFixture {};

TEST(IEApplication, CreatingOneStartsALauncherWithNoPageAndHandsOutItsBrowser) {
  ASSERT_TRUE(MshtmlTestRuntime().ok());
  setenv("VL_IE_HEADLESS", "1", 1);
  CComPtr<IWebBrowser2> browser;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_InternetExplorer, nullptr, CLSCTX_LOCAL_SERVER, IID_OF(IWebBrowser2),
                                   reinterpret_cast<void**>(&browser)));
  EXPECT_EQ(UrlOf(browser), L"about:blank");
  SHANDLE_PTR frame = 0;
  ASSERT_EQ(S_OK, browser->get_HWND(&frame));
  DWORD pid = 0;
  GetWindowThreadProcessId(LongToHwnd(LONG(frame)), &pid);
  EXPECT_EQ(TabsOfLauncher(pid_t(pid)), 1u);
  // Its last tab closed, the launcher ends.
  ASSERT_EQ(S_OK, browser->Quit());
  EXPECT_TRUE(WaitFor([&] { return TabsOfLauncher(pid_t(pid)) == 0; }));
}

TEST_F(BrowserEvents, ABlankTargetOpensInTheHandedBackBrowserWhoseDocumentCompleteReachesTheSameSink) {
  CSink sink(CSink::Serve::kNewBrowser);
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, sink.Advise(browser_, &cookie));
  ClickOut();
  ASSERT_TRUE(PumpUntil([&] { return sink.Completed(L"/other.html"); })) << "the new browser's page never completed";
  EXPECT_EQ(sink.newWindows_, 1);
  ASSERT_TRUE(sink.served_);
  EXPECT_EQ(UrlOf(sink.served_), Utf8ToWide(a_->Url("other.html")));
  for (DWORD thread : sink.threads_) EXPECT_EQ(thread, GetCurrentThreadId());
  // Chromium's own window for the link closed; the fixture's launcher keeps its one tab.
  EXPECT_FALSE(WaitFor([&] { return TabsOfLauncher(launcher_->Pid()) != 1; }, 3));
  // A closing tab drops its connections: the sink's cookie on it names nothing after.
  DWORD servedCookie = sink.servedCookie_;
  CComPtr<IWebBrowser2> served = sink.served_;
  ASSERT_EQ(S_OK, served->Quit());
  EXPECT_TRUE(PumpUntil([&] { return CSink::Unadvise(served, servedCookie) == CONNECT_E_NOCONNECTION; }));
  EXPECT_EQ(S_OK, CSink::Unadvise(browser_, cookie));
}

TEST_F(BrowserEvents, ACancelledNewWindowClosesAndOneLeftAloneStays) {
  CSink cancelling(CSink::Serve::kCancel);
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, cancelling.Advise(browser_, &cookie));
  ClickOut();
  ASSERT_TRUE(PumpUntil([&] { return cancelling.newWindows_ == 1; }));
  EXPECT_FALSE(WaitFor([&] { return TabsOfLauncher(launcher_->Pid()) != 1; }, 3));
  ASSERT_EQ(S_OK, CSink::Unadvise(browser_, cookie));

  CSink leaving(CSink::Serve::kLeave);
  ASSERT_EQ(S_OK, leaving.Advise(browser_, &cookie));
  ClickOut();
  ASSERT_TRUE(PumpUntil([&] { return leaving.newWindows_ == 1; }));
  EXPECT_TRUE(WaitFor([&] { return TabsOfLauncher(launcher_->Pid()) == 2; })) << "a window no sink served stays";
  EXPECT_EQ(cancelling.newWindows_, 1) << "an unadvised sink hears nothing";
  ASSERT_EQ(S_OK, CSink::Unadvise(browser_, cookie));
}

}  // namespace
