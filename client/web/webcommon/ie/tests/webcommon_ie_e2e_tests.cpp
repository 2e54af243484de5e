// CWebCommon, Script and element kinds on the stand-in: nested and cross-origin frames
// from two fixture origins, a headless launcher, this test in another process.
#include "client/common/objecttype/objecttype.h"
#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "client/web/webcommon/objecttype_element.h"
#include "client/web/webcommon/selenium/script.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

class WebCommonIE : public ::testing::Test {
 protected:
  void SetUp() override {
    MshtmlTestRuntime();
    m_b.Page("frameb.html", "<html><head><title>B</title></head><body><p id='pb'>in B</p></body></html>");
    m_a.Page("a1.html", "<html><body><p id='in1'>A1</p></body></html>");
    m_a.Page("a2.html", "<html><body><p id='in2'>A2</p></body></html>");
    m_a.Page(
        "framea.html",
        "<html><body><iframe id='A1' src='/a1.html'></iframe><iframe id='A2' src='/a2.html'></iframe></body></html>");
    m_a.Page("index.html",
             "<html><head><title>Top</title></head><body style='margin:0'><p id='top'>top</p>"
             "<iframe id='A' src='/framea.html'></iframe>"
             "<iframe id='B' src='" +
                 m_b.Url("frameb.html") +
                 "'></iframe>"
                 "<a id='link' href='#'><span id='leaf'>x</span></a><input id='box' type='checkbox'></body></html>");
    m_a.Page(
        "inner.html",
        "<html><body style='margin:0'><div id='el' style='position:absolute;left:10px;top:20px;width:4px;height:4px'>"
        "</div><div id='spot' style='position:absolute;left:45px;top:25px;width:5px;height:5px'></div></body></html>");
    m_a.Page("geometry.html",
             "<html><body style='margin:0;height:3000px'>"
             "<iframe id='F' src='/inner.html' style='position:absolute;left:100px;top:250px;width:300px;height:200px;"
             "border:2px solid black;padding:0'></iframe>"
             "<div id='padded' style='padding:10px 0 0 10px;border:2px solid black'>x</div>"
             "<div id='cm' style='padding-top:0.5cm;border:1px solid black'>y</div>"
             "<div id='same1' style='position:absolute;left:5px;top:600px'>s</div>"
             "<div id='same2' style='position:absolute;left:5px;top:600px'>s</div>"
             "<div id='later' style='position:absolute;left:0;top:700px'>l</div></body></html>");
    // The cross-origin frame is made last but stands first: ordinals mislead here.
    m_a.Page("misleading.html",
             "<html><body><iframe id='S' src='/a1.html'></iframe><script>"
             "const b = document.createElement('iframe'); b.id = 'X'; b.src = '" +
                 m_b.Url("frameb.html") +
                 "';"
                 "document.body.insertBefore(b, document.getElementById('S'));</script></body></html>");
  }
  CComPtr<IHTMLDocument2> Open(const std::string& page) {
    m_launcher = std::make_unique<CLauncherProcess>(std::vector<std::string>{"-nohome", m_a.Url(page)});
    if (m_launcher->WaitForTabs(1).empty()) return nullptr;
    CWebCommon web;
    BrowserList browsers;
    for (int i = 0; i < 100 && browsers.empty(); ++i) {
      web.GetCurrentIWebBrowsers(&browsers);
      if (browsers.empty()) Sleep(100);
    }
    if (browsers.empty()) return nullptr;
    CComPtr<IDispatch> dispatch;
    browsers[0]->get_Document(&dispatch);
    CComPtr<IHTMLDocument2> document;
    dispatch->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(&document));
    // Frames load after the top document; wait for the last one.
    CIEBrowserCommon().WaitDocReady(document);
    Sleep(500);
    return document;
  }
  static std::vector<std::wstring> Ids(const FrameList& frames) {
    std::vector<std::wstring> ids;
    for (auto& frame : frames) {
      CComPtr<IHTMLElement> element;
      CComBSTR id;
      frame->QueryInterface(IID_OF(IHTMLElement), reinterpret_cast<void**>(&element));
      if (element) element->get_id(&id);
      ids.push_back(id ? std::wstring(id) : L"?");
    }
    return ids;
  }

  CFixtureSite m_a, m_b;
  std::unique_ptr<CLauncherProcess> m_launcher;
};

}  // namespace

TEST_F(WebCommonIE, FramesInPageNestedFirstAndAcrossOrigins) {
  CComPtr<IHTMLDocument2> document = Open("index.html");
  ASSERT_TRUE(document);
  CWebCommon web;
  FrameList frames;
  EXPECT_EQ(web.GetFramesInPage(document, &frames), S_OK);
  EXPECT_EQ(Ids(frames), (std::vector<std::wstring>{L"A1", L"A2", L"A", L"B"}));

  // The document of the cross-origin frame element, through the frame's browser.
  CComPtr<IHTMLDocument2> documentB;
  web.GetFrameDocument(ElementById(document, L"B"), &documentB);
  ASSERT_TRUE(documentB);
  CComBSTR titleB;
  documentB->get_title(&titleB);
  EXPECT_EQ(std::wstring(titleB), L"B");

  // From an element inside A1 up: its frame chain, its owner frame, its top document.
  CComPtr<IHTMLDocument2> documentA, documentA1;
  web.GetFrameDocument(ElementById(document, L"A"), &documentA);
  ASSERT_TRUE(documentA);
  web.GetFrameDocument(ElementById(documentA, L"A1"), &documentA1);
  ASSERT_TRUE(documentA1);
  CComPtr<IHTMLElement> inner = ElementById(documentA1, L"in1");
  FrameList2 parents;
  EXPECT_EQ(web.GetEleParentFrames(inner, &parents), 0);
  FrameList asBase;
  for (auto& p : parents) {
    CComPtr<IHTMLFrameBase> base;
    p->QueryInterface(IID_OF(IHTMLFrameBase), reinterpret_cast<void**>(&base));
    asBase.push_back(base);
  }
  EXPECT_EQ(Ids(asBase), (std::vector<std::wstring>{L"A1", L"A"}));
  CComPtr<IHTMLElement> owner;
  EXPECT_EQ(web.GetEleOwnerFrame(inner, &owner), 0);
  ASSERT_TRUE(owner);
  CComBSTR ownerId;
  owner->get_id(&ownerId);
  EXPECT_EQ(std::wstring(ownerId), L"A1");
  CComPtr<IHTMLDocument2> top;
  EXPECT_EQ(web.GetTopDocument(inner, &top), S_OK);
  EXPECT_TRUE(web.IsDispatchEqual(top, document));
  EXPECT_TRUE(web.IsEleInFrame(inner, document));
  EXPECT_FALSE(web.IsEleInFrame(ElementById(document, L"top"), document));

  // From the cross-origin frame the climb passes the origin border (parents stay
  // readable) and ends at the same top document.
  CComPtr<IHTMLDocument2> topOfB;
  EXPECT_EQ(web.GetTopDocument(ElementById(documentB, L"pb"), &topOfB), S_OK);
  EXPECT_TRUE(web.IsDispatchEqual(topOfB, document));
}

TEST_F(WebCommonIE, FrameFallbackMatchesTheWindowNotTheOrdinal) {
  CComPtr<IHTMLDocument2> document = Open("misleading.html");
  ASSERT_TRUE(document);
  CWebCommon web;
  FrameList frames;
  web.GetFramesInPage(document, &frames);
  std::vector<std::wstring> ids = Ids(frames);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::wstring>{L"S", L"X"}));
}

TEST_F(WebCommonIE, BrowsersWindowsAndIdentity) {
  CComPtr<IHTMLDocument2> document = Open("index.html");
  ASSERT_TRUE(document);
  CWebCommon web;
  HWND frame = FindWindow(L"IEFrame", nullptr);
  HWND content = web.GetIEServerWndHwnd(frame);
  EXPECT_EQ(WindowClassName(content), L"Internet Explorer_Server");
  CComPtr<IWebBrowser2> byFrame, byContent;
  EXPECT_EQ(web.GetIWebBrowserByHwnd(frame, &byFrame), 0);
  EXPECT_TRUE(byFrame);
  EXPECT_EQ(web.GetIWebBrowserByHwnd(content, &byContent), E_FAIL);  // only the frame window matches
  EXPECT_FALSE(byContent);

  // Identity: null and null, one null, the same object through two interfaces.
  CComPtr<IHTMLDocument3> document3;
  document->QueryInterface(IID_OF(IHTMLDocument3), reinterpret_cast<void**>(&document3));
  EXPECT_TRUE(web.IsDispatchEqual(nullptr, nullptr));
  EXPECT_FALSE(web.IsDispatchEqual(document, nullptr));
  EXPECT_TRUE(web.IsDispatchEqual(document, document3));
  EXPECT_FALSE(web.IsDispatchEqual(document, ElementById(document, L"top")));

  // Element kinds and the leaves under an element.
  struct Kind {
    const wchar_t* id;
    int32_t type;
  };
  for (const Kind& k : {Kind{L"A", OBJECT_TYPE_FRAME}, Kind{L"link", OBJECT_TYPE_LINK},
                        Kind{L"box", OBJECT_TYPE_WEBCHECKBOX}, Kind{L"top", OBJECT_TYPE_WEBELEMENT}}) {
    CComPtr<IHTMLElement> element = ElementById(document, k.id);
    EXPECT_EQ(GetObjectTypeOfElement(element.Detach()), k.type) << WideToUtf8(k.id);
  }
  CComPtr<IHTMLElement> body;
  document->get_body(&body);
  ElementList leaves;
  web.EnumElementsInDoc(body, &leaves);
  std::vector<std::wstring> ids;
  for (auto& leaf : leaves) {
    CComPtr<IHTMLElement> element;
    CComBSTR id;
    leaf->QueryInterface(IID_OF(IHTMLElement), reinterpret_cast<void**>(&element));
    element->get_id(&id);
    ids.push_back(std::wstring(id));
  }
  EXPECT_EQ(ids, (std::vector<std::wstring>{L"top", L"leaf"}));
}

TEST_F(WebCommonIE, ScriptStatuses) {
  CComPtr<IHTMLDocument2> document = Open("index.html");
  ASSERT_TRUE(document);
  EXPECT_EQ(Script(nullptr, L"(function(){ return 1; })", 0).Execute(), Script::kNoDocument);

  Script args(document,
              L"(function(){ return function(flag, element, missing) {"
              " return flag === true && this === window && missing === undefined ? element.id : 'no'; };})();",
              3);
  EXPECT_TRUE(args.AddArgument(true));
  EXPECT_TRUE(args.AddArgument(ElementById(document, L"top").p));
  ASSERT_EQ(args.Execute(), Script::kSuccess);
  ASSERT_EQ(args.Result().vt, VT_BSTR);
  EXPECT_EQ(std::wstring(args.Result().bstrVal), L"top");

  Script notAFunction(document, L"42", 0);
  EXPECT_EQ(notAFunction.Execute(), Script::kSuccess);
  EXPECT_EQ(notAFunction.Result().vt, VT_EMPTY);

  Script throwing(document, L"(function(){ throw new Error('broken'); })", 0);
  EXPECT_EQ(throwing.Execute(), Script::kFailed);
  ASSERT_EQ(throwing.Result().vt, VT_BSTR);
  EXPECT_NE(std::wstring(throwing.Result().bstrVal).find(L"broken"), std::wstring::npos);

  Script full(document, L"(function(a){ return a; })", 1);
  EXPECT_TRUE(full.AddArgument(false));
  EXPECT_FALSE(full.AddArgument(true));  // past the count: refused, nothing thrown
}

TEST_F(WebCommonIE, PositionsAcrossFramesAndTheElementUnderAPoint) {
  CComPtr<IHTMLDocument2> document = Open("geometry.html");
  ASSERT_TRUE(document);
  CComPtr<IHTMLWindow2> window;
  document->get_parentWindow(&window);
  CComVariant ignored;
  window->execScript(CComBSTR(L"window.scrollTo(0, 200)"), CComBSTR(L"JScript"), &ignored);
  CWebCommon web;
  CComPtr<IHTMLDocument2> inner;
  web.GetFrameDocument(ElementById(document, L"F"), &inner);
  ASSERT_TRUE(inner);
  CComPtr<IHTMLElement> element = ElementById(inner, L"el");
  LONG x = 0, y = 0;
  EXPECT_EQ(web.GetElePosInWholeWebClient(element, &x, &y, WholePosition::kClient), 1);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(LONG(112), LONG(72)));
  x = y = 0;
  EXPECT_EQ(web.GetElePosInWholeWebClient(element, &x, &y, WholePosition::kDocument), 0);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(LONG(110), LONG(270)));

  // (150, 80) over the frame: the frame is entered at (48, 28), inside its border.
  CComPtr<IHTMLElement> hit;
  EXPECT_EQ(web.GetElementFromPoint(document, 150, 80, &hit), S_OK);
  ASSERT_TRUE(hit);
  CComBSTR id;
  hit->get_id(&id);
  EXPECT_EQ(std::wstring(id ? id : L""), L"spot");
  // The tree form enters at (50, 30), past the spot, and lists the frame on the way.
  CComPtr<IHTMLElement> treeHit;
  ElementTreeItems items;
  EXPECT_EQ(web.GetElementFromPoint(document, 150, 80, &treeHit, &items), S_OK);
  ASSERT_TRUE(treeHit);
  CComBSTR treeId;
  treeHit->get_id(&treeId);
  EXPECT_NE(std::wstring(treeId ? treeId : L""), L"spot");
  EXPECT_EQ(items.size(), 1u);

  // Border and padding, each side with its own border width.
  struct Inset {
    const wchar_t* id;
    LONG left, top;
  };
  for (const Inset& c : {Inset{L"padded", 12, 12}, Inset{L"cm", 1, 19}}) {
    LONG left = -1, top = -1;
    web.GetElementMarginBorderPadding(ElementById(document, c.id), &left, &top);
    EXPECT_EQ(std::make_pair(left, top), std::make_pair(c.left, c.top)) << WideToUtf8(c.id);
  }

  double horizontal = 0, vertical = 0;
  web.GetDesktopZoomScale(&horizontal, &vertical);
  EXPECT_EQ(horizontal, 1.0);
  EXPECT_EQ(vertical, 1.0);

  // Reading order: equal corners order neither way; a frame element is placed across frames.
  CComPtr<IDispatch> same1 = ElementById(document, L"same1").p, same2 = ElementById(document, L"same2").p;
  EXPECT_FALSE(CompByAbsXY(same1, same2));
  EXPECT_FALSE(CompByAbsXY(same2, same1));
  ElementList list = {ElementById(document, L"later").p, ElementById(document, L"F").p, same1};
  EXPECT_EQ(web.SequenceVec(&list), 0);
  std::vector<std::wstring> order;
  for (auto& e : list) {
    CComPtr<IHTMLElement> el;
    CComBSTR eid;
    e->QueryInterface(IID_OF(IHTMLElement), reinterpret_cast<void**>(&el));
    el->get_id(&eid);
    order.push_back(std::wstring(eid));
  }
  EXPECT_EQ(order, (std::vector<std::wstring>{L"F", L"same1", L"later"}));
  ElementList empty;
  EXPECT_EQ(web.SequenceVec(&empty), 0);
}
