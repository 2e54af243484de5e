// Tabs of a headed stand-in: the frame's accessible tab row lists the tabs in opening
// order, described by title and address, and bringing an element's browser forward
// selects the tab that shows it.

#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "platform/base/systime.h"
#include "platform/input/testing/private_display_suite.h"
#include "platform/mshtml/tests/mshtml_fixture.h"
#include "platform/user/oleacc.h"

namespace {

HWND TabRowOf(HWND frame) {
  HWND h = frame;
  for (const wchar_t* name : {L"WorkerW", L"ReBarWindow32", L"TabBandClass", L"DirectUIHWND"})
    h = h ? FindWindowEx(h, nullptr, name, nullptr) : nullptr;
  return h;
}

// Descriptions of the tabs in the row's page tab list.
std::vector<std::wstring> TabDescriptions(HWND row) {
  std::vector<std::wstring> descriptions;
  CComPtr<IAccessible> root;
  if (FAILED(AccessibleObjectFromWindow(row, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&root))))
    return {};
  VARIANT children[8];
  LONG count = 0, obtained = 0;
  root->get_accChildCount(&count);
  AccessibleChildren(root, 0, count, children, &obtained);
  for (LONG i = 0; i < obtained; ++i) {
    CComQIPtr<IAccessible> list(children[i].pdispVal);
    CComVariant role;
    list->get_accRole(AccSelf(), &role);
    if (role.lVal == ROLE_SYSTEM_PAGETABLIST) {
      LONG tabs = 0;
      list->get_accChildCount(&tabs);
      for (LONG t = 1; t <= tabs; ++t) {
        VARIANT which = AccSelf();
        which.lVal = t;
        CComPtr<IDispatch> tab;
        list->get_accChild(which, &tab);
        CComBSTR description;
        CComQIPtr<IAccessible>(tab)->get_accDescription(AccSelf(), &description);
        descriptions.push_back(description ? description.m_str : L"");
      }
    }
    VariantClear(&children[i]);
  }
  return descriptions;
}

class IETabs : public PrivateDisplaySuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DisplayReady()) << "Xvfb could not be started";
    ASSERT_TRUE(MshtmlTestRuntime().ok());
    m_site.Page("first.html",
                "<html><head><title>first</title></head><body>"
                "<a id='open' href='/second.html' target='_blank'>open</a></body></html>");
    m_site.Page("second.html", "<html><head><title>second</title></head><body><p id='p'>2</p></body></html>");
    m_launcher =
        std::make_unique<CLauncherProcess>(std::vector<std::string>{"-nohome", m_site.Url("first.html")}, false);
    std::vector<vl_mshtml::LauncherTab> tabs = m_launcher->WaitForTabs(1);
    ASSERT_EQ(tabs.size(), 1u);
    m_first = DocumentOfContentWindow<IHTMLDocument2>(tabs[0].server);
    ASSERT_TRUE(m_first);
    CIEBrowserCommon().WaitDocReady(m_first);
    ElementById(m_first, L"open")->click();
    tabs = m_launcher->WaitForTabs(2);
    ASSERT_EQ(tabs.size(), 2u);
    for (const vl_mshtml::LauncherTab& tab : tabs) {
      CComPtr<IHTMLDocument2> document = DocumentOfContentWindow<IHTMLDocument2>(tab.server);
      if (document && document != m_first && !ElementById(document, L"open")) m_second = document;
    }
    ASSERT_TRUE(m_second);
    CIEBrowserCommon().WaitDocReady(m_second);
  }
  void TearDown() override { m_launcher.reset(); }

  static std::wstring Visibility(IHTMLDocument2* document) {
    CComPtr<IHTMLWindow2> window;
    document->get_parentWindow(&window);
    CComVariant result;
    if (window)
      window->execScript(CComBSTR(L"document.body.setAttribute('data-shown', document.visibilityState)"),
                         CComBSTR(L"JavaScript"), &result);
    CComPtr<IHTMLElement> body;
    document->get_body(&body);
    CComVariant shown;
    if (body) body->getAttribute(CComBSTR(L"data-shown"), 0, &shown);
    return shown.vt == VT_BSTR && shown.bstrVal ? shown.bstrVal : L"";
  }
  // Brings the browser of the element forward as an action does.
  static HRESULT Activate(IHTMLDocument2* document) {
    CComPtr<IHTMLElement> body;
    document->get_body(&body);
    CComPtr<IWebBrowser2> browser;
    if (FAILED(CActionCommon::GetEleIBrowser(body, &browser))) return E_FAIL;
    HWND content = nullptr;
    CIEBrowserCommon().GetIWebBrowserHwnd(browser, &content);
    return CActionCommon::ActiveWebBrowser(browser, content);
  }

  CFixtureSite m_site;
  std::unique_ptr<CLauncherProcess> m_launcher;
  CComPtr<IHTMLDocument2> m_first, m_second;
};

TEST_F(IETabs, RowDescribesTabsInOpeningOrder) {
  HWND row = TabRowOf(FindWindow(L"IEFrame", nullptr));
  ASSERT_TRUE(row);
  std::vector<std::wstring> descriptions;
  ASSERT_TRUE(WaitFor([&] {
    return (descriptions = TabDescriptions(row)).size() == 2 && descriptions[1].find(L"second\n") == 0;
  })) << descriptions.size();
  EXPECT_EQ(descriptions[0], L"first\n" + Utf8ToWide(m_site.Url("first.html")));
  EXPECT_EQ(descriptions[1], L"second\n" + Utf8ToWide(m_site.Url("second.html")));
}

TEST_F(IETabs, ActivatingAnElementsBrowserSelectsItsTab) {
  ASSERT_TRUE(WaitFor([&] { return Visibility(m_second) == L"visible"; })) << "the opened tab comes to the front";
  EXPECT_EQ(Visibility(m_first), L"hidden");

  EXPECT_EQ(Activate(m_first), S_OK);
  EXPECT_TRUE(WaitFor([&] { return Visibility(m_first) == L"visible"; }));
  EXPECT_EQ(Visibility(m_second), L"hidden");
  // The frame window takes the selected tab's title.
  EXPECT_TRUE(WaitFor([] {
    wchar_t title[64] = {};
    GetWindowText(FindWindow(L"IEFrame", nullptr), title, 64);
    return std::wstring(title) == L"first";
  }));

  EXPECT_EQ(Activate(m_second), S_OK);
  EXPECT_TRUE(WaitFor([&] { return Visibility(m_second) == L"visible"; }));
  EXPECT_EQ(Visibility(m_first), L"hidden");

  // An address no tab shows leaves the selection as it is.
  EXPECT_EQ(CActionCommon::SetTabActive(FindWindow(L"IEFrame", nullptr), L"http://127.0.0.1:1/none.html"), 0);
  Sleep(500);
  EXPECT_EQ(Visibility(m_second), L"visible");
}

}  // namespace
