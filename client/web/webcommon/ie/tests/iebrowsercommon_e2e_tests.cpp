// Browser access on the stand-in: a test process drives launchers it opens itself.
#include <dirent.h>
#include <signal.h>

#include <fstream>

#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/mshtml/testing/fixture_sites.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

std::wstring Launcher() { return Utf8ToWide(std::string(VL_STAGE_DIR) + "/iexplore"); }

std::wstring TitleOf(IWebBrowser2* browser) {
  CComPtr<IDispatch> dispatch;
  CComPtr<IHTMLDocument2> document;
  CComBSTR title;
  if (SUCCEEDED(browser->get_Document(&dispatch)) && dispatch &&
      SUCCEEDED(dispatch->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(&document)))) {
    document->get_title(&title);
  }
  return title ? std::wstring(title) : L"";
}

std::vector<std::wstring> ListedTitles() {
  CIEBrowserCommon ie;
  IEBrowserList list;
  ie.GetCurrentIWebBrowsers(&list);
  std::vector<std::wstring> titles;
  for (auto& entry : list) titles.push_back(TitleOf(entry.browser));
  std::sort(titles.begin(), titles.end());
  return titles;
}

// Processes this test program started (the launchers Open started) that have not ended.
std::vector<pid_t> RunningChildren() {
  DIR* proc = opendir("/proc");
  std::vector<pid_t> running;
  while (dirent* entry = proc ? readdir(proc) : nullptr) {
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string pid, name, state;
    long ppid = 0;
    if (stat >> pid >> name >> state >> ppid && ppid == long(getpid()) && state != "Z") {
      running.push_back(pid_t(std::stol(pid)));
    }
  }
  if (proc) closedir(proc);
  return running;
}

class IEBrowserCommonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MshtmlTestRuntime();
    setenv("VL_IE_HEADLESS", "1", 1);
    m_site.Page("index.html",
                "<html><head><title>Page A</title></head><body>"
                "<a id='more' href='/other.html' target='_blank'>more</a></body></html>");
    m_site.Page("other.html", "<html><head><title>Other page</title></head><body>other</body></html>");
    m_site.Page("slow.html", "<html><head><title>Slow</title></head><body><img src='/slow'></body></html>");
  }
  void TearDown() override {
    // Whatever a test left open (a blank tab keeps its launcher) ends here.
    for (pid_t child : RunningChildren()) kill(child, SIGTERM);
    EXPECT_TRUE(WaitFor([] { return RunningChildren().empty(); }, 20)) << "a launcher did not end";
  }
  // A launcher on the start page, and a second tab opened from it.
  CComPtr<IWebBrowser2> OpenTwoTabs() {
    CIEBrowserCommon ie;
    CComPtr<IWebBrowser2> browser;
    EXPECT_TRUE(ie.Open(Launcher(), Utf8ToWide(m_site.Url("index.html")), L"", &browser));
    if (!browser) return browser;
    CComPtr<IDispatch> dispatch;
    CComPtr<IHTMLDocument3> document;
    CComPtr<IHTMLElement> link;
    browser->get_Document(&dispatch);
    dispatch->QueryInterface(IID_OF(IHTMLDocument3), reinterpret_cast<void**>(&document));
    document->getElementById(CComBSTR(L"more"), &link);
    link->click();
    EXPECT_TRUE(WaitFor([] { return ListedTitles().size() == 2; }));
    return browser;
  }

  CFixtureSite m_site;
};

}  // namespace

TEST_F(IEBrowserCommonTest, OpenFailsAtOnceWithoutABrowser) {
  CIEBrowserCommon ie;
  CComPtr<IWebBrowser2> browser;
  EXPECT_FALSE(ie.Open(L"/nonexistent/iexplore", L"http://127.0.0.1/", L"", &browser));
  EXPECT_FALSE(ie.Open(L"/tmp", L"http://127.0.0.1/", L"", &browser));
  // A program that ends without a browser: FALSE as soon as it ended.
  ULONGLONG start = GetTickCount64();
  EXPECT_FALSE(ie.Open(L"/bin/true", L"http://127.0.0.1/", L"", &browser));
  EXPECT_LT(GetTickCount64() - start, 5000u);
  EXPECT_FALSE(browser);
}

TEST_F(IEBrowserCommonTest, OpenListsTabsAndCloseMatchesByMode) {
  CComPtr<IWebBrowser2> browser = OpenTwoTabs();
  ASSERT_TRUE(browser);
  EXPECT_EQ(TitleOf(browser), L"Page A");
  EXPECT_EQ(ListedTitles(), (std::vector<std::wstring>{L"Other page", L"Page A"}));
  // A blank tab is no listed browser.
  CComPtr<IDispatch> dispatch;
  CComPtr<IHTMLWindow2> window;
  browser->get_Document(&dispatch);
  CComQIPtr<IHTMLDocument2>(dispatch)->get_parentWindow(&window);
  CComVariant ignored;
  window->execScript(CComBSTR(L"window.open('about:blank')"), CComBSTR(L"JScript"), &ignored);
  Sleep(1000);
  EXPECT_EQ(ListedTitles().size(), 2u);

  CIEBrowserCommon ie;
  struct Case {
    const wchar_t* property;
    const wchar_t* expected;
    LONG mode;
  };
  // Nothing of these closes a page: a wrong case, a partial value in exact mode, an
  // unknown mode, an unknown property.
  for (const Case& c : {Case{L"title", L"other", kMatchPartial}, Case{L"title", L"Other", kMatchExact},
                        Case{L"title", L"Other page", 2}, Case{L"name", L"Other page", kMatchExact}}) {
    EXPECT_TRUE(ie.Close(c.property, c.expected, c.mode));
    EXPECT_EQ(ListedTitles().size(), 2u) << WideToUtf8(c.property) << " " << WideToUtf8(c.expected);
  }
  EXPECT_TRUE(ie.Close(L"TITLE", L"Other", kMatchPartial));
  EXPECT_TRUE(WaitFor([] { return ListedTitles() == std::vector<std::wstring>{L"Page A"}; }));
  // Mode 1 with an empty value closes every listed page; the launcher ends with its last tab.
  EXPECT_TRUE(ie.Close(L"Url", L"", kMatchPartial));
  EXPECT_TRUE(WaitFor([] { return vl_mshtml::ListLauncherTabs().empty(); }));
}

TEST_F(IEBrowserCommonTest, QuitEndsInServerUnavailable) {
  CIEBrowserCommon ie;
  CComPtr<IWebBrowser2> browser;
  ASSERT_TRUE(ie.Open(Launcher(), Utf8ToWide(m_site.Url("index.html")), L"", &browser));
  EXPECT_EQ(ie.WaitReadyState(browser, 10000), S_OK);
  HWND content = nullptr;
  ie.GetIWebBrowserHwnd(browser, &content);
  EXPECT_EQ(WindowClassName(content), L"Internet Explorer_Server");
  EXPECT_EQ(ie.GetBrowserViewHwnd(browser), content);
  EXPECT_EQ(WindowClassName(GetBrowserWindowHandle(browser)), L"TabWindowClass");
  EXPECT_EQ(ie.Quit(browser), RPC_E_SERVER_UNAVAILABLE);
  EXPECT_EQ(ie.Quit(nullptr), E_NOT_A_BROWSER);
}

TEST_F(IEBrowserCommonTest, CloseAllBrowsersCancelsDialogsFirst) {
  CComPtr<IWebBrowser2> browser = OpenTwoTabs();
  ASSERT_TRUE(browser);
  CComPtr<IDispatch> dispatch;
  CComPtr<IHTMLDocument2> document;
  CComPtr<IHTMLWindow2> window;
  browser->get_Document(&dispatch);
  dispatch->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(&document));
  document->get_parentWindow(&window);
  CComVariant ignored;
  ASSERT_EQ(
      window->execScript(CComBSTR(L"setTimeout(function() { alert('held'); }, 100)"), CComBSTR(L"JScript"), &ignored),
      S_OK);
  ASSERT_TRUE(WaitFor([] { return FindWindow(L"#32770", nullptr) != nullptr; }));
  CIEBrowserCommon ie;
  EXPECT_TRUE(ie.CloseAllBrowsers());
  EXPECT_TRUE(WaitFor([] { return vl_mshtml::ListLauncherTabs().empty(); }));
}

TEST_F(IEBrowserCommonTest, WaitReadyStateSaysWhenItsTimeOutEndedIt) {
  CIEBrowserCommon ie;
  CComPtr<IWebBrowser2> browser;
  ASSERT_TRUE(ie.Open(Launcher(), Utf8ToWide(m_site.Url("slow.html")), L"", &browser));
  EXPECT_EQ(ie.WaitReadyState(browser, 200), S_FALSE);  // the picture is still coming
  EXPECT_EQ(ie.WaitReadyState(browser, 20000), S_OK);
  EXPECT_EQ(ie.WaitReadyState(nullptr, 100), E_FAIL);
  ie.Quit(browser);
}

TEST_F(IEBrowserCommonTest, HistoryNavigationStopAndPlacement) {
  CIEBrowserCommon ie;
  CComPtr<IWebBrowser2> browser;
  ASSERT_TRUE(ie.Open(Launcher(), Utf8ToWide(m_site.Url("index.html")), L"", &browser));
  auto title_becomes = [&](const wchar_t* title) { return WaitFor([&] { return TitleOf(browser) == title; }, 15); };
  ASSERT_TRUE(title_becomes(L"Page A"));
  EXPECT_EQ(ie.GoBack(browser), E_FAIL);  // nothing before the first page
  EXPECT_EQ(ie.Navigate(browser, Utf8ToWide(m_site.Url("other.html"))), S_OK);
  EXPECT_TRUE(title_becomes(L"Other page"));
  EXPECT_EQ(ie.GoBack(browser), S_OK);
  EXPECT_TRUE(title_becomes(L"Page A"));
  EXPECT_EQ(ie.GoForward(browser), S_OK);
  EXPECT_TRUE(title_becomes(L"Other page"));
  EXPECT_EQ(ie.GoForward(browser), E_FAIL);
  auto url_is = [&](const wchar_t* url) {
    return WaitFor(
        [&] {
          CComBSTR location;
          return SUCCEEDED(browser->get_LocationURL(&location)) && location && std::wstring(location) == url;
        },
        15);
  };
  for (auto go : {&CIEBrowserCommon::GoHome, &CIEBrowserCommon::GoSearch}) {
    EXPECT_EQ((ie.*go)(browser), S_OK);
    EXPECT_TRUE(url_is(L"about:blank"));
    EXPECT_EQ(ie.Navigate(browser, Utf8ToWide(m_site.Url("other.html"))), S_OK);
    EXPECT_TRUE(title_becomes(L"Other page"));
  }

  // Stop ends a load that would go on for seconds.
  EXPECT_EQ(ie.Navigate(browser, Utf8ToWide(m_site.Url("slow.html"))), S_OK);
  EXPECT_TRUE(title_becomes(L"Slow"));
  EXPECT_EQ(ie.Stop(browser), S_OK);
  EXPECT_EQ(ie.WaitReadyState(browser, 2000), S_OK);

  EXPECT_EQ(ie.ValidateBrowser(browser), S_OK);
  EXPECT_EQ(ie.RestoreBrowser(browser), S_OK);
  for (auto command :
       {&CIEBrowserCommon::GoBack, &CIEBrowserCommon::GoForward, &CIEBrowserCommon::GoHome, &CIEBrowserCommon::GoSearch,
        &CIEBrowserCommon::Stop, &CIEBrowserCommon::MaximizeBrowser, &CIEBrowserCommon::ValidateBrowser})
    EXPECT_EQ((ie.*command)(nullptr), E_NOT_A_BROWSER);
  EXPECT_EQ(ie.Navigate(nullptr, L"about:blank"), E_NOT_A_BROWSER);
  ie.Quit(browser);
}
