// Varnok.so's order keys against real Chromium through the IE launcher (headless): the
// z-order of look-alikes by kind, the index among displayed elements with the same
// properties, jQuery click bindings and the served type of an image.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/varnokmanager.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

std::string FileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const char kDot[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00"
    "\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\x60\xf8\x5f\x0f\x00\x02\x87\x01\x80\xeb\x47"
    "\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

class VarnokOrderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(MshtmlTestRuntime().ok());
    site_ = new CFixtureSite;
    std::string jquery = FileText("/usr/share/javascript/jquery/jquery.min.js");
    ASSERT_FALSE(jquery.empty()) << "libjs-jquery is missing";
    site_->Page("jquery.js", jquery, "text/javascript");
    site_->Page("dot.png", std::string(kDot, sizeof kDot - 1), "image/png");
    site_->Page("blank.html", "<html><body>frame</body></html>");
    site_->Page("order.html",
                "<!DOCTYPE html><html><head><script src='/jquery.js'></script></head><body>"
                "<a id='hid' href='#' style='display:none'>Next</a>"
                "<a id='n1' href='#'>Next</a> <a id='n2' href='#'>Next</a> <a id='n3' href='#'>Next</a>"
                " <a id='other' href='#'>Other</a>"
                " <a id='empty' href='#' style='display:inline-block;width:9px;height:9px'></a>"
                "<input id='t1' type='text'><input id='c1' type='checkbox'><input id='c2' type='checkbox'>"
                "<input id='e1' type='text'><input id='e2' type='text' style='visibility:hidden'>"
                "<table id='tb1'><tr><td>a</td></tr></table><table id='tb2' style='display:none'><tr><td>b</td></tr>"
                "</table><table id='tb3'><tr><td>c</td></tr></table>"
                "<div id='bound'><p id='plain'><span id='inner'>x</span></p></div>"
                "<img id='png' src='/dot.png?v=1'>"
                "<iframe id='f1' src='/blank.html'></iframe><iframe id='f2' src='/blank.html'></iframe>"
                "<script>$('#bound').on('click', function() {}); $('#inner').click(function() {});</script>"
                "</body></html>");
    launcher_ = new CLauncherProcess({"-nohome", site_->Url("order.html")});
    auto tabs = launcher_->WaitForTabs(1);
    ASSERT_FALSE(tabs.empty());
    document_ = DocumentOfContentWindow<IHTMLDocument2>(tabs[0].server).Detach();
    ASSERT_TRUE(document_);
    // The frames and the picture load after the document.
    for (int i = 0; i < 100 && ReadyState() != L"complete"; ++i) Sleep(100);
    ASSERT_EQ(ReadyState(), L"complete");  // the frames and the picture load after the document
    loader_ = new CVarnokManager(std::string(VL_STAGE_DIR) + "/Varnok.so");
    ASSERT_TRUE(loader_->GetObject());
  }
  static void TearDownTestSuite() {
    delete loader_;
    if (document_) document_->Release();
    delete launcher_;
    delete site_;
  }

  static std::wstring ReadyState() {
    CComBSTR state;
    document_->get_readyState(&state);
    return state.ToWide();
  }
  static IVarnokCom* Proxy() { return loader_->GetObject(); }
  static std::wstring Attr(const wchar_t* id, const wchar_t* name) {
    CComPtr<IHTMLElement> element = ElementById(document_, id);
    EXPECT_TRUE(element) << WideToUtf8(id);
    CComBSTR value;
    EXPECT_EQ(Proxy()->GetElementAttr(element, CComBSTR(name), &value), S_OK);
    return value.ToWide();
  }
  static std::wstring Index(const wchar_t* id, const std::wstring& xml, HRESULT expected = S_OK) {
    CComBSTR value;
    EXPECT_EQ(Proxy()->GetElementIndex(ElementById(document_, id), CComBSTR(xml.c_str()), &value), expected);
    return value.ToWide();
  }

  static CFixtureSite* site_;
  static CLauncherProcess* launcher_;
  static IHTMLDocument2* document_;
  static CVarnokManager* loader_;
};
CFixtureSite* VarnokOrderTest::site_ = nullptr;
CLauncherProcess* VarnokOrderTest::launcher_ = nullptr;
IHTMLDocument2* VarnokOrderTest::document_ = nullptr;
CVarnokManager* VarnokOrderTest::loader_ = nullptr;

TEST_F(VarnokOrderTest, ZOrderAmongVisibleLookAlikesOfEachKind) {
  struct Case {
    const wchar_t* id;
    const wchar_t* expected;
    const char* why;
  };
  const Case cases[] = {
      {L"n3", L"2", "third of three visible links with its text; the hidden one does not count"},
      {L"other", L"0", "the only visible link with its text"},
      {L"empty", L"4", "a link without text counts every visible link"},
      {L"hid", L"-1", "a hidden element is not among its visible look-alikes"},
      {L"c2", L"1", "checkboxes are told apart from text inputs by type"},
      {L"e1", L"1", "text inputs: the one hidden by visibility is not displayed"},
      {L"e2", L"-1", "a text input that is not displayed"},
      {L"tb3", L"1", "tables: every displayed table counts, whatever its content"},
      {L"f2", L"1", "frames: every frame element of the page"},
  };
  for (const Case& c : cases) EXPECT_EQ(Attr(c.id, L"ZOrder"), c.expected) << WideToUtf8(c.id) << ": " << c.why;
}

TEST_F(VarnokOrderTest, IndexAmongDisplayedElementsWithTheSameProperties) {
  auto filter = [](const wchar_t* tag, const wchar_t* name, const wchar_t* value) {
    return std::wstring(L"<Object>\n  <item name='html tag' value='") + tag + L"'/>\n  <item name='" + name +
           L"' value='" + value + L"'/>\n</Object>";
  };
  EXPECT_EQ(Index(L"e1", filter(L"INPUT", L"type", L"text")), L"1");  // t1, e1; e2 is hidden
  EXPECT_EQ(Index(L"n3", filter(L"A", L"outertext", L"Next")), L"2");
  EXPECT_EQ(Index(L"n1", filter(L"A", L"html id", L"n1")), L"0");        // only the element itself
  EXPECT_EQ(Index(L"hid", filter(L"A", L"outertext", L"Next")), L"-1");  // hidden among three shown
  // The one element left is another one: no index rather than that element's.
  EXPECT_EQ(Index(L"hid", filter(L"A", L"outertext", L"Other")), L"-1");
  EXPECT_EQ(Index(L"tb2", filter(L"TABLE", L"class", L"")), L"-1");
  // A name worked out per element: each look-alike is asked for its own.
  EXPECT_EQ(Index(L"n3", filter(L"A", L"event", L"0")), L"2");
  EXPECT_EQ(Index(L"other", filter(L"A", L"zorder", L"0")), L"1");  // n1 and other lead their look-alikes

  // Texts without an Object root, and objects that are no element, still get a text.
  EXPECT_EQ(Index(L"n1", L"not xml", E_FAIL), L"-1");
  EXPECT_EQ(Index(L"n1", L"<Root/>", E_FAIL), L"-1");
  CComBSTR value;
  EXPECT_EQ(Proxy()->GetElementIndex(document_, CComBSTR(L"<Object/>"), &value), E_VARNOK_NO_ELEMENT);
  EXPECT_EQ(value.ToWide(), L"-1");
  EXPECT_EQ(Proxy()->GetElementIndex(ElementById(document_, L"n1"), CComBSTR(L"<Object/>"), nullptr), E_POINTER);
}

TEST_F(VarnokOrderTest, ClickBindingsOfTheElementAndItsAncestors) {
  EXPECT_EQ(Attr(L"inner", L"event"), L"2");  // itself and the bound container
  EXPECT_EQ(Attr(L"plain", L"event"), L"1");  // only the container
  EXPECT_EQ(Attr(L"n1", L"event"), L"0");

  // A page without jQuery has no bindings.
  CComPtr<IHTMLDocument2> frame;
  CWebCommon().GetFrameDocument(ElementById(document_, L"f1"), &frame);
  ASSERT_TRUE(frame);
  CComPtr<IHTMLElement> body;
  frame->get_body(&body);
  CComBSTR value;
  EXPECT_EQ(Proxy()->GetElementAttr(body, CComBSTR(L"event"), &value), S_OK);
  EXPECT_EQ(value.ToWide(), L"0");
}

TEST_F(VarnokOrderTest, ImageTypeIsTheServedType) {
  EXPECT_EQ(Attr(L"png", L"image type"), L"image/png");
  EXPECT_EQ(Attr(L"png", L"file name"), L"dot.png");
  EXPECT_EQ(Attr(L"n1", L"image type"), L"not realize");
}

}  // namespace
