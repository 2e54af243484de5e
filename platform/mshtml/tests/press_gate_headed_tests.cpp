// The press gate on a headed launcher with real presses by XTest: a held press keeps the
// page's own handlers waiting while the proxies still read the page, a release lets the
// press through once, and a hold nobody releases ends after 2 s.
#include <chrono>
#include <string>
#include <thread>

#include "platform/base/systime.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display_suite.h"
#include "platform/mshtml/press_gate.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The launcher's own bound on a hold nobody releases.
constexpr auto kHoldLimit = std::chrono::milliseconds(2000);

// The page notes its own capture-phase pointerdown and each click in its title, and where
// it last saw the pointer on its body.
constexpr char kPage[] =
    "<html><head><title>waiting</title></head><body id='page' style='margin:0'>"
    "<script>addEventListener('pointerdown', () => { document.title = 'down'; }, true);"
    "addEventListener('mousemove', (e) => { document.body.dataset.at = e.clientX + ',' + e.clientY; }, true);</script>"
    "<button id='b' style='position:absolute;left:100px;top:100px;width:120px;height:50px' "
    "onclick='this.dataset.n = (+this.dataset.n || 0) + 1; document.title = \"clicks \" + this.dataset.n'>go</button>"
    "</body></html>";
constexpr POINT kButton{160, 125};  // the button's centre in the page

void SendButton(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(INPUT));
}

class PressGateHeaded : public PrivateDisplaySuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DisplayReady()) << "Xvfb could not be started";
    ASSERT_TRUE(MshtmlTestRuntime().ok());
    site_.Page("gate.html", kPage);
    launcher_ = std::make_unique<CLauncherProcess>(std::vector<std::string>{"-nohome", site_.Url("gate.html")}, false);
    ASSERT_FALSE(launcher_->WaitForTabs(1).empty());
    content_ = FirstContentWindow();
    ASSERT_TRUE(content_);
    document_ = DocumentOfContentWindow<IHTMLDocument2>(content_);
    ASSERT_TRUE(document_);
    ASSERT_TRUE(WaitFor([&] {
      RECT rect{};
      GetWindowRect(content_, &rect);
      return rect.right - rect.left > 300 && Title() == L"waiting";
    }));
  }
  void TearDown() override {
    VlIeSetPressGate(false);
    launcher_.reset();
  }

  std::wstring Title() {
    CComBSTR title;
    if (FAILED(document_->get_title(&title)) || !title) return L"";
    return std::wstring(title);
  }

  std::wstring PointerSeenAt() {
    CComPtr<IHTMLElement> body = ElementById(document_, L"page");
    CComVariant value;
    if (!body || FAILED(body->getAttribute(CComBSTR(L"data-at"), 0, &value)) || value.vt != VT_BSTR || !value.bstrVal)
      return L"";
    return value.bstrVal;
  }

  // Presses the button once the page saw the pointer on it: a window just shown may not
  // be at its place yet, and its renderer drops input it gets before its first frame.
  // Returns when the press was made.
  ::testing::AssertionResult PressButton(Clock::time_point* pressed_at = nullptr) {
    const std::wstring wanted = std::to_wstring(kButton.x) + L"," + std::to_wstring(kButton.y);
    bool seen = false;
    for (int attempt = 0; attempt < 10 && !seen; ++attempt) {
      RECT rect{};
      GetWindowRect(content_, &rect);
      SetCursorPos(rect.left + kButton.x + 1, rect.top + kButton.y + 1);
      Sleep(20);
      SetCursorPos(rect.left + kButton.x, rect.top + kButton.y);
      seen = WaitFor([&] { return PointerSeenAt() == wanted; }, 1);
    }
    if (!seen) return ::testing::AssertionFailure() << "the page saw the pointer at " << WideToUtf8(PointerSeenAt());
    if (pressed_at) *pressed_at = Clock::now();
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
    return ::testing::AssertionSuccess();
  }

  bool WaitHeld() {
    bool held = false;
    return SUCCEEDED(VlIeWaitPressHold(content_, 5000, &held)) && held;
  }

  // A hold lasts 2 s from a moment after the press: a title read that ended later than
  // that proves nothing on a busy machine, and is not checked.
  void ExpectHeldSince(Clock::time_point pressed_at) {
    const std::wstring title = Title();
    if (Clock::now() - pressed_at < kHoldLimit) {
      EXPECT_EQ(title, L"waiting");
    }
  }

  CFixtureSite site_;
  std::unique_ptr<CLauncherProcess> launcher_;
  HWND content_ = nullptr;
  CComPtr<IHTMLDocument2> document_;
};

TEST_F(PressGateHeaded, AHeldPressReachesThePageOnceWhenReleased) {
  ASSERT_EQ(VlIeSetPressGate(true), S_OK);
  Clock::time_point pressed_at;
  ASSERT_TRUE(PressButton(&pressed_at));
  ASSERT_TRUE(WaitHeld()) << "the page's title: " << WideToUtf8(Title());
  // Held before the page's own capture listener, and the page still answers.
  ExpectHeldSince(pressed_at);
  Sleep(300);
  ExpectHeldSince(pressed_at);
  ASSERT_EQ(VlIeReleasePress(content_), S_OK);
  EXPECT_TRUE(WaitFor([&] { return Title() == L"clicks 1"; }, 5)) << WideToUtf8(Title());

  // Disarmed, a press goes straight through and nothing is held.
  ASSERT_EQ(VlIeSetPressGate(false), S_OK);
  ASSERT_TRUE(PressButton());
  EXPECT_TRUE(WaitFor([&] { return Title() == L"clicks 2"; }, 5)) << WideToUtf8(Title());
  bool held = true;
  EXPECT_EQ(VlIeWaitPressHold(content_, 200, &held), S_OK);
  EXPECT_FALSE(held);
}

TEST_F(PressGateHeaded, AHoldNobodyReleasesEndsAfterTwoSeconds) {
  ASSERT_EQ(VlIeSetPressGate(true), S_OK);
  Clock::time_point pressed_at;
  ASSERT_TRUE(PressButton(&pressed_at));
  ASSERT_TRUE(WaitHeld()) << "the page's title: " << WideToUtf8(Title());
  std::this_thread::sleep_until(pressed_at + std::chrono::milliseconds(1200));
  ExpectHeldSince(pressed_at);
  ASSERT_TRUE(WaitFor([&] { return Title() == L"clicks 1"; }, 10)) << WideToUtf8(Title());
  EXPECT_GE(Clock::now() - pressed_at, kHoldLimit);
}

}  // namespace
