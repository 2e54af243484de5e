// The stand-in headed under Xvfb: its windows follow Chromium's, a click by XTest at the
// content window's place plus the element's position lands on the element, and a covered
// window still prints the element.
#include <cstring>

#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "client/web/webcommon/webcapture.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/imaging/codec.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display_suite.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

// Xlib's macros after GoogleTest's headers, which use some of the same names.
#include "platform/mshtml/testing/chromium_window.h"

namespace {

void Click(int x, int y) {
  SetCursorPos(x, y);
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// Clicks land where they are aimed only when no other test's window can cover the page:
// the suite has a display of its own.
class IEHeaded : public PrivateDisplaySuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DisplayReady()) << "Xvfb could not be started";
    MshtmlTestRuntime();
    m_display = XOpenDisplay(nullptr);
    ASSERT_TRUE(m_display) << "needs a display (xvfb-run)";
    m_site.Page("click.html",
                "<html><head><title>waiting</title></head><body style='margin:0'>"
                "<button id='b' style='position:absolute;left:100px;top:100px;width:80px;height:40px;"
                "background:#0c0;border:0' onclick='document.title=\"clicked\"'>go</button></body></html>");
    m_site.Page(
        "tree.html",
        "<html><body style='margin:0'><iframe id='f' src='/inner.html' "
        "style='position:absolute;left:50px;top:60px;width:400px;height:300px;border:0'></iframe></body></html>");
    m_site.Page("inner.html",
                "<html><body style='margin:0'><table id='t'><tr><td><button id='ib' "
                "style='width:80px;height:30px'>in</button></td></tr></table></body></html>");
    m_launcher =
        std::make_unique<CLauncherProcess>(std::vector<std::string>{"-nohome", m_site.Url("click.html")}, false);
    ASSERT_FALSE(m_launcher->WaitForTabs(1).empty());
    m_frame = FindWindow(L"IEFrame", nullptr);
    ASSERT_TRUE(m_frame);
  }
  void TearDown() override {
    m_launcher.reset();
    if (m_display) XCloseDisplay(m_display);
  }

  // The document, with the button's place in the content window and the content window
  // on the screen once it is shown; null when any is missing.
  CComPtr<IHTMLDocument2> PlaceButton(LONG* x, LONG* y, RECT* content) {
    CComPtr<IHTMLDocument2> document = DocumentOfContentWindow<IHTMLDocument2>(FirstContentWindow());
    CComPtr<IHTMLElement> button = document ? ElementById(document, L"b") : nullptr;
    if (!button) return nullptr;
    CWebCommon().GetElePosInWholeWebClient(button, x, y, WholePosition::kClient);
    const bool shown = WaitFor([&] {
      GetWindowRect(FirstContentWindow(), content);
      return content->right - content->left > 200;
    });
    return shown ? document : nullptr;
  }

  Display* m_display = nullptr;
  CFixtureSite m_site;
  std::unique_ptr<CLauncherProcess> m_launcher;
  HWND m_frame = nullptr;
};

}  // namespace

TEST_F(IEHeaded, FrameWindowFollowsChromiums) {
  Window chromium = 0;
  ASSERT_TRUE(WaitFor([&] { return (chromium = ChromiumWindowOfFrame(m_display, m_frame)) != 0; }));
  XMoveResizeWindow(m_display, chromium, 40, 30, 900, 700);
  XFlush(m_display);
  RECT rect{};
  EXPECT_TRUE(WaitFor([&] {
    GetWindowRect(m_frame, &rect);
    return rect.left == 40 && rect.top == 30 && rect.right - rect.left == 900;
  })) << rect.left
      << "," << rect.top << " " << rect.right - rect.left;
}

TEST_F(IEHeaded, ClickAtContentWindowPlusElementLandsOnIt) {
  LONG x = 0, y = 0;
  RECT content{};
  CComPtr<IHTMLDocument2> document = PlaceButton(&x, &y, &content);
  ASSERT_TRUE(document);
  // A busy renderer may drop the very first input after the page shows; a click aimed
  // elsewhere would miss every time.
  CComBSTR title;
  bool clicked = false;
  for (int attempt = 0; attempt < 3 && !clicked; ++attempt) {
    Click(content.left + x + 10, content.top + y + 10);
    clicked = WaitFor(
        [&] {
          title.Empty();
          document->get_title(&title);
          return title && std::wstring(title) == L"clicked";
        },
        4);
  }
  EXPECT_TRUE(clicked);
}

TEST_F(IEHeaded, CoveredWindowStillPrintsTheElement) {
  CComPtr<IHTMLDocument2> document = DocumentOfContentWindow<IHTMLDocument2>(FirstContentWindow());
  ASSERT_TRUE(document);
  // A window over the whole screen, in front of Chromium's.
  Window cover = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 2000, 2000, 0, 0, 0xff00ff);
  XMapRaised(m_display, cover);
  XFlush(m_display);
  Sleep(300);
  std::wstring objectName, bgName;
  ASSERT_TRUE(CWebCapture().GetStaticImage(ElementById(document, L"b"), &objectName, &bgName));
  CPixelBitmap object;
  ASSERT_TRUE(LoadImageFile(WideToUtf8(CWebCapture::CacheFolder() + L"/" + objectName), &object));
  ARGB middle = object.GetPixel(object.Width() / 2, 5);
  EXPECT_LT(ArgbR(middle), 60);
  EXPECT_GT(ArgbG(middle), 150);
  unlink(WideToUtf8(CWebCapture::CacheFolder() + L"/" + objectName).c_str());
  unlink(WideToUtf8(CWebCapture::CacheFolder() + L"/" + bgName).c_str());
  XDestroyWindow(m_display, cover);
}

// Screen pictures: the element's rectangle of the content window, and the whole desktop
// handed over as JPEG in global memory.
TEST_F(IEHeaded, ScreenPicturesHoldTheElement) {
  LONG x = 0, y = 0;
  RECT screen{};
  ASSERT_TRUE(PlaceButton(&x, &y, &screen));
  HWND content = FirstContentWindow();
  auto green = [](ARGB c) { return ArgbR(c) < 60 && ArgbG(c) > 150 && ArgbB(c) < 60; };

  CWebCapture capture;
  std::unique_ptr<CPixelBitmap> element;
  ASSERT_TRUE(WaitFor(
      [&] {
        capture.GetElementBitmap(content, RECT{x, y, x + 80, y + 40}, &element);
        return element && green(element->GetPixel(40, 20));
      },
      20));  // a busy renderer may paint late
  EXPECT_EQ(element->Width(), 80);
  EXPECT_EQ(element->Height(), 40);

  HGLOBAL memory = nullptr;
  IStream* stream = nullptr;
  ASSERT_TRUE(capture.CaptureDesktopImageToIStream(&memory, &stream));
  ASSERT_TRUE(memory && stream);
  // The stream reads the picture from its start; the block holds the same bytes.
  std::vector<BYTE> read(GlobalSize(memory));
  ULONG count = 0;
  stream->Read(read.data(), ULONG(read.size()), &count);
  EXPECT_EQ(count, read.size());
  stream->Release();
  CPixelBitmap desktop;
  ASSERT_TRUE(DecodeImage(GlobalLock(memory), GlobalSize(memory), &desktop));
  EXPECT_EQ(std::memcmp(GlobalLock(memory), read.data(), read.size()), 0);
  GlobalUnlock(memory);
  GlobalUnlock(memory);
  GlobalFree(memory);
  EXPECT_EQ(desktop.Width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_TRUE(green(desktop.GetPixel(screen.left + x + 40, screen.top + y + 20)));
}

// Under the cursor: the browser, its document, the frame the point falls in, then the
// element's ancestors that are test objects of their own, outermost first, and the element.
TEST_F(IEHeaded, ElementTreeUnderTheCursor) {
  HWND content = FirstContentWindow();
  CComPtr<IWebBrowser2> browser;
  CWebCommon().GetIWebBrowserInterface(content, &browser);
  ASSERT_TRUE(browser);
  CComVariant url(Utf8ToWide(m_site.Url("tree.html")).c_str());
  ASSERT_EQ(browser->Navigate2(&url, nullptr, nullptr, nullptr, nullptr), S_OK);
  ASSERT_TRUE(WaitFor([&] {
    LONG state = 0;
    CComPtr<IDispatch> document;
    return SUCCEEDED(browser->get_ReadyState(&state)) && state == READYSTATE_COMPLETE &&
           SUCCEEDED(browser->get_Document(&document)) && ElementById(document, L"f");
  }));
  Sleep(500);  // the frame's document
  RECT place{};
  ASSERT_TRUE(WaitFor([&] {
    GetWindowRect(content, &place);
    return place.right - place.left > 500;
  }));
  SetCursorPos(place.left + 50 + 20, place.top + 60 + 12);

  ElementTreeItems items;
  ASSERT_EQ(CWebCommon().GetCurrentPosElementTree(content, &items), 0);
  ASSERT_EQ(items.size(), 5u);
  auto tag_of = [&](size_t i) {
    CComQIPtr<IHTMLElement> element(items[i].object.pdispVal);
    CComBSTR tag;
    if (element) element->get_tagName(&tag);
    return tag.ToWide();
  };
  EXPECT_TRUE(CComQIPtr<IWebBrowser2>(items[0].object.pdispVal));
  EXPECT_TRUE(CComQIPtr<IHTMLDocument2>(items[1].object.pdispVal));
  EXPECT_EQ(tag_of(2), L"IFRAME");
  EXPECT_EQ(tag_of(3), L"TABLE");
  EXPECT_EQ(tag_of(4), L"BUTTON");

  // Another window class answers nothing.
  ElementTreeItems none;
  EXPECT_EQ(CWebCommon().GetCurrentPosElementTree(m_frame, &none), 0);
  EXPECT_TRUE(none.empty());
}

// Placement commands act on Chromium's window through the frame window.
TEST_F(IEHeaded, PlacementCommandsMoveChromiumsWindow) {
  CComPtr<IWebBrowser2> browser;
  CWebCommon().GetIWebBrowserInterface(FirstContentWindow(), &browser);
  ASSERT_TRUE(browser);
  Window chromium = 0;
  ASSERT_TRUE(WaitFor([&] { return (chromium = ChromiumWindowOfFrame(m_display, m_frame)) != 0; }));
  auto chromium_width = [&] {
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, chromium, &attributes);
    return attributes.width;
  };
  const int normal = chromium_width();
  CIEBrowserCommon ie;
  EXPECT_EQ(ie.MaximizeBrowser(browser), S_OK);
  EXPECT_TRUE(WaitFor([&] { return chromium_width() > normal; })) << normal;
  EXPECT_EQ(ie.RestoreBrowser(browser), S_OK);
  EXPECT_TRUE(WaitFor([&] { return chromium_width() == normal; })) << chromium_width();
}
