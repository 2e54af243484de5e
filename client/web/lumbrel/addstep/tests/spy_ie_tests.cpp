// The object spy and the page-close page on the headed Internet Explorer stand-in, on a
// display of their own: the element under the pointer is marked aqua through its runtime
// style and unmarked at the release, which captures it (description, two pictures in the
// cache folder) without reaching the page; an element in a frame is described through
// its frame; the page-close border follows the browser under the pointer.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>

#include "client/common/controls/markuplistctrl.h"
#include "client/common/cxml/xml.h"
#include "client/web/lumbrel/addstep/addstep.h"
#include "client/web/lumbrel/addstep/closepage.h"
#include "client/web/lumbrel/addstep/objectxml.h"
#include "client/web/lumbrel/addstep/stepframe.h"
#include "client/web/lumbrel/addstep/tests/spytesting.h"
#include "client/web/lumbrel/spy/spypage.h"
#include "client/web/webcommon/varnokmanager.h"
#include "client/web/webcommon/webcapture.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/com/dispatch.h"
#include "platform/imaging/codec.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/mshtml/tests/mshtml_fixture.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/tests/uitest.h"

// Xlib's macros after GoogleTest's headers, which use some of the same names.
#include "platform/mshtml/testing/chromium_window.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

const char kFormPage[] =
    "<html><head><title>IE spy</title></head><body style='margin:0;background:#fff'>"
    "<input id='name' type='text' value='Tom' onmousedown='document.title=\"pressed\"' "
    "style='position:absolute;left:60px;top:60px;width:160px;height:30px;color:red'>"
    "<iframe id='f' src='/inner.html' style='position:absolute;left:60px;top:160px;width:300px;height:120px;"
    "border:0'></iframe></body></html>";
const char kInnerPage[] =
    "<html><body style='margin:0'><button id='ib' onmousedown='document.title=\"pressed\"' "
    "style='width:100px;height:40px;background:#0c0;border:0'>in</button></body></html>";

std::wstring StyleText(IDispatch* element, const wchar_t* which) {
  CComVariant style, text;
  InvokeByName(element, which, DISPATCH_PROPERTYGET, nullptr, 0, &style);
  if (style.vt != VT_DISPATCH) return L"?";
  InvokeByName(style.pdispVal, L"cssText", DISPATCH_PROPERTYGET, nullptr, 0, &text);
  return text.vt == VT_BSTR && text.bstrVal ? text.bstrVal : L"";
}

// A mark in the element's runtime style, or in its inline style where the browser has no
// runtime style.
bool HasMark(IDispatch* element, const wchar_t* css) {
  return StyleText(element, L"runtimeStyle").find(css) != std::wstring::npos ||
         StyleText(element, L"style").find(css) != std::wstring::npos;
}

std::vector<std::wstring> ObjectClasses(const std::wstring& xml, std::vector<std::wstring>* images = nullptr) {
  CXml doc;
  if (!doc.LoadXml(xml)) return {L"<not xml>"};
  CXmlNodesPtr objects = doc.SelectNodes(L"//Object");
  std::vector<std::wstring> classes;
  for (long i = 0; i < objects->GetCount(); ++i) {
    std::wstring value, image;
    objects->GetItem(i)->_GetAttribute(L"class", &value);
    objects->GetItem(i)->_GetAttribute(L"ObjImage", &image);
    classes.push_back(value);
    if (images) images->push_back(image);
  }
  return classes;
}

// The whole screen beside the dialog pictures.
void SaveScreen(const std::string& name) {
  HGLOBAL memory = nullptr;
  IStream* stream = nullptr;
  if (!CWebCapture().CaptureDesktopImageToIStream(&memory, &stream)) return;
  CPixelBitmap screen;
  if (DecodeImage(GlobalLock(memory), GlobalSize(memory), &screen))
    SaveImageFile(screen, UiTestScreenshotPath(name), "image/png");
  GlobalUnlock(memory);
  stream->Release();
  GlobalFree(memory);
}

// One headed launcher on a page, its window moved to a place of the screen.
struct ShownPage {
  std::unique_ptr<CLauncherProcess> launcher;
  HWND content = nullptr;
  CComPtr<IHTMLDocument2> document;
  RECT screen{};  // the content window on the screen
};

class SpyInIE : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new CPrivateDisplay;
    ASSERT_TRUE(display_->ok());
    ASSERT_TRUE(MshtmlTestRuntime().ok());
    // The web object proxies are loaded from beside the module, as in the package folder.
    const std::string beside = ThisModuleFolder() + "/Varnok.so";
    if (access(beside.c_str(), F_OK) != 0) symlink(VL_STAGE_DIR "/Varnok.so", beside.c_str());
    ASSERT_TRUE(UiEnsureApp());
    ASSERT_TRUE(AfxLoadLanguageLibrary("Lumbrel", "en"));
    x_ = XOpenDisplay(nullptr);
  }
  static void TearDownTestSuite() {
    if (x_) XCloseDisplay(x_);
    delete display_;
  }

  void SetUp() override {
    ASSERT_TRUE(x_);
    ASSERT_NE(nullptr, CVarnokManager::GetInstance()->GetObject());
    m_site.Page("form.html", kFormPage);
    m_site.Page("inner.html", kInnerPage);
    m_site.Page("second.html", "<html><head><title>second &amp; 'last'</title></head><body>two</body></html>");
    SetMessageBoxAnswerer([this](const MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      return IDOK;
    });
  }
  void TearDown() override { SetMessageBoxAnswerer(nullptr); }

  // Opens `path` headed with its window at (left, top), 600 × 480.
  void Show(ShownPage* page, const std::string& path, int left, int top) {
    page->launcher = std::make_unique<CLauncherProcess>(std::vector<std::string>{"-nohome", m_site.Url(path)}, false);
    std::vector<vl_mshtml::LauncherTab> tabs = page->launcher->WaitForTabs(1);
    ASSERT_EQ(1u, tabs.size());
    page->content = tabs[0].server;
    Window chromium = 0;
    ASSERT_TRUE(WaitFor([&] { return (chromium = ChromiumWindowOfFrame(x_, tabs[0].frame)) != 0; }));
    XMoveResizeWindow(x_, chromium, left, top, 600, 480);
    XFlush(x_);
    ASSERT_TRUE(WaitFor([&] {
      RECT frame{};
      GetWindowRect(tabs[0].frame, &frame);
      GetWindowRect(page->content, &page->screen);
      return frame.left == left && frame.top == top && page->screen.right - page->screen.left > 300;
    }));
    page->document = DocumentOfContentWindow<IHTMLDocument2>(page->content);
    ASSERT_TRUE(page->document);
    ASSERT_TRUE(WaitFor([&] {
      CComBSTR state;
      page->document->get_readyState(&state);
      return state && std::wstring(state) == L"complete";
    }));
    Sleep(500);  // the first paint
  }

  // Moves in small steps to a point of the page (the spy sees each move), then waits.
  void MoveOver(const ShownPage& page, int x, int y) {
    for (int i = 4; i >= 0; --i) {
      MoveTo(page.screen.left + x + i * 3, page.screen.top + y + i * 2);
      UiTestPump(60);
    }
  }
  static void Click() {
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    UiTestPump(50);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  }
  CComPtr<IHTMLElement> Element(IHTMLDocument2* document, const wchar_t* id) { return ElementById(document, id); }

  static CPrivateDisplay* display_;
  static Display* x_;
  CFixtureSite m_site;
  std::vector<std::wstring> m_boxes;
};

CPrivateDisplay* SpyInIE::display_ = nullptr;
Display* SpyInIE::x_ = nullptr;

TEST_F(SpyInIE, TheMarkComesAndGoesAndTheReleaseCapturesTheEditBox) {
  ShownPage form;
  ASSERT_NO_FATAL_FAILURE(Show(&form, "form.html", 0, 0));
  CComPtr<IHTMLElement> edit = Element(form.document, L"name");
  ASSERT_TRUE(edit);
  const std::wstring inlineStyle = StyleText(edit, L"style");
  std::wstring xml, step;
  UiTestWhenShown("Select Operation Type", [&](wxTopLevelWindow* top) {
    auto* frame = dynamic_cast<CStepFrame*>(top);
    frame->ChooserList()->SetSelection(1);  // input
    UiTestPress(frame->Page(1007), IDC_CHOOSER_CONTINUE);
    auto* page = dynamic_cast<CSpyPage*>(frame->ShownPage());
    ASSERT_NE(nullptr, page);
    UiTestPress(page, IDC_SPY_BUTTON);
    ASSERT_TRUE(page->IsSpying());
    MoveOver(form, 140, 75);
    EXPECT_TRUE(PumpUntil([&] { return HasMark(edit, L"aqua"); }, seconds(10)))
        << WideToUtf8(StyleText(edit, L"style"));
    SaveScreen("lumbrel-ie-spy-marked");
    Click();
    if (!PumpUntil([&] { return !page->GetObjectXml().empty(); }, seconds(20))) {
      ADD_FAILURE() << "no capture; boxes: " << (m_boxes.empty() ? std::string() : WideToUtf8(m_boxes[0]));
      frame->Close();
      return;
    }
    EXPECT_FALSE(page->IsSpying());
    EXPECT_EQ(L"WebEdit", page->GetObjectClass());
    EXPECT_FALSE(HasMark(edit, L"aqua"));
    EXPECT_EQ(inlineStyle, StyleText(edit, L"style"));  // the page's own style exactly
    const std::string folder = WideToUtf8(StepCacheFolder()) + "/";
    EXPECT_TRUE(fs::exists(folder + WideToUtf8(page->GetObjectImage())));
    EXPECT_TRUE(fs::exists(folder + WideToUtf8(page->GetBgImage())));
    std::wstring value;
    page->GetCapturedAttr(L"value", &value);
    EXPECT_EQ(L"Tom", value);
    UiTestScreenshot(frame, UiTestScreenshotPath("lumbrel-ie-spy-captured-edit"));
    dynamic_cast<wxTextCtrl*>(page->FindWindow(1128))->ChangeValue(L"Ann & <co>");
    UiTestPress(page, IDC_PAGE_OK);
  });
  ASSERT_EQ(S_OK, RunAddOperationDialog(&xml, &step));
  EXPECT_EQ(L"Set(Ann & <co>)", step);
  // One declaration, at the start: the browser's description is part of the document.
  EXPECT_EQ(0u, xml.find(L"<?xml"));
  EXPECT_EQ(0u, xml.rfind(L"<?xml"));
  std::vector<std::wstring> images;
  const std::vector<std::wstring> classes = ObjectClasses(xml, &images);
  ASSERT_GE(classes.size(), 2u);
  EXPECT_EQ(L"Browser", classes.front());
  EXPECT_EQ(L"WebEdit", classes.back());
  EXPECT_EQ(0u, images.back().find(L"Object"));
  for (size_t i = 0; i + 1 < images.size(); ++i) EXPECT_EQ(L"", images[i]) << i;
  // The press never reached the page.
  CComBSTR title;
  form.document->get_title(&title);
  EXPECT_EQ(L"IE spy", std::wstring(title ? title.m_str : L""));
}

// The output page and the property check from a real capture of the edit box.
TEST_F(SpyInIE, OutputAndPropertyCheckFromACapturedEditBox) {
  ShownPage form;
  ASSERT_NO_FATAL_FAILURE(Show(&form, "form.html", 0, 0));
  CheckOutputAndPropertyFromACapturedEditBox(
      [&] {
        MoveOver(form, 140, 75);
        UiTestPump(300);
        Click();
      },
      L"Tom");
}

TEST_F(SpyInIE, AnElementInAFrameIsDescribedThroughItsFrame) {
  ShownPage form;
  ASSERT_NO_FATAL_FAILURE(Show(&form, "form.html", 0, 0));
  std::wstring xml, step;
  UiTestWhenShown("Select Operation Type", [&](wxTopLevelWindow* top) {
    auto* frame = dynamic_cast<CStepFrame*>(top);
    frame->ChooserList()->SetSelection(0);  // click
    UiTestPress(frame->Page(1007), IDC_CHOOSER_CONTINUE);
    auto* page = dynamic_cast<CSpyPage*>(frame->ShownPage());
    ASSERT_NE(nullptr, page);
    UiTestPress(page, IDC_SPY_BUTTON);
    MoveOver(form, 110, 180);  // the frame's button
    UiTestPump(500);
    Click();
    if (!PumpUntil([&] { return !page->GetObjectXml().empty(); }, seconds(20))) {
      ADD_FAILURE() << "no capture; boxes: " << (m_boxes.empty() ? std::string() : WideToUtf8(m_boxes[0]));
      frame->Close();
      return;
    }
    EXPECT_EQ(L"WebButton", page->GetObjectClass());
    UiTestScreenshot(frame, UiTestScreenshotPath("lumbrel-ie-spy-captured-frame-button"));
    UiTestPress(page, IDC_PAGE_OK);
  });
  ASSERT_EQ(S_OK, RunAddOperationDialog(&xml, &step));
  std::vector<std::wstring> images;
  EXPECT_EQ((std::vector<std::wstring>{L"Browser", L"Page", L"Frame", L"WebButton"}), ObjectClasses(xml, &images))
      << WideToUtf8(xml);
  ASSERT_EQ(4u, images.size());
  EXPECT_EQ(L"", images[2]);
  EXPECT_EQ(0u, images[3].find(L"Object"));
  EXPECT_EQ(std::wstring::npos, xml.find(L"aqua"));  // the mark is not in the description
}

// Two browsers side by side: the border goes with the pointer from one to the other, off
// the page when the pointer leaves the browsers, and the release describes the page.
TEST_F(SpyInIE, ThePageCloseBorderFollowsTheBrowserUnderThePointer) {
  ShownPage left, right;
  ASSERT_NO_FATAL_FAILURE(Show(&left, "form.html", 0, 0));
  ASSERT_NO_FATAL_FAILURE(Show(&right, "second.html", 640, 0));
  CComPtr<IHTMLElement> leftBody, rightBody;
  left.document->get_body(&leftBody);
  right.document->get_body(&rightBody);
  ASSERT_TRUE(leftBody && rightBody);
  const std::wstring leftStyle = StyleText(leftBody, L"style");
  auto bordered = [](IHTMLElement* body) { return HasMark(body, L"dashed"); };
  std::wstring xml, step;
  UiTestWhenShown("Select Operation Type", [&](wxTopLevelWindow* top) {
    auto* frame = dynamic_cast<CStepFrame*>(top);
    // The dialog opens centred on the screen: moved aside, off the pages the pointer goes to.
    const wxSize screen = wxGetDisplaySize();
    top->Move(screen.x - 100, screen.y - 100);
    frame->ChooserList()->SetSelection(5);
    UiTestPress(frame->Page(1007), IDC_CHOOSER_CONTINUE);
    auto* page = dynamic_cast<COperationClosePage*>(frame->ShownPage());
    ASSERT_NE(nullptr, page);
    UiTestPress(page, 255);
    MoveOver(left, 300, 300);
    EXPECT_TRUE(PumpUntil([&] { return bordered(leftBody); }, seconds(10)));
    EXPECT_FALSE(bordered(rightBody));
    SaveScreen("lumbrel-ie-close-border-left");
    MoveOver(right, 300, 300);
    EXPECT_TRUE(PumpUntil([&] { return bordered(rightBody) && !bordered(leftBody); }, seconds(10)))
        << bordered(leftBody) << bordered(rightBody);
    SaveScreen("lumbrel-ie-close-border-right");
    MoveTo(300, 700);  // no browser there
    UiTestPump(100);
    MoveTo(302, 702);
    EXPECT_TRUE(PumpUntil([&] { return !bordered(rightBody) && !bordered(leftBody); }, seconds(10)));
    MoveOver(right, 200, 200);
    EXPECT_TRUE(PumpUntil([&] { return bordered(rightBody); }, seconds(10)));
    Click();
    if (!PumpUntil([&] { return !page->GetObjectXml().empty(); }, seconds(20))) {
      ADD_FAILURE() << "no capture";
      frame->Close();
      return;
    }
    EXPECT_FALSE(bordered(rightBody));
    EXPECT_EQ(leftStyle, StyleText(leftBody, L"style"));
    // The browser's proxy cleans the title of quotes; the ampersand comes through the XML.
    EXPECT_EQ(L"second & last", GetControlText(page->FindWindow(1128)));
    UiTestScreenshot(frame, UiTestScreenshotPath("lumbrel-ie-close-page-captured"));
    UiTestPress(page, IDC_PAGE_OK);
  });
  ASSERT_EQ(S_OK, RunAddOperationDialog(&xml, &step));
  EXPECT_EQ(L"Close(title|second & last|0)", step);
  EXPECT_EQ((std::vector<std::wstring>{L"Browser"}), ObjectClasses(xml));
  EXPECT_EQ(0u, xml.rfind(L"<?xml"));
}

}  // namespace
