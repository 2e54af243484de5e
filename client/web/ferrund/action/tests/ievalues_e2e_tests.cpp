// The Internet Explorer action core's page work on the stand-in (headless, no real input):
// element states, values, list choices and events on a standards and a quirks page.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/find/tests/standinpage.h"
#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

const char kBody[] =
    "<body><div style='display:none'><input id='buried' type='text'></div>"
    "<input id='faded' style='opacity:0'><textarea id='ro' readonly></textarea>"
    "<fieldset disabled><legend><button id='inlegend'>l</button></legend><button id='off'>b</button></fieldset>"
    "<div id='edit' contenteditable='true'><span id='inherits'>x</span></div>"
    "<input id='name'><input id='file' type='file'><div id='box'>old</div>"
    "<select id='single'><option>One</option><option>two</option><option>Two</option></select>"
    "<select id='multi' multiple><option>A</option><option selected>B</option><option>C</option></select>"
    "<span id='log'></span>"
    "<script>var log = []; function note(e) { log.push(e.target.id + ':' + e.type + (e.bubbles ? '^' : '')); "
    "document.getElementById('log').textContent = log.join(' '); }"
    "['name', 'box', 'single', 'multi', 'file'].forEach(function (id) { var e = document.getElementById(id);"
    "['focus', 'select', 'keydown', 'keypress', 'keyup', 'change', 'blur', 'mouseover', 'contextmenu']"
    ".forEach(function (t) { e.addEventListener(t, note); }); });</script></body>";

class IEValues : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MshtmlTestRuntime().ok());
    m_a.Page("standards.html", std::string("<!DOCTYPE html><html>") + kBody + "</html>");
    m_a.Page("quirks.html", std::string("<html>") + kBody + "</html>");
  }
  CComPtr<IHTMLDocument2> Open(const std::string& page) { return OpenStandInPage(&m_launcher, m_a.Url(page)); }

  static std::wstring Read(IHTMLDocument2* document, const wchar_t* id, const wchar_t* property) {
    CComVariant value;
    InvokeByName(ElementById(document, id), property, DISPATCH_PROPERTYGET, nullptr, 0, &value);
    if (FAILED(value.ChangeType(VT_BSTR)) || !value.bstrVal) return L"?";
    return value.bstrVal;
  }

  CFixtureSite m_a;
  std::unique_ptr<CLauncherProcess> m_launcher;
};

TEST_F(IEValues, StateChecksFollowTheUsualRules) {
  CComPtr<IHTMLDocument2> document = Open("standards.html");
  ASSERT_TRUE(document);
  struct Case {
    const wchar_t* id;
    bool displayed, enabled, editable, focusable;
  } cases[] = {
      {L"buried", false, true, true, true},   {L"faded", false, true, true, true},
      {L"ro", true, true, false, true},       {L"off", true, false, false, true},
      {L"inlegend", true, true, false, true}, {L"inherits", true, true, true, true},
      {L"box", true, true, false, false},
  };
  for (const Case& c : cases) {
    CComPtr<IHTMLElement> element = ElementById(document, c.id);
    ASSERT_TRUE(element) << c.id;
    EXPECT_EQ(CActionCommon::IsDisplayed(element, false), c.displayed) << c.id;
    EXPECT_EQ(CActionCommon::IsEnabled(element), c.enabled) << c.id;
    EXPECT_EQ(CActionCommon::IsEditable(element), c.editable) << c.id;
    EXPECT_EQ(CActionCommon::IsFocusable(element), c.focusable) << c.id;
  }
  EXPECT_TRUE(CActionCommon::IsDisplayed(ElementById(document, L"faded"), true));  // opacity ignored
  EXPECT_FALSE(CActionCommon::IsDisplayed(nullptr, false));
}

TEST_F(IEValues, ValuesListsAndEventsOnStandardsAndQuirksPages) {
  for (const char* page : {"standards.html", "quirks.html"}) {
    CComPtr<IHTMLDocument2> document = Open(page);
    ASSERT_TRUE(document) << page;
    auto element = [&](const wchar_t* id) { return ElementById(document, id); };

    // A value with its events around it; a text the page takes as it is.
    EXPECT_EQ(CActionCommon::SetElementValue(element(L"name"), L"O'Brien \"</script>"), 0);
    EXPECT_EQ(Read(document, L"name", L"value"), L"O'Brien \"</script>");
    EXPECT_EQ(CActionCommon::SetElementValue(element(L"box"), L"new"), 0);
    EXPECT_EQ(Read(document, L"box", L"innerText"), L"new");
    EXPECT_EQ(CActionCommon::SetElementValue(element(L"file"), L""), 0);  // cleared
    // A file is chosen as the user would choose it; a missing one is refused, the
    // choice kept.
    const std::string chosen = "/tmp/vl-ievalues-chosen-" + std::to_string(getpid()) + ".txt";
    FILE* file = fopen(chosen.c_str(), "w");
    ASSERT_TRUE(file);
    fclose(file);
    EXPECT_EQ(CActionCommon::SetElementValue(element(L"file"), Utf8ToWide(chosen)), 0);
    EXPECT_EQ(CActionCommon::SetElementValue(element(L"file"), L"/no/such/file.txt"), 1);
    CComVariant files, first, name;
    InvokeByName(element(L"file"), L"files", DISPATCH_PROPERTYGET, nullptr, 0, &files);
    ASSERT_EQ(files.vt, VT_DISPATCH);
    CComVariant zero(0L);
    InvokeByName(files.pdispVal, L"item", DISPATCH_METHOD, &zero, 1, &first);
    ASSERT_EQ(first.vt, VT_DISPATCH);
    InvokeByName(first.pdispVal, L"name", DISPATCH_PROPERTYGET, nullptr, 0, &name);
    EXPECT_EQ(name.vt == VT_BSTR ? std::wstring(name.bstrVal) : L"?", Utf8ToWide(chosen.substr(5)));
    unlink(chosen.c_str());
    EXPECT_EQ(CActionCommon::SetElementValue(element(L"file"), L""), 0);  // cleared again
    EXPECT_EQ(CActionCommon::SetElementValue(nullptr, L"x"), 1);

    // Lists: by text (case matters), by index within -1 .. length-1, multiple lists only.
    CComPtr<IHTMLElement> single = element(L"single"), multi = element(L"multi");
    struct Case {
      const char* what;
      std::function<int()> act;
      int result;
      const wchar_t* selected;  // selectedIndex afterwards
    } cases[] = {
        {"Two", [&] { return CActionCommon::SelectByText(single, L"Two"); }, 0, L"2"},
        {"TWO", [&] { return CActionCommon::SelectByText(single, L"TWO"); }, 1, L"2"},
        {"empty", [&] { return CActionCommon::SelectByText(single, L""); }, 1, L"2"},
        {"index 3", [&] { return CActionCommon::SelectByIndex(single, 3); }, 1, L"2"},
        {"index -2", [&] { return CActionCommon::SelectByIndex(single, -2); }, 1, L"2"},
        {"index 0", [&] { return CActionCommon::SelectByIndex(single, 0); }, 0, L"0"},
        {"not a list", [&] { return CActionCommon::SelectByText(element(L"box"), L"One"); }, 1, L"0"},
        {"single add", [&] { return CActionCommon::ChangeSelection(single, 1, L"", true, true); }, 0, L"0"},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(c.act(), c.result) << page << " " << c.what;
      EXPECT_EQ(Read(document, L"single", L"selectedIndex"), c.selected) << page << " " << c.what;
    }
    EXPECT_EQ(CActionCommon::ChangeSelection(multi, 2, L"", true, true), 0);
    EXPECT_EQ(CActionCommon::ChangeSelection(multi, 0, L"B", false, false), 0);
    EXPECT_EQ(CActionCommon::ChangeSelection(multi, 3, L"", true, true), static_cast<int>(0x80009010u));
    EXPECT_EQ(CActionCommon::ChangeSelection(multi, 0, L"", false, true), 1);
    EXPECT_EQ(Read(document, L"multi", L"selectedIndex"), L"2");  // B off, C on

    // Events by their handler names: only the leading "on" goes, the type lower-cased.
    EXPECT_EQ(CActionCommon::FireNamedEvent(element(L"box"), L"onMouseOver"), 0);
    EXPECT_EQ(CActionCommon::FireNamedEvent(element(L"box"), L"contextmenu"), 0);
    EXPECT_EQ(CActionCommon::FireNamedEvent(element(L"box"), L""), 1);
    EXPECT_EQ(CActionCommon::PlayWebEle(element(L"box"), 99, CComVariant()), static_cast<HRESULT>(0x80009012u));
    EXPECT_EQ(Read(document, L"log", L"textContent"),
              L"name:focus name:keydown^ name:keypress^ name:keyup^ name:change^ name:blur box:change^ "
              L"file:keydown^ file:keypress^ file:keyup^ file:change^ file:keydown^ file:keypress^ "
              L"file:keyup^ file:keydown^ file:keypress^ file:keyup^ single:change^ single:change^ multi:change^ "
              L"box:mouseover^ box:contextmenu^")
        << page;
  }
}

// Each listed event of the button "hit" as type@clientX,clientY, and submissions shown.
#define VL_HIT_LOG                                                                                   \
  "<span id='log'></span><script>var log = []; var hit = document.getElementById('hit');"            \
  "['focus', 'mousedown', 'mouseup', 'click'].forEach(function (t) { hit.addEventListener(t,"        \
  "function (e) { log.push(t + (e.clientX !== undefined ? '@' + e.clientX + ',' + e.clientY : ''));" \
  "document.getElementById('log').textContent = log.join(' '); }); });</script>"

TEST_F(IEValues, FocusReallyMovesClicksComeAtTheCentreAndSubmitSubmits) {
  m_a.Page("events.html",
           "<!DOCTYPE html><html><body style='margin:0'><input id='name'><span id='focused'></span>"
           "<button id='hit' style='position:absolute;left:100px;top:50px;width:40px;height:20px'>b</button>"
           "<iframe id='inner' src='/inner.html' style='position:absolute;left:200px;top:100px;"
           "border:7px solid;width:300px;height:200px'></iframe>"
           "<form id='form' action='/submitted.html'><input id='field' name='q'></form>" VL_HIT_LOG "</body></html>");
  m_a.Page("inner.html",
           "<!DOCTYPE html><html><body style='margin:0'>"
           "<button id='hit' style='position:absolute;left:10px;top:20px;width:40px;height:20px'>b</button>" VL_HIT_LOG
           "</body></html>");
  m_a.Page("submitted.html", "<html><head><title>Submitted</title></head><body>done</body></html>");
  CComPtr<IHTMLDocument2> document = Open("events.html");
  ASSERT_TRUE(document);
  auto active = [&] {
    CComPtr<IHTMLWindow2> window;
    document->get_parentWindow(&window);
    CComVariant ignored;
    window->execScript(CComBSTR(L"document.getElementById('focused').textContent = "
                                L"document.activeElement ? document.activeElement.id : ''"),
                       CComBSTR(L"JavaScript"), &ignored);
    return Read(document, L"focused", L"textContent");
  };
  // Set leaves the field, as a user does: the focus is gone.
  EXPECT_EQ(CActionCommon::SetElementValue(ElementById(document, L"name"), L"x"), 0);
  EXPECT_NE(active(), L"name");

  // "onclick": focus, mousedown, mouseup and click, the mouse events at the centre of the
  // button in its own document's viewport, in the page and in a framed page alike.
  EXPECT_EQ(CActionCommon::PlayWebEle(ElementById(document, L"hit"), IE_ACTION_FIRE_EVENT, CComVariant(L"onclick")),
            S_OK);
  EXPECT_EQ(Read(document, L"log", L"textContent"), L"focus mousedown@120,60 mouseup@120,60 click@120,60");
  CComPtr<IHTMLDocument2> inner;
  CWebCommon().GetFrameDocument(ElementById(document, L"inner"), &inner);
  ASSERT_TRUE(inner);
  EXPECT_EQ(CActionCommon::PlayWebEle(ElementById(inner, L"hit"), IE_ACTION_FIRE_EVENT, CComVariant(L"onclick")), S_OK);
  EXPECT_EQ(Read(inner, L"log", L"textContent"), L"focus mousedown@30,30 mouseup@30,30 click@30,30");

  // Code 16 submits the element's form (and presses Enter, which this headless page does
  // not see); an element outside a form is no failure.
  EXPECT_EQ(CActionCommon::PlayWebEle(ElementById(document, L"hit"), IE_ACTION_SUBMIT, CComVariant()), S_OK);
  EXPECT_EQ(CActionCommon::PlayWebEle(ElementById(document, L"field"), IE_ACTION_SUBMIT, CComVariant()), S_OK);
  for (int i = 0; i < 100; ++i) {
    CComBSTR title;
    HWND content = FirstContentWindow();
    CComPtr<IHTMLDocument2> current = content ? DocumentOfContentWindow<IHTMLDocument2>(content) : nullptr;
    if (current && SUCCEEDED(current->get_title(&title)) && title && std::wstring(title) == L"Submitted") break;
    Sleep(100);
    if (i == 99) ADD_FAILURE() << "the form was not submitted";
  }
}

}  // namespace
