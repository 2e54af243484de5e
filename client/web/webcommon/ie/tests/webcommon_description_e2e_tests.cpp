// IE element descriptions with a small web object proxy of the test's own.
#include <atomic>
#include <regex>

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

// Describes an element by its id; "broken" gives text that is no XML, "silent" nothing,
// and a failing proxy fails every call.
class CTestVarnok final : public CDispatchImpl<IVarnokCom> {
 public:
  explicit CTestVarnok(bool failing = false) : m_failing(failing) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_OF(IVarnokCom)) return E_NOINTERFACE;
    *ppv = static_cast<IVarnokCom*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override { return --m_refs; }  // lives on the test's stack
  STDMETHODIMP GetBrowserAttr(IDispatch*, BSTR, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP GetPageAttr(IDispatch*, BSTR, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP GetElementAttr(IDispatch*, BSTR, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP GetBrowserName(IDispatch*, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP GetPageName(IDispatch*, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP GetElementName(IDispatch*, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP GetElementIndex(IDispatch*, BSTR, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP GetElementsAttr(VARIANT, BSTR, VARIANT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTagElementsAttrs(IDispatch*, BSTR, VARIANT, VARIANT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTagElementsAttrsFor(IDispatch*, BSTR, VARIANT, BSTR, VARIANT*) override { return E_NOTIMPL; }
  STDMETHODIMP TakeTagElement(IDispatch*, BSTR, LONG, LONG, BSTR, VARIANT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetBrowserAttrs(IDispatch*, BSTR* attrs) override { return Text(L"<B/>", attrs); }
  STDMETHODIMP GetBrowserIdentAttrs(IDispatch*, BSTR, BSTR* ident) override { return Text(L"<BI/>", ident); }
  STDMETHODIMP GetPageAttrs(IDispatch*, BSTR* attrs) override { return Text(L"<P/>", attrs); }
  STDMETHODIMP GetPageIdentAttrs(IDispatch*, BSTR, BSTR* ident) override { return Text(L"<PI/>", ident); }
  STDMETHODIMP GetElementAttrs(IDispatch* element, LONG, BSTR* xml) override {
    CComPtr<IHTMLElement> html;
    element->QueryInterface(IID_OF(IHTMLElement), reinterpret_cast<void**>(&html));
    CComBSTR id;
    html->get_id(&id);
    std::wstring name = id ? std::wstring(id) : L"";
    if (name == L"silent") return S_OK;
    if (name == L"broken") return Text(L"<Object", xml);
    return Text(L"<Object type=\"Web\" class=\"WebElement\" name=\"" + name +
                    L"\"><Properties><Property name=\"innerText\" value=\"typed secret\"/></Properties></Object>",
                xml);
  }

 private:
  HRESULT Text(const std::wstring& text, BSTR* out) {
    if (m_failing) return E_FAIL;
    *out = SysAllocString(text.c_str());
    return S_OK;
  }
  bool m_failing;
  std::atomic<ULONG> m_refs{1};
};

// The chain of Object levels below Root: "class:name" each.
std::vector<std::wstring> Levels(const std::wstring& xml) {
  CXml document;
  std::vector<std::wstring> levels;
  if (!document.LoadXml(xml)) return levels;
  for (CXmlNodePtr node = document.GetRoot(); node;) {
    CXmlNodesPtr children = node->GetChildren();
    CXmlNodePtr next;
    for (LONG i = 0; children && i < children->GetCount(); ++i) {
      if (children->GetItem(i)->GetName() == L"Object") next = children->GetItem(i);
    }
    if (next) levels.push_back(next->GetAttribute(L"class", L"") + L":" + next->GetAttribute(L"name", L""));
    node = next;
  }
  return levels;
}

class WebDescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MshtmlTestRuntime();
    m_site.Page("inner.html", "<html><body><p id='deep'>deep</p></body></html>");
    m_site.Page("middle.html",
                "<html><body><p id='mid'>m</p><iframe id='in' src='/inner.html'></iframe></body></html>");
    m_site.Page("index.html",
                "<html><body><p id='top'>t</p><p id='silent'>s</p><p id='broken'>b</p>"
                "<table id='outer'><tr><td><table id='inner'><tr><td id='cell'>c</td></tr></table></td></tr></table>"
                "<b><a id='anchor'><span id='span'>x</span></a></b>"
                "<a id='far'><b><i><u><span id='deepspan'>y</span></u></i></b></a>"
                "<iframe id='out' src='/middle.html'></iframe></body></html>");
    m_launcher = std::make_unique<CLauncherProcess>(std::vector<std::string>{"-nohome", m_site.Url("index.html")});
    auto tabs = m_launcher->WaitForTabs(1);
    ASSERT_FALSE(tabs.empty());
    m_document = DocumentOfContentWindow<IHTMLDocument2>(tabs[0].server);
    ASSERT_TRUE(m_document);
    Sleep(500);  // the frames load after the top document
  }
  CComPtr<IHTMLDocument2> FrameDocument(IHTMLDocument2* document, const wchar_t* id) {
    CComPtr<IHTMLDocument2> inner;
    CWebCommon().GetFrameDocument(ElementById(document, id), &inner);
    return inner;
  }

  CFixtureSite m_site;
  std::unique_ptr<CLauncherProcess> m_launcher;
  CComPtr<IHTMLDocument2> m_document;
};

std::wstring IdOf(IHTMLElement* element) {
  CComBSTR id;
  if (element) element->get_id(&id);
  return id ? std::wstring(id) : L"";
}

}  // namespace

TEST_F(WebDescriptionTest, TreesFromTheBrowserDown) {
  CWebCommon web;
  CTestVarnok proxy;
  std::vector<std::wstring> top = Levels(web.GetWebEleXmlTree(&proxy, ElementById(m_document, L"top")));
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[2], L"WebElement:top");
  std::wregex guid(LR"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})");
  EXPECT_TRUE(std::regex_match(top[0].substr(8), guid)) << WideToUtf8(top[0]);
  EXPECT_EQ(top[0].substr(0, 8), L"Browser:");
  EXPECT_EQ(top[1].substr(0, 5), L"Page:");
  std::vector<std::wstring> again = Levels(web.GetWebEleXmlTree(&proxy, ElementById(m_document, L"top")));
  ASSERT_EQ(again.size(), 3u);
  EXPECT_NE(again[0], top[0]);
  EXPECT_NE(again[1], top[1]);

  // An element two frames deep: one frame level, the frame that holds its document.
  CComPtr<IHTMLDocument2> middle = FrameDocument(m_document, L"out");
  ASSERT_TRUE(middle);
  CComPtr<IHTMLDocument2> inner = FrameDocument(middle, L"in");
  ASSERT_TRUE(inner);
  std::vector<std::wstring> deep = Levels(web.GetWebEleXmlTree(&proxy, ElementById(inner, L"deep")));
  ASSERT_EQ(deep.size(), 4u);
  EXPECT_EQ(deep[2], L"WebElement:in");
  EXPECT_EQ(deep[3], L"WebElement:deep");

  // No description, or one that is no XML: nothing.
  EXPECT_EQ(web.GetWebEleXmlTree(&proxy, ElementById(m_document, L"silent")), L"");
  EXPECT_EQ(web.GetWebEleXmlTree(&proxy, ElementById(m_document, L"broken")), L"");

  // A failing proxy: -1, not 0.
  CTestVarnok failing(true);
  CComBSTR frame;
  EXPECT_EQ(web.GetFrameXml(&failing, ElementById(inner, L"deep"), 0, &frame), -1);
  std::vector<CComBSTR> texts;
  EXPECT_EQ(web.GetBrowserXml(&failing, ElementById(m_document, L"top"), &texts), -1);
  CComBSTR page;
  EXPECT_EQ(web.GetPageXml(&failing, ElementById(m_document, L"top"), &page), -1);
  EXPECT_EQ(web.GetBrowserXml(&proxy, ElementById(m_document, L"top"), &texts), 0);
  EXPECT_EQ(texts.size(), 1u);
}

TEST_F(WebDescriptionTest, RecordedObjectClassAndProperties) {
  CWebCommon web;
  struct Record {
    const wchar_t* pointed;
    const wchar_t* recorded;
  };
  for (const Record& r : {Record{L"cell", L"outer"}, Record{L"span", L"anchor"}, Record{L"deepspan", L"deepspan"},
                          Record{L"anchor", L"anchor"}}) {
    CComPtr<IHTMLElement> record;
    web.GetRecordObject(ElementById(m_document, r.pointed), &record);
    EXPECT_EQ(IdOf(record), r.recorded) << WideToUtf8(r.pointed);
  }
  EXPECT_EQ(web.GetMicClass(ElementById(m_document, L"out")), L"Frame");
  EXPECT_EQ(web.GetMicClass(ElementById(m_document, L"outer")), L"WebTable");

  CXml xml;
  ASSERT_TRUE(xml.LoadXml(L"<Properties><P name='Text' value='a'/><P name='id' value='b'/></Properties>"));
  std::wstring value = L"untouched";
  EXPECT_EQ(web.GetDespProperty(*xml.GetRoot(), L"text", &value), 0);
  EXPECT_EQ(value, L"untouched");
  EXPECT_EQ(web.GetDespProperty(*xml.GetRoot(), L"id", &value), 0);
  EXPECT_EQ(value, L"b");
  CXml empty;
  ASSERT_TRUE(empty.LoadXml(L"<Properties/>"));
  EXPECT_EQ(web.GetDespProperty(*empty.GetRoot(), L"id", &value), -1);
}
