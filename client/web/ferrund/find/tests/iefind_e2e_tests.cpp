// The Internet Explorer finders on the stand-in: fixture pages from two loopback origins
// (nested and cross-origin frames, duplicate ids, hidden look-alikes, Chinese), a headless
// launcher, the web object proxies loaded as the package loads them.
#include <unistd.h>

#include <chrono>
#include <thread>

#include "client/web/ferrund/find/findcommon.h"
#include "client/web/ferrund/find/ieframefind.h"
#include "client/web/ferrund/find/iepropertysetfind.h"
#include "client/web/ferrund/find/iexpathfind.h"
#include "client/web/ferrund/find/tests/standinpage.h"
#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/varnokmanager.h"
#include "platform/base/module.h"
#include "platform/base/systime.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

DWORD FiveSeconds() { return 5000; }
DWORD TenSeconds() { return 10000; }
DWORD OneSecond() { return 1000; }

const char kIndex[] =
    "<!DOCTYPE html><html><head><title>Find</title></head><body>"
    "<div id='main'><ul><li>a</li><li>b</li><li id='third'>c</li></ul></div>"
    "<div id='second'><input id='user' name='user' type='text'></div>"
    "<input id='dup' data-n='1' name='q'><input id='dup' data-n='2' name='q'>"
    "<button id='go' data-n='hidden' style='display:none'>Login</button><button id='go' data-n='shown'>Login</button>"
    "<span id='名字' data-n='cn'>用户名</span><span data-n='s2'>Logout</span>"
    "<iframe id='A' src='/framea.html'></iframe><iframe id='B' src='B_URL'></iframe>"
    "<iframe id='H' src='/frameh.html' style='display:none'></iframe>"
    "</body></html>";

// The element's data-n, else its id; "" for none.
std::wstring Label(IDispatch* found) {
  CComQIPtr<IHTMLElement> element(found);
  if (!element) return L"";
  CComVariant n;
  element->getAttribute(CComBSTR(L"data-n"), 0, &n);
  if (n.vt == VT_BSTR && n.bstrVal) return n.bstrVal;
  CComBSTR id;
  element->get_id(&id);
  return id ? std::wstring(id) : L"?";
}

std::wstring XPathObject(const std::wstring& value) {
  std::wstring quoted;
  for (wchar_t ch : value) quoted += ch == L'"' ? std::wstring(L"&quot;") : std::wstring(1, ch);
  return L"<Object class=\"WebElement\" identtype=\"0\"><Properties><item name=\"xpath\" value=\"" + quoted +
         L"\" match=\"0\"/></Properties></Object>";
}

class IEFinders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { PlaceVarnokBesideModule(); }
  void SetUp() override {
    ASSERT_TRUE(MshtmlTestRuntime().ok());
    ASSERT_NE(CVarnokManager::GetInstance()->GetObject(), nullptr);
    std::string index = kIndex;
    index.replace(index.find("B_URL"), 5, m_b.Url("frameb.html"));
    m_a.Page("index.html", index);
    m_a.Page("framea.html", "<html><body><iframe id='A1' src='/a1.html'></iframe><p id='pa'>A</p></body></html>");
    m_a.Page("a1.html", "<html><body><p id='deep'>deep</p></body></html>");
    m_b.Page("frameb.html", "<html><body><p id='pb'>B</p></body></html>");
    m_a.Page("frameh.html", "<html><body><p id='ph'>H</p></body></html>");
    m_a.Page("late.html",
             "<html><body><script>setTimeout(function(){var b = document.createElement('button');"
             "b.id = 'late'; document.body.appendChild(b);}, 4000);</script></body></html>");
    m_a.Page("slow.html", "<html><body><p id='p'>x</p><img src='/slow'></body></html>");
  }
  CComPtr<IHTMLDocument2> Open(const std::string& page) { return OpenStandInPage(&m_launcher, m_a.Url(page)); }

  std::wstring ByPath(IHTMLDocument2* document, const std::wstring& value) {
    CComPtr<IDispatch> found;
    HRESULT hr = CIEXPathFindCommon::Find(XPathObject(value), L"xpath", document, 1, &found);
    EXPECT_EQ(SUCCEEDED(hr), found != nullptr) << value;
    return Label(found);
  }
  std::wstring FrameXPath(IHTMLDocument2* document, const wchar_t* id) {
    FrameList frames;
    CWebCommon().GetFramesInPage(document, &frames);
    for (auto& frame : frames) {
      if (Label(CComQIPtr<IDispatch>(frame)) != id) continue;
      CComBSTR value;
      CVarnokManager::GetInstance()->GetObject()->GetElementAttr(CComQIPtr<IDispatch>(frame), CComBSTR(L"xpath"),
                                                                 &value);
      return value ? std::wstring(value) : L"";
    }
    return L"";
  }

  CFixtureSite m_a, m_b;
  std::unique_ptr<CLauncherProcess> m_launcher;
};

TEST_F(IEFinders, XPathDialectWalksChildrenByTagAndPosition) {
  CComPtr<IHTMLDocument2> document = Open("index.html");
  ASSERT_TRUE(document);
  struct Case {
    const wchar_t* value;
    const wchar_t* label;  // "" when nothing is found
  } cases[] = {
      {L"\"/HTML[1]/BODY[1]/DIV[2]\"", L"second"},
      {L"\"/HTML[1]/BODY[1]/div[2]/input[1]\"", L"user"},
      {L"\"//DIV[@id='main']/UL[1]/LI[3]\"", L"third"},
      {L"\"//SPAN[@id='名字']\"", L"cn"},
      {L"\"/HTML[1]/BODY[1]/IFRAME[1]\",\"/HTML[1]/BODY[1]/INPUT[2]\"", L"2"},  // only the last path
      {L"\"/HTML[1]/BODY[1]/BUTTON[1]\"", L"hidden"},
      {L"\"/HTML[1]/BODY\"", L""},                     // no brackets
      {L"\"/HTML[1]/BODY[1]/INPUT[0]\"", L""},         // positions count from 1
      {L"\"/HTML[1]/BODY[1]/INPUT[3]\"", L""},         // beyond the matches
      {L"\"/HTML[1]/BODY[1]/INPUT[99]\"", L""},        // beyond the children
      {L"\"/HTML[1]/BODY[1]/DIV[@id='main']\"", L""},  // an id only in the third piece
      {L"\"//DIV[@id='nothing']/UL[1]\"", L""},
      {L"\"/HTML[1]\"", L""},  // two pieces: nothing to walk
      {L"/HTML[1]", L""},
      {L"\"//DIV[@id='x') or (1=1']\"", L""},
      {L"-1", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ByPath(document, c.value), c.label) << c.value;
}

TEST_F(IEFinders, PropertySetComparesEachCandidateAndTheIndexChooses) {
  CComPtr<IHTMLDocument2> document = Open("index.html");
  ASSERT_TRUE(document);
  struct Case {
    const wchar_t* tag;
    CHashMap::Entry property;  // empty name: nothing compared
    int index;
    const wchar_t* label;
  } cases[] = {
      {L"INPUT", {L"name", L"q", 1, 0}, 1, L"2"},
      {L"INPUT", {L"name", L"q", 1, 0}, 0, L"1"},
      {L"INPUT", {L"name", L"q", 1, 0}, 5, L""},  // several, none at 5
      {L"INPUT", {L"name", L"q", 1, 0}, -1, L""},
      {L"INPUT", {L"name", L"user", 1, 0}, 5, L"user"},  // one: the index does not matter
      {L"span", {L"", L"", 0, 0}, 1, L"s2"},
      {L"SPAN", {L"innertext", L"Log", 1, 1}, 0, L"s2"},
      {L"SPAN", {L"innertext", L"log", 1, 1}, 0, L""},
      {L"SPAN", {L"innertext", L"^用户", 1, 2}, 0, L"cn"},
      {L"SPAN", {L"innertext", L"([", 1, 2}, 0, L""},  // an invalid pattern matches nothing
      {L"BUTTON", {L"innertext", L"Login", 1, 0}, 1, L"shown"},
      {L"INPUT", {L"data-n", L"2", 1, 0}, 0, L"2"},                  // any markup attribute
      {L"INPUT", {L"xpaths", L"/BODY[1]/INPUT[2]", 1, 0}, 0, L"2"},  // a path: each candidate walked
      {L"", {L"", L"", 0, 0}, 0, L""},
      {L"iframe", {L"html id", L"A1", 1, 0}, 0, L"A1"},  // frames at any depth
      {L"IFRAME", {L"html id", L"B", 1, 0}, 0, L"B"},
  };
  for (const Case& c : cases) {
    CHashMap compared;
    if (!c.property.key.empty()) compared.Add(c.property);
    CComPtr<IDispatch> found;
    CIEPropertySetFindCommon::GetAvailableObjects(document, c.tag, compared, c.index, &found);
    EXPECT_EQ(Label(found), c.label) << c.tag << " " << c.property.value << " " << c.index;
  }
  // Several names: each must match.
  CHashMap both;
  both.Add(CHashMap::Entry(L"name", L"q", 1, 0));
  both.Add(CHashMap::Entry(L"data-n", L"2", 1, 0));
  CComPtr<IDispatch> found;
  CIEPropertySetFindCommon::GetAvailableObjects(document, L"INPUT", both, 0, &found);
  EXPECT_EQ(Label(found), L"2");
}

// A find made again on an unchanged page takes the element it took before; a changed value, a
// replaced element or another description is judged afresh.
TEST_F(IEFinders, PropertySetFindMadeAgainFollowsThePage) {
  CComPtr<IHTMLDocument2> document = Open("index.html");
  ASSERT_TRUE(document);
  CComPtr<IHTMLWindow2> window;
  ASSERT_EQ(document->get_parentWindow(&window), S_OK);
  auto run = [&](const wchar_t* script) {
    CComVariant result;
    EXPECT_EQ(window->execScript(CComBSTR(script), CComBSTR(L"JScript"), &result), S_OK) << script;
  };
  auto find = [&](const wchar_t* name, int index) {
    CHashMap compared;
    compared.Add(CHashMap::Entry(L"name", name, 1, 0));
    CComPtr<IDispatch> found;
    CIEPropertySetFindCommon::GetAvailableObjects(document, L"INPUT", compared, index, &found);
    return Label(found);
  };
  EXPECT_EQ(find(L"q", 1), L"2");
  EXPECT_EQ(find(L"q", 1), L"2");
  EXPECT_EQ(find(L"q", 0), L"1");  // another index: another choice
  EXPECT_EQ(find(L"q", 1), L"2");
  // The second one no longer matches: the first is the only one.
  run(L"document.querySelector('[data-n=\"2\"]').setAttribute('name', 'z')");
  EXPECT_EQ(find(L"q", 1), L"1");
  run(L"document.querySelector('[data-n=\"2\"]').setAttribute('name', 'q')");
  EXPECT_EQ(find(L"q", 1), L"2");
  // The same markup read the same, but another element in its place.
  run(L"var old = document.querySelector('[data-n=\"2\"]'), twin = old.cloneNode();"
      L"twin.setAttribute('data-n', '3'); old.replaceWith(twin)");
  EXPECT_EQ(find(L"q", 1), L"3");
  EXPECT_EQ(find(L"q", 1), L"3");
  // One more element of the tag.
  run(L"var more = document.createElement('input'); more.name = 'q'; more.setAttribute('data-n', '0');"
      L"document.body.insertBefore(more, document.body.firstChild)");
  EXPECT_EQ(find(L"q", 1), L"1");
}

TEST_F(IEFinders, FrameFinderMatchesFramesOfEveryDepthOnTheirQualifiedPath) {
  CComPtr<IHTMLDocument2> document = Open("index.html");
  ASSERT_TRUE(document);
  for (const wchar_t* id : {L"A", L"A1", L"B"}) {
    const std::wstring xpath = FrameXPath(document, id);
    ASSERT_FALSE(xpath.empty()) << id;
    CComPtr<IDispatch> frame;
    HWND window = nullptr;
    ASSERT_EQ(CIEFrameFinder::FindObject(XPathObject(xpath), &frame, &window), S_OK) << id;
    EXPECT_EQ(Label(frame), id);
    EXPECT_EQ(window, FirstContentWindow());
  }
  CComPtr<IDispatch> none;
  HWND window = nullptr;
  EXPECT_EQ(CIEFrameFinder::FindObject(XPathObject(L"\"//IFRAME[@id='Z']\""), &none, &window), E_FAIL);
  EXPECT_EQ(window, nullptr);
  // A hidden frame is passed over, though its path matches.
  const std::wstring hidden = FrameXPath(document, L"H");
  ASSERT_FALSE(hidden.empty());
  EXPECT_EQ(CIEFrameFinder::FindObject(XPathObject(hidden), &none, &window), E_FAIL);

  // An element under a Frame parent is searched in that frame's document, cross-origin too.
  CFindCommon::Configure(IEFindSettings{FiveSeconds, nullptr});
  const std::wstring frameXml = XPathObject(FrameXPath(document, L"B"));
  CComPtr<IDispatch> element;
  ASSERT_EQ(CFindCommon::FindInPages(XPathObject(L"\"//P[@id='pb']\""), L"frame", frameXml, &element, &window), S_OK);
  EXPECT_EQ(Label(element), L"pb");
  // The same element with a Page parent is not in the top document.
  element.Release();
  CFindCommon::Configure(IEFindSettings{OneSecond, nullptr});
  EXPECT_EQ(CFindCommon::FindInPages(XPathObject(L"\"//P[@id='pb']\""), L"Page", L"", &element, &window),
            VlHr(0x800090F8u));
  CFindCommon::Configure(IEFindSettings{});
}

TEST_F(IEFinders, FindFlowWaitsForALateElementWithinOneDeadline) {
  CComPtr<IHTMLDocument2> document = Open("late.html");
  ASSERT_TRUE(document);
  CFindCommon::Configure(IEFindSettings{TenSeconds, nullptr});
  // The button comes 4 s after the page's script starts. It must still be missing when the
  // search starts, so that finding it shows the search waited for it.
  CComPtr<IHTMLElement> early;
  CComQIPtr<IHTMLDocument3>(document)->getElementById(CComBSTR(L"late"), &early);
  ASSERT_FALSE(early) << "the machine took over 4 s to hand the page over";
  CComPtr<IDispatch> element;
  HWND window = nullptr;
  ASSERT_EQ(CFindCommon::FindInPages(XPathObject(L"\"//BUTTON[@id='late']\""), L"Page", L"", &element, &window), S_OK);
  EXPECT_EQ(Label(element), L"late");
  EXPECT_EQ(window, FirstContentWindow());

  // Missing: the deadline ends it. Identification by text (a property set) is searched.
  element.Release();
  CFindCommon::Configure(IEFindSettings{FiveSeconds, nullptr});
  const DWORD start = GetTickCount();
  EXPECT_EQ(CFindCommon::FindInPages(XPathObject(L"\"//BUTTON[@id='never']\""), L"Page", L"", &element, &window),
            VlHr(0x800090F8u));
  EXPECT_LT(GetTickCount() - start, 9000u);
  EXPECT_EQ(window, nullptr);
  const std::wstring byText =
      L"<Object identtype=\"2\"><Properties><item name=\"html tag\" value=\"BUTTON\" match=\"1\"/>"
      L"<item name=\"index\" value=\"0\"/></Properties></Object>";
  EXPECT_EQ(CFindCommon::FindInPages(byText, L"Page", L"", &element, &window), S_OK);
  EXPECT_EQ(Label(element), L"late");
  CFindCommon::Configure(IEFindSettings{});
}

TEST_F(IEFinders, APageThatKeepsLoadingDoesNotStretchTheDeadline) {
  m_launcher = std::make_unique<CLauncherProcess>(std::vector<std::string>{"-nohome", m_a.Url("slow.html")});
  ASSERT_FALSE(m_launcher->WaitForTabs(1).empty());
  CFindCommon::Configure(IEFindSettings{OneSecond, nullptr});
  CComPtr<IDispatch> element;
  HWND window = nullptr;
  const DWORD start = GetTickCount();
  EXPECT_EQ(CFindCommon::FindInPages(XPathObject(L"\"//P[@id='none']\""), L"Page", L"", &element, &window),
            VlHr(0x800090F8u));
  EXPECT_LT(GetTickCount() - start, 3500u);
  CFindCommon::Configure(IEFindSettings{});
}

}  // namespace
