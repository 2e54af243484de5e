// Picking an element in the Internet Explorer stand-in for the diagnosis wizard: the
// highlight and its undoing, a pick's class check, captures and identification values,
// and the check of a chosen identification. Headless launcher, the web object proxies
// loaded as the package loads them.
#include <unistd.h>

#include "client/web/ferrund/diagnosis/chromepick.h"
#include "client/web/ferrund/diagnosis/iepick.h"
#include "client/web/ferrund/diagnosis/ieverify.h"
#include "client/web/ferrund/find/tests/standinpage.h"
#include "client/web/webcommon/varnokmanager.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"
#include "platform/imaging/codec.h"

namespace {

const char kPage[] =
    "<html><body style='margin:0;background:#fff'>"
    "<button id='go' style='position:absolute;left:50px;top:40px;width:100px;height:40px;"
    "background:#00f;border:0;color:#00f'>Go</button>"
    "<button id='other' style='position:absolute;left:50px;top:120px;width:100px;height:40px'>Other</button>"
    "<div id='box' style='position:absolute;left:300px;top:40px;width:80px;height:80px;color:red'>box</div>"
    "</body></html>";

std::wstring CssText(IDispatch* element) {
  CComVariant style, text;
  InvokeByName(element, L"style", DISPATCH_PROPERTYGET, nullptr, 0, &style);
  if (style.vt != VT_DISPATCH) return L"?";
  InvokeByName(style.pdispVal, L"cssText", DISPATCH_PROPERTYGET, nullptr, 0, &text);
  return text.vt == VT_BSTR && text.bstrVal ? text.bstrVal : L"";
}

std::wstring Escaped(const std::wstring& value) {
  std::wstring out;
  for (wchar_t c : value)
    out += c == L'"' ? L"&quot;" : c == L'&' ? L"&amp;" : c == L'<' ? L"&lt;" : std::wstring(1, c);
  return out;
}

std::wstring XPathObject(const std::wstring& xpath) {
  return L"<Object class=\"WebButton\" name=\"Go\" identtype=\"0\"><Properties><item name=\"xpath\" value=\"" +
         Escaped(xpath) + L"\" match=\"1\"/></Properties></Object>";
}

class IEPicking : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { PlaceVarnokBesideModule(); }
  void SetUp() override {
    ASSERT_TRUE(MshtmlTestRuntime().ok());
    ASSERT_NE(CVarnokManager::GetInstance()->GetObject(), nullptr);
    m_site.Page("pick.html", kPage);
    m_document = OpenStandInPage(&m_launcher, m_site.Url("pick.html"));
    ASSERT_TRUE(m_document);
    m_content = FirstContentWindow();
    CComQIPtr<IHTMLDocument3> document3(m_document);
    m_go = ElementById(document3, L"go");
    m_box = ElementById(document3, L"box");
    ASSERT_TRUE(m_go && m_box);
  }
  void TearDown() override {
    for (const std::wstring& path : m_pictures) DeleteCapture(path);
  }

  CFixtureSite m_site;
  std::unique_ptr<CLauncherProcess> m_launcher;
  CComPtr<IHTMLDocument2> m_document;
  HWND m_content = nullptr;
  CComPtr<IHTMLElement> m_go, m_box;
  std::vector<std::wstring> m_pictures;
};

}  // namespace

TEST_F(IEPicking, HighlightFollowsThePointerAndIsUndone) {
  const std::wstring goStyle = CssText(m_go), boxStyle = CssText(m_box);
  CIEPickSession session(L"WebButton", 0, {});
  session.Highlight(m_content, POINT{100, 60});
  EXPECT_NE(CssText(m_go).find(L"aqua"), std::wstring::npos) << CssText(m_go);
  // Only one element is aqua at a time, and the page's own style comes back whole.
  session.Highlight(m_content, POINT{320, 60});
  EXPECT_EQ(CssText(m_go), goStyle);
  EXPECT_NE(CssText(m_box).find(L"aqua"), std::wstring::npos);
  session.End();
  EXPECT_EQ(CssText(m_box), boxStyle);
}

TEST_F(IEPicking, PickChecksTheClassAndCommitsElementCapturesAndXpath) {
  CIEPickSession session(L"WebButton", 0, {});
  session.Highlight(m_content, POINT{100, 60});
  IEPick refused = session.Pick(m_content, POINT{320, 60});
  EXPECT_EQ(refused.refusal, UINT(IDS_CLASS_NOT_MATCH));
  EXPECT_FALSE(refused.element);
  EXPECT_TRUE(refused.objectImage.empty());

  IEPick pick = session.Pick(m_content, POINT{100, 60});
  m_pictures = {pick.objectImage, pick.bgImage};
  ASSERT_EQ(pick.refusal, 0u);
  EXPECT_TRUE(CWebCommon().IsDispatchEqual(pick.element, m_go));
  EXPECT_EQ(pick.content, m_content);
  // The captures hold the element without the highlight, and the page with it framed.
  CPixelBitmap object, bg;
  ASSERT_TRUE(LoadImageFile(WideToUtf8(pick.objectImage), &object));
  ASSERT_TRUE(LoadImageFile(WideToUtf8(pick.bgImage), &bg));
  EXPECT_EQ(object.Width(), 100);
  const ARGB middle = object.GetPixel(50, 20);
  EXPECT_LT(ArgbR(middle), 60);
  EXPECT_GT(ArgbB(middle), 190);
  EXPECT_GT(ArgbR(bg.GetPixel(50, 60)), 190);  // the frame's left edge
  EXPECT_LT(ArgbG(bg.GetPixel(50, 60)), 60);
  ASSERT_EQ(pick.identification.size(), 1u);
  EXPECT_EQ(pick.identification[0].name, L"xpath");
  ASSERT_FALSE(pick.identification[0].value.empty());

  // The picked xpath finds the picked element; another path another one; a wrong one none.
  EXPECT_EQ(VerifyIEObject(XPathObject(pick.identification[0].value), L"WebButton", pick.element),
            IEVerifyResult::kSameElement);
  EXPECT_EQ(VerifyIEObject(XPathObject(L"//button[@id='other']"), L"WebButton", pick.element),
            IEVerifyResult::kOtherElement);
  EXPECT_EQ(VerifyIEObject(XPathObject(L"//button[@id='gone']"), L"WebButton", pick.element),
            IEVerifyResult::kNothingFound);
  EXPECT_EQ(VerifyIEObject(XPathObject(L"//button"), L"WebButton", nullptr), IEVerifyResult::kNothingFound);
}

TEST_F(IEPicking, PropertySetPickReadsTheRecordedNamesAndTheIndex) {
  CIEPickSession session(L"WebButton", 1, {L"html tag", L"id"});
  IEPick pick = session.Pick(m_content, POINT{100, 60});
  m_pictures = {pick.objectImage, pick.bgImage};
  ASSERT_EQ(pick.refusal, 0u);
  ASSERT_EQ(pick.identification.size(), 2u);
  EXPECT_EQ(pick.identification[0].name, L"html tag");
  EXPECT_EQ(pick.identification[1].value, L"go");
  EXPECT_EQ(pick.index, L"0");

  // Outside any content window nothing is picked.
  IEPick nothing = session.Pick(nullptr, POINT{100, 60});
  EXPECT_EQ(nothing.refusal, UINT(IDS_OBJECT_NOT_OBTAINED));
}
