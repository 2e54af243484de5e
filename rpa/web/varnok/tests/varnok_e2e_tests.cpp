// Varnok.so against real Chromium through the IE launcher (headless) on loopback fixture
// pages: browser and page answers, the element attribute table, paths resolved back in
// their frame, descriptions of each identification type.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/varnokmanager.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/com/dispatch.h"
#include "platform/com/safearray.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

const std::wregex kGuid(LR"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})");

class VarnokPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MshtmlTestRuntime().ok());
    m_b.Page("cross.html", "<html><head><title>Cross</title></head><body><div><p id='cp'>far</p></div></body></html>");
    m_a.Page("inner.html",
             "<html><head><title>Inner</title></head><body><p>one</p><p id='deep'>deep</p><p id='one'>x</p><p "
             "id='one'>y</p></body></html>");
    m_a.Page("middle.html", "<html><body><span>m</span><iframe id='in' src='/inner.html'></iframe></body></html>");
    m_a.Page("pic.png", "");
    m_a.Page(
        "index.html",
        "<!DOCTYPE html><html><head><title>  Varnok \"fixture\" | page  </title></head><body>"
        "<div>first</div><div id='box'><span>s1</span><span id='dup'>d1</span><span id='dup'>d2</span></div>"
        "<input id='edit' type='text' name='user' value='typed' maxlength='12' readonly>"
        "<input id='pw' type='password' disabled>"
        "<input id='cb' type='checkbox' checked><input id='rb' type='radio'>"
        "<input id='img_in' type='image' src='/pic.png?x=1'>"
        "<button id='btn' disabled>Submit the order form</button>"
        "<textarea id='ta' rows='4' cols='30' maxlength='99'>area</textarea>"
        "<select id='sel' multiple><option selected>A</option><option style='visibility:visible'>B</option>"
        "<option selected>C</option></select>"
        "<img id='pic' src='/pic.png?size=2' alt='a picture'>"
        "<a id='link' href='/x/target.html' target='_blank'>Sign in now</a>"
        "<button id='popup' onclick=\"window.open('/inner.html', 'pop', 'popup,width=320,height=240')\">pop</button>"
        "<map name='m'><area id='area' shape='rect' coords='0,0,5,5' href='/a/area.html'></map>"
        "<table id='tbl' summary='the sum'><tr><td>1</td><td id='cell2'>2</td></tr></table>"
        "<div id='tree' class='tree-hit tree-expanded tree-expanded-hover' style='color:red;visibility:hidden'>t</div>"
        "<div id='q\"uote'>quoted id</div><div></div>"
        "<iframe id='out' src='/middle.html'></iframe>"
        "<iframe id='far' src='" +
            m_b.Url("cross.html") +
            "'></iframe>"
            "</body></html>");
    m_launcher = std::make_unique<CLauncherProcess>(std::vector<std::string>{"-nohome", m_a.Url("index.html")});
    auto tabs = m_launcher->WaitForTabs(1);
    ASSERT_FALSE(tabs.empty());
    m_document = DocumentOfContentWindow<IHTMLDocument2>(tabs[0].server);
    ASSERT_TRUE(m_document);
    Sleep(800);  // the frames load after the top document
    m_loader = std::make_unique<CVarnokManager>(std::string(VL_STAGE_DIR) + "/Varnok.so");
    m_proxy = m_loader->GetObject();
    ASSERT_TRUE(m_proxy);
  }

  std::wstring Attr(IHTMLElement* element, const wchar_t* name) {
    CComBSTR value;
    EXPECT_EQ(m_proxy->GetElementAttr(element, CComBSTR(name), &value), S_OK) << WideToUtf8(name);
    return value.ToWide();
  }
  CComPtr<IHTMLDocument2> FrameDocument(IHTMLDocument2* document, const wchar_t* id) {
    CComPtr<IHTMLDocument2> inner;
    CWebCommon().GetFrameDocument(ElementById(document, id), &inner);
    return inner;
  }
  // True when document.evaluate of the XPath (without its quotes) in `document` finds `element`.
  static bool Resolves(IHTMLDocument2* document, const std::wstring& quoted, IHTMLElement* element) {
    if (quoted.size() < 2 || quoted.front() != L'"' || quoted.back() != L'"') return false;
    std::wstring literal;
    for (wchar_t c : quoted.substr(1, quoted.size() - 2)) {
      if (c == L'\\' || c == L'"') literal += L'\\';
      literal += c;
    }
    CComPtr<IHTMLWindow2> window;
    document->get_parentWindow(&window);
    CComVariant result;
    element->setAttribute(CComBSTR(L"data-hit"), CComVariant(L"0"), 0);
    window->execScript(CComBSTR(L"var n=document.evaluate(\"" + literal +
                                L"\",document,null,9,null).singleNodeValue;if(n)n.setAttribute('data-hit','1');"),
                       CComBSTR(L"JavaScript"), &result);
    CComVariant hit;
    element->getAttribute(CComBSTR(L"data-hit"), 2, &hit);
    return hit.vt == VT_BSTR && std::wstring(BstrView(hit.bstrVal)) == L"1";
  }

  CFixtureSite m_a, m_b;
  std::unique_ptr<CLauncherProcess> m_launcher;
  CComPtr<IHTMLDocument2> m_document;
  std::unique_ptr<CVarnokManager> m_loader;
  IVarnokCom* m_proxy = nullptr;
};

}  // namespace

TEST_F(VarnokPageTest, BrowserAndPage) {
  CComPtr<IHTMLWindow2> window;
  m_document->get_parentWindow(&window);
  CComQIPtr<IServiceProvider> services(window);
  ASSERT_TRUE(services);
  CComPtr<IWebBrowser2> browser;
  services->QueryService(IID_IWebBrowserApp, IID_OF(IWebBrowser2), reinterpret_cast<void**>(&browser));
  ASSERT_TRUE(browser);
  auto browser_attr = [&](const wchar_t* name) {
    CComBSTR value;
    EXPECT_EQ(m_proxy->GetBrowserAttr(browser, CComBSTR(name), &value), S_OK);
    return value.ToWide();
  };
  EXPECT_EQ(browser_attr(L"TITLE"), L"Varnok fixture  page");  // cleaned: quotes and bar gone
  EXPECT_EQ(browser_attr(L"url"), Utf8ToWide(m_a.Url("index.html")));
  EXPECT_EQ(browser_attr(L"application version"), L"not realize");
  EXPECT_TRUE(std::regex_match(browser_attr(L"version"), std::wregex(LR"(\d+\.\d+)")))
      << WideToUtf8(browser_attr(L"version"));
  EXPECT_NE(browser_attr(L"version"), L"0.0");
  EXPECT_EQ(browser_attr(L"title "), L"not realize");
  EXPECT_EQ(browser_attr(L"OpenURL"), L"not realize");

  // An ordinary window shows its bars; a popup shows none.
  for (const wchar_t* bar : {L"HasMenuBar", L"HasStatusBar", L"hastoolbar"}) EXPECT_EQ(browser_attr(bar), L"yes");
  CComPtr<IHTMLElement> opener = ElementById(m_document, L"popup");
  ASSERT_TRUE(opener);
  opener->click();
  auto tabs = m_launcher->WaitForTabs(2);
  ASSERT_EQ(tabs.size(), 2u);
  CComPtr<IWebBrowser2> popup;
  for (const auto& tab : tabs) {
    CComPtr<IHTMLDocument2> document = DocumentOfContentWindow<IHTMLDocument2>(tab.server);
    CComBSTR title;
    for (int i = 0; i < 50 && document && (FAILED(document->get_title(&title)) || !title || title.View() != L"Inner");
         ++i) {
      title.Empty();
      Sleep(100);
    }
    if (!document || !title || title.View() != L"Inner") continue;
    CComPtr<IHTMLWindow2> popupWindow;
    document->get_parentWindow(&popupWindow);
    CComQIPtr<IServiceProvider> popupServices(popupWindow);
    if (popupServices)
      popupServices->QueryService(IID_IWebBrowserApp, IID_OF(IWebBrowser2), reinterpret_cast<void**>(&popup));
  }
  ASSERT_TRUE(popup);
  for (const wchar_t* bar : {L"HasMenuBar", L"HasStatusBar", L"HasToolbar"}) {
    CComBSTR value;
    EXPECT_EQ(m_proxy->GetBrowserAttr(popup, CComBSTR(bar), &value), S_OK);
    EXPECT_EQ(value.ToWide(), L"no") << WideToUtf8(bar);
  }

  CComBSTR name;
  ASSERT_EQ(m_proxy->GetBrowserName(browser, &name), S_OK);
  EXPECT_EQ(name.View(), L"Varnokfixt");

  CComBSTR first, second, ident;
  ASSERT_EQ(m_proxy->GetBrowserAttrs(browser, &first), S_OK);
  ASSERT_EQ(m_proxy->GetBrowserAttrs(browser, &second), S_OK);
  CXml xml;
  ASSERT_TRUE(xml.LoadXml(first.ToWide()));
  EXPECT_EQ(xml.GetRoot()->GetAttribute(L"class", L""), L"Browser");
  EXPECT_TRUE(std::regex_match(xml.GetRoot()->GetAttribute(L"name", L""), kGuid));
  EXPECT_EQ(xml.SelectSingleNode(L"/Object/Properties/item[@name='title']")->GetAttribute(L"value", L""),
            L"Varnok fixture  page");
  EXPECT_NE(first.ToWide(), second.ToWide());
  ident = L"kept";
  EXPECT_EQ(m_proxy->GetBrowserIdentAttrs(browser, first, &ident), S_OK);
  EXPECT_EQ(static_cast<BSTR>(ident), nullptr);

  // The page: texts as the document gives them, no geometry.
  auto page_attr = [&](IHTMLDocument2* document, const wchar_t* attr) {
    CComBSTR value;
    EXPECT_EQ(m_proxy->GetPageAttr(document, CComBSTR(attr), &value), S_OK);
    return value.ToWide();
  };
  EXPECT_EQ(page_attr(m_document, L"title"), L"Varnok \"fixture\" | page");
  EXPECT_EQ(page_attr(m_document, L"name"), page_attr(m_document, L"title"));
  EXPECT_EQ(page_attr(m_document, L"abs_x"), L"0");
  EXPECT_EQ(page_attr(m_document, L"kind"), L"not realize");
  CComPtr<IHTMLDocument2> cross = FrameDocument(m_document, L"far");
  ASSERT_TRUE(cross);
  EXPECT_EQ(page_attr(cross, L"url"), Utf8ToWide(m_b.Url("cross.html")));
  CComBSTR page_name, page_xml;
  ASSERT_EQ(m_proxy->GetPageName(m_document, &page_name), S_OK);
  EXPECT_EQ(page_name.View(), L"Varnok\"fix");
  ASSERT_EQ(m_proxy->GetPageAttrs(m_document, &page_xml), S_OK);
  ASSERT_TRUE(xml.LoadXml(page_xml.ToWide()));
  EXPECT_EQ(xml.GetRoot()->GetAttribute(L"class", L""), L"Page");

  // A browser is no document and a document no element.
  CComBSTR none;
  EXPECT_EQ(m_proxy->GetPageName(browser, &none), E_FAIL);
  EXPECT_EQ(m_proxy->GetElementName(m_document, &none), E_VARNOK_NO_ELEMENT);
  EXPECT_EQ(static_cast<BSTR>(none), nullptr);
}

TEST_F(VarnokPageTest, ElementAttributeTable) {
  struct Case {
    const wchar_t* id;
    const wchar_t* name;
    std::wstring expected;
  };
  const Case cases[] = {
      {L"edit", L"HTML TAG", L"INPUT"},
      {L"edit", L"html id", L"edit"},
      {L"edit", L"value", L"typed"},
      {L"edit", L"name", L"user"},
      {L"edit", L"type", L"text"},
      {L"edit", L"max length", L"12"},
      {L"edit", L"readonly", L"yes"},
      {L"edit", L"text", L"typed"},
      {L"edit", L"default value", L"typed"},
      {L"edit", L"disabled", L"no"},
      {L"edit", L"rows", L"0"},
      {L"edit", L"checked", L"no"},
      {L"edit", L"htmltag", L""},
      {L"edit", L"data-none", L""},
      {L"pw", L"disabled", L"yes"},
      {L"btn", L"disabled", L"yes"},
      {L"cb", L"checked", L"yes"},
      {L"ta", L"max length", L"99"},
      {L"ta", L"rows", L"4"},
      {L"ta", L"text", L"area"},
      {L"sel", L"disabled", L"no"},
      {L"sel", L"items count", L"3"},
      {L"sel", L"all items", L"A;B;C;"},
      {L"sel", L"selection", L"A;C;"},
      {L"sel", L"selected items count", L"2"},
      {L"sel", L"selected item index", L"0"},
      {L"sel", L"visible items", L"B;"},
      {L"sel", L"select type", L"select-multiple"},
      {L"pic", L"file name", L"pic.png"},
      {L"pic", L"href", L"pic.png?size=2"},
      {L"pic", L"shortsrc", Utf8ToWide(m_a.Url("pic.png"))},
      {L"pic", L"alt", L"a picture"},
      {L"img_in", L"image type", L"image"},
      {L"link", L"href", L"target.html"},
      {L"link", L"target", L"_blank"},
      {L"link", L"outertext", L"Sign in now"},
      {L"link", L"src", L"not realize"},
      {L"area", L"coords", L"0,0,5,5"},
      {L"area", L"href", L"area.html"},
      {L"tbl", L"text", L"the sum"},
      {L"tbl", L"rows", L"1"},
      {L"tree", L"class", L"tree-hit tree-expanded"},
      {L"tree", L"color", L"red"},
      {L"tree", L"visible", L"hidden"},
      {L"edit", L"map name", L"not realize"},
      {L"edit", L"bindlen", L"0"},
      {L"edit", L"column names", L"not realize"},
      {L"far", L"url", Utf8ToWide(m_b.Url("cross.html"))},
      {L"far", L"title", L"Cross"},
      {L"edit", L"title", L"Varnok fixture  page"},
  };
  for (const Case& c : cases) {
    CComPtr<IHTMLElement> element = ElementById(m_document, c.id);
    ASSERT_TRUE(element) << WideToUtf8(c.id);
    EXPECT_EQ(Attr(element, c.name), c.expected) << WideToUtf8(c.id) << " " << WideToUtf8(c.name);
  }
}

// One attribute of many elements answers as each element alone; what is no element gets a
// null text; elements of several documents are still answered.
TEST_F(VarnokPageTest, AttributeOfManyElementsAnswersAsEachAlone) {
  std::vector<CComPtr<IDispatch>> objects;
  for (const wchar_t* id :
       {L"edit", L"pw", L"cb", L"btn", L"ta", L"sel", L"pic", L"img_in", L"link", L"area", L"tbl", L"tree", L"far"})
    objects.push_back(CComPtr<IDispatch>(ElementById(m_document, id)));
  objects.push_back(CComPtr<IDispatch>(m_document));
  const wchar_t* names[] = {L"html tag",    L"Value", L"name",      L"text",   L"checked",
                            L"disabled",    L"href",  L"class",     L"rows",   L"max length",
                            L"items count", L"color", L"data-none", L"zorder", L"xpath"};
  auto expect_each_alone = [&](const std::vector<CComPtr<IDispatch>>& list) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, ULONG(list.size()));
    for (LONG i = 0; i < LONG(list.size()); ++i) SafeArrayPutElement(array, &i, list[i].p);
    CComVariant in;
    in.vt = VT_ARRAY | VT_DISPATCH;
    in.parray = array;
    for (const wchar_t* name : names) {
      CComVariant out;
      ASSERT_EQ(m_proxy->GetElementsAttr(in, CComBSTR(name), &out), S_OK) << WideToUtf8(name);
      ASSERT_EQ(out.vt, VT_ARRAY | VT_BSTR);
      for (LONG i = 0; i < LONG(list.size()); ++i) {
        CComBSTR text;
        SafeArrayGetElement(out.parray, &i, &text.m_str);
        CComQIPtr<IHTMLElement> element(list[i]);
        if (!element) {
          EXPECT_EQ(static_cast<BSTR>(text), nullptr);
          continue;
        }
        EXPECT_EQ(text.ToWide(), Attr(element, name)) << WideToUtf8(name) << " of item " << i;
      }
    }
  };
  expect_each_alone(objects);
  objects.push_back(CComPtr<IDispatch>(ElementById(FrameDocument(m_document, L"out"), L"in")));
  expect_each_alone(objects);
  CComVariant out, notArray(CComBSTR(L"edit"));
  EXPECT_EQ(m_proxy->GetElementsAttr(notArray, CComBSTR(L"name"), &out), E_INVALIDARG);
}

// Every element of a tag in one read answers as each element alone; names that need work of
// each element are refused so that the caller asks element by element.
TEST_F(VarnokPageTest, AttributesOfEveryElementOfATagAnswerAsEachAlone) {
  const std::vector<std::wstring> names = {L"html tag", L"Value",      L"name",     L"type",  L"checked",
                                           L"disabled", L"max length", L"readonly", L"class", L"data-none"};
  auto ask = [&](const std::vector<std::wstring>& asked, CComVariant* out) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, ULONG(asked.size()));
    for (LONG i = 0; i < LONG(asked.size()); ++i) SafeArrayPutElement(array, &i, CComBSTR(asked[size_t(i)]).m_str);
    CComVariant in;
    in.vt = VT_ARRAY | VT_BSTR;
    in.parray = array;
    return m_proxy->GetTagElementsAttrs(m_document, CComBSTR(L"input"), in, out);
  };
  CComVariant out;
  ASSERT_EQ(ask(names, &out), S_OK);
  ASSERT_EQ(out.vt, VT_ARRAY | VT_BSTR);
  CComPtr<IHTMLElementCollection> inputs;
  CComQIPtr<IHTMLDocument3>(m_document)->getElementsByTagName(CComBSTR(L"input"), &inputs);
  LONG count = 0, high = -1;
  inputs->get_length(&count);
  SafeArrayGetUBound(out.parray, 1, &high);
  ASSERT_EQ(high + 1, count * LONG(names.size()));
  for (LONG e = 0; e < count; ++e) {
    CComPtr<IDispatch> item;
    inputs->item(CComVariant(e), CComVariant(e), &item);
    for (size_t k = 0; k < names.size(); ++k) {
      LONG at = e * LONG(names.size()) + LONG(k);
      CComBSTR text;
      SafeArrayGetElement(out.parray, &at, &text.m_str);
      EXPECT_EQ(text.ToWide(), Attr(CComQIPtr<IHTMLElement>(item), names[k].c_str()))
          << WideToUtf8(names[k]) << " of input " << e;
    }
  }
  for (const wchar_t* walked : {L"xpath", L"abs_x", L"zorder", L"event", L"url", L"selection"}) {
    CComVariant refused;
    EXPECT_EQ(ask({L"name", walked}, &refused), E_NOTIMPL) << WideToUtf8(walked);
  }
  CComVariant none, notArray(CComBSTR(L"name"));
  EXPECT_EQ(m_proxy->GetTagElementsAttrs(m_document, CComBSTR(L"input"), notArray, &none), E_INVALIDARG);
  EXPECT_EQ(m_proxy->GetTagElementsAttrs(ElementById(m_document, L"edit"), CComBSTR(L"input"), notArray, &none),
            E_INVALIDARG);
}

// A caller that took an element under its key gets it from the same read again while the tag's
// elements are unchanged; a taking after the elements changed gets nothing.
TEST_F(VarnokPageTest, TheElementTakenUnderAKeyComesFromTheNextReadWhileNothingChanged) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 1);
  LONG first = 0;
  SafeArrayPutElement(array, &first, CComBSTR(L"name").m_str);
  CComVariant names;
  names.vt = VT_ARRAY | VT_BSTR;
  names.parray = array;
  const CComBSTR tag(L"input"), key(L"mine"), other(L"other");
  auto read = [&](BSTR choice) {
    CComVariant out;
    EXPECT_EQ(m_proxy->GetTagElementsAttrsFor(m_document, tag, names, choice, &out), S_OK);
    return out;
  };
  CComVariant texts = read(key);
  ASSERT_EQ(texts.vt, VT_ARRAY | VT_BSTR);
  LONG high = -1;
  SafeArrayGetUBound(texts.parray, 1, &high);
  ASSERT_GT(high, 0);
  CComVariant taken, gone;
  ASSERT_EQ(m_proxy->TakeTagElement(m_document, tag, 1, high + 1, key, &taken), S_OK);
  ASSERT_EQ(taken.vt, VT_DISPATCH);
  CComVariant again = read(key);
  ASSERT_EQ(again.vt, VT_DISPATCH);
  EXPECT_EQ(CComQIPtr<IObjectIdentity>(again.pdispVal)->IsEqualObject(taken.pdispVal), S_OK);
  EXPECT_EQ(read(other).vt, VT_ARRAY | VT_BSTR);
  EXPECT_EQ(m_proxy->TakeTagElement(m_document, tag, 1, high + 2, key, &gone), S_FALSE);
  EXPECT_EQ(gone.vt, VT_EMPTY);
}

TEST_F(VarnokPageTest, NamesOfElements) {
  auto name_of = [&](const wchar_t* id) {
    CComBSTR name;
    EXPECT_EQ(m_proxy->GetElementName(ElementById(m_document, id), &name), S_OK);
    return name.ToWide();
  };
  EXPECT_EQ(name_of(L"link"), L"Signinnow");
  EXPECT_EQ(name_of(L"btn"), L"Submittheo");
}

TEST_F(VarnokPageTest, PathsResolveBackInTheirFrame) {
  CComPtr<IHTMLDocument2> middle = FrameDocument(m_document, L"out");
  ASSERT_TRUE(middle);
  CComPtr<IHTMLDocument2> inner = FrameDocument(middle, L"in");
  CComPtr<IHTMLDocument2> cross = FrameDocument(m_document, L"far");
  ASSERT_TRUE(inner && cross);
  CComPtr<IHTMLElement> body;
  m_document->get_body(&body);
  CComPtr<IHTMLElement> root;
  CComQIPtr<IHTMLDocument3>(m_document)->get_documentElement(&root);

  EXPECT_EQ(Attr(body, L"xpath"), L"\"/HTML[1]/body[1]\"");
  EXPECT_EQ(Attr(root, L"xpath"), L"\"/HTML[1]\"");
  EXPECT_EQ(Attr(ElementById(m_document, L"edit"), L"xpath"), L"\"//input[@id='edit']\"");
  CComPtr<IHTMLElement> box = ElementById(m_document, L"box");
  CComPtr<IHTMLElement> first_span;
  {
    CComPtr<IDispatch> children;
    box->get_children(&children);
    CComPtr<IDispatch> item;
    CComQIPtr<IHTMLElementCollection>(children)->item(CComVariant(0), CComVariant(0), &item);
    first_span = CComQIPtr<IHTMLElement>(item);
  }
  EXPECT_EQ(Attr(first_span, L"xpath"), L"\"//div[@id='box']/span[1]\"");
  EXPECT_EQ(Attr(box, L"xpaths"), L"/BODY[1]/DIV[2]");

  // Duplicate ids and an id the finder's dialect cannot carry go positional; each path
  // finds its own element again.
  struct Case {
    IHTMLDocument2* document;
    CComPtr<IHTMLElement> element;
    const char* what;
  };
  CComPtr<IHTMLElement> quoted = ElementById(m_document, L"q\"uote");
  ASSERT_TRUE(quoted);
  EXPECT_EQ(Attr(quoted, L"xpath").find(L"@id"), std::wstring::npos);
  CComPtr<IHTMLElement> dup = ElementById(m_document, L"dup");
  EXPECT_EQ(Attr(dup, L"xpath"), L"\"//div[@id='box']/span[2]\"");
  const Case cases[] = {{m_document, first_span, "span"},
                        {m_document, quoted, "quoted id"},
                        {m_document, dup, "dup"},
                        {m_document, ElementById(m_document, L"cell2"), "cell"},
                        {inner, ElementById(inner, L"deep"), "deep"},
                        {inner, ElementById(inner, L"one"), "one"},
                        {middle, ElementById(middle, L"in"), "in"},
                        {cross, ElementById(cross, L"cp"), "cross"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(c.element) << c.what;
    std::wstring chain = Attr(c.element, L"xpath");
    std::wstring own = chain.substr(chain.rfind(L",\"") == std::wstring::npos ? 0 : chain.rfind(L",\"") + 1);
    EXPECT_TRUE(Resolves(c.document, own, c.element)) << c.what << ": " << WideToUtf8(chain);
  }

  // Through frames: the frames' XPaths, outermost first, then the element's.
  EXPECT_EQ(Attr(ElementById(inner, L"deep"), L"xpath"),
            L"\"//iframe[@id='out']\",\"//iframe[@id='in']\",\"//p[@id='deep']\"");
  EXPECT_EQ(Attr(ElementById(inner, L"one"), L"xpath"),
            L"\"//iframe[@id='out']\",\"//iframe[@id='in']\",\"/HTML[1]/body[1]/p[3]\"");
  // Across origins the frame element is found in the parent's document all the same.
  EXPECT_EQ(Attr(ElementById(cross, L"cp"), L"xpath"), L"\"//iframe[@id='far']\",\"//p[@id='cp']\"");
  EXPECT_EQ(Attr(ElementById(cross, L"cp"), L"xpaths"), L"/BODY[1]/DIV[1]/P[1]");
  EXPECT_EQ(Attr(ElementById(middle, L"in"), L"xpaths"), L"/BODY[1]/IFRAME[1]/BODY[1]/IFRAME[1]");
  EXPECT_EQ(Attr(ElementById(inner, L"deep"), L"xpaths"), L"/BODY[1]/P[2]");
}

TEST_F(VarnokPageTest, Descriptions) {
  CComBSTR xml;
  ASSERT_EQ(m_proxy->GetElementAttrs(ElementById(m_document, L"edit"), 0, &xml), S_OK);
  CXml description;
  ASSERT_TRUE(description.LoadXml(xml.ToWide()));
  CXmlNodePtr root = description.GetRoot();
  EXPECT_EQ(root->GetAttribute(L"class", L""), L"WebEdit");
  EXPECT_EQ(root->GetAttribute(L"text", L""), L"typed");
  EXPECT_TRUE(std::regex_match(root->GetAttribute(L"name", L""), kGuid));
  auto item = [&](const wchar_t* name) {
    return description.SelectSingleNode(std::wstring(L"/Object/Properties/item[@name='") + name + L"']")
        ->GetAttribute(L"value", L"");
  };
  EXPECT_EQ(item(L"html tag"), L"INPUT");
  EXPECT_EQ(item(L"xpath"), L"\"//input[@id='edit']\"");
  EXPECT_EQ(item(L"index"), L"0");  // type 0 leaves the index as the template has it

  struct Kind {
    const wchar_t* id;
    const wchar_t* kind;
  };
  for (const Kind& k : {Kind{L"btn", L"WebButton"}, Kind{L"cb", L"WebCheckBox"}, Kind{L"rb", L"WebRadio"},
                        Kind{L"sel", L"WebList"}, Kind{L"pic", L"Image"}, Kind{L"link", L"Link"},
                        Kind{L"tbl", L"WebTable"}, Kind{L"out", L"Frame"}, Kind{L"area", L"WebArea"}}) {
    CComBSTR text;
    ASSERT_EQ(m_proxy->GetElementAttrs(ElementById(m_document, k.id), 1, &text), S_OK) << WideToUtf8(k.id);
    ASSERT_TRUE(description.LoadXml(text.ToWide()));
    EXPECT_EQ(description.GetRoot()->GetAttribute(L"class", L""), k.kind);
  }
}

// A description asks the page once for all its items; each item still answers as the
// attribute read alone: at top level, in nested and cross-origin frames, for a frame element.
TEST_F(VarnokPageTest, DescriptionItemsAnswerAsEachAttributeAlone) {
  namespace fs = std::filesystem;
  const char* const names[] = {"abs_x",
                               "abs_y",
                               "smx",
                               "smy",
                               "x",
                               "y",
                               "width",
                               "height",
                               "class",
                               "html id",
                               "html tag",
                               "innerhtml",
                               "innertext",
                               "text",
                               "outerhtml",
                               "outertext",
                               "visible",
                               "background color",
                               "color",
                               "font",
                               "alt",
                               "coords",
                               "map name",
                               "target",
                               "name",
                               "type",
                               "value",
                               "checked",
                               "kind",
                               "max length",
                               "readonly",
                               "rows",
                               "url",
                               "title",
                               "file name",
                               "href",
                               "image type",
                               "src",
                               "shortsrc",
                               "all items",
                               "default value",
                               "disabled",
                               "items count",
                               "select type",
                               "selected item index",
                               "selected items count",
                               "selection",
                               "visible items",
                               "column names",
                               "bindlen",
                               "event",
                               "zorder",
                               "xpath",
                               "xpaths"};
  std::string items;
  for (const char* name : names) items += std::string("<item name='") + name + "' value='' match='1'/>";
  items = "<Properties>" + items + "<item name='index' value='' match='1'/></Properties>";
  char folder[] = "/tmp/vl-varnok-e2e-XXXXXX";
  fs::path own = ::mkdtemp(folder);
  for (const auto& entry : fs::directory_iterator(VL_STAGE_DIR))
    if (entry.path().extension() == ".so") fs::copy_file(entry.path(), own / entry.path().filename());
  std::ofstream(own / "ObjectIdentification.xml")
      << "<root><user><Env><Object name='WebEdit' identtype='1'>" << items << "</Object><Object name='WebElement' "
      << "identtype='1'>" << items << "</Object><Object name='Frame' identtype='1'>" << items
      << "</Object></Env></user></root>";
  CComPtr<IHTMLDocument2> middle = FrameDocument(m_document, L"out");
  ASSERT_TRUE(middle);
  CComPtr<IHTMLDocument2> inner = FrameDocument(middle, L"in"), cross = FrameDocument(m_document, L"far");
  ASSERT_TRUE(inner && cross);
  {
    CVarnokManager loader((own / "Varnok.so").string());
    ASSERT_TRUE(loader.GetObject());
    struct Case {
      CComPtr<IHTMLElement> element;
      const char* what;
    };
    const Case cases[] = {
        {ElementById(m_document, L"edit"), "top-level input"}, {ElementById(m_document, L"ta"), "text area"},
        {ElementById(m_document, L"dup"), "duplicate id"},     {ElementById(inner, L"one"), "nested frames"},
        {ElementById(cross, L"cp"), "cross-origin frame"},     {ElementById(m_document, L"out"), "frame element"}};
    for (const Case& c : cases) {
      ASSERT_TRUE(c.element) << c.what;
      CComBSTR xml;
      ASSERT_EQ(loader.GetObject()->GetElementAttrs(c.element, 0, &xml), S_OK) << c.what;
      CXml description;
      ASSERT_TRUE(description.LoadXml(xml.ToWide()));
      for (const char* name : names) {
        CXmlNodePtr item = description.SelectSingleNode(L"/Object/Properties/item[@name='" + Utf8ToWide(name) + L"']");
        EXPECT_EQ(item->GetAttribute(L"value", L""), Attr(c.element, Utf8ToWide(name).c_str()))
            << c.what << ": " << name;
      }
      EXPECT_EQ(description.SelectSingleNode(L"/Object/Properties/item[@name='index']")->GetAttribute(L"value", L""),
                L"0")
          << c.what;
    }
  }
  fs::remove_all(own);
}

// Identification types 1 and 2 (written as 1): "html tag", "xpaths" and every item whose
// match is not 0 are filled; the others keep the template's values.
TEST_F(VarnokPageTest, DescriptionsOfIdentificationTypesOneAndTwo) {
  namespace fs = std::filesystem;
  char folder[] = "/tmp/vl-varnok-e2e-XXXXXX";
  fs::path own = ::mkdtemp(folder);
  for (const auto& entry : fs::directory_iterator(VL_STAGE_DIR))
    if (entry.path().extension() == ".so") fs::copy_file(entry.path(), own / entry.path().filename());
  std::string items =
      "<Properties><item name='html tag' value='' match='0' pattern='0'/><item name='xpaths' value='' match='0'/>"
      "<item name='name' value='kept' match='0'/><item name='max length' value='' match='1'/>"
      "<item name='index' value='7' match='1'/></Properties>";
  std::ofstream(own / "ObjectIdentification.xml")
      << "<root><user><Env><Object name='WebEdit' identtype='2'>" << items
      << "</Object><Object name='WebList' identtype='1'>" << items << "</Object></Env></user></root>";
  {
    CVarnokManager loader((own / "Varnok.so").string());
    ASSERT_TRUE(loader.GetObject());
    for (const wchar_t* id : {L"edit", L"sel"}) {
      CComBSTR xml;
      ASSERT_EQ(loader.GetObject()->GetElementAttrs(ElementById(m_document, id), 0, &xml), S_OK);
      CXml description;
      ASSERT_TRUE(description.LoadXml(xml.ToWide()));
      auto item = [&](const wchar_t* name) {
        return description.SelectSingleNode(std::wstring(L"/Object/Properties/item[@name='") + name + L"']")
            ->GetAttribute(L"value", L"");
      };
      EXPECT_EQ(description.GetRoot()->GetAttribute(L"identtype", L""), L"1");
      EXPECT_EQ(item(L"xpaths"), Attr(ElementById(m_document, id), L"xpaths"));
      EXPECT_FALSE(item(L"html tag").empty());
      EXPECT_EQ(item(L"name"), L"kept");
      EXPECT_EQ(item(L"max length"), std::wstring(id) == L"edit" ? L"12" : L"not realize");
      EXPECT_EQ(item(L"index"), L"0");  // the only displayed element with its tag and matched items
    }
    // A kind the file lacks has no template: no description, not an empty one.
    CComBSTR none;
    EXPECT_EQ(loader.GetObject()->GetElementAttrs(ElementById(m_document, L"btn"), 0, &none), E_FAIL);
    EXPECT_EQ(static_cast<BSTR>(none), nullptr);
  }
  fs::remove_all(own);
}
