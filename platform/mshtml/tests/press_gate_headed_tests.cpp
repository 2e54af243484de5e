// The press gate on a headed launcher with real presses by XTest: a held press keeps the
// page's own handlers waiting while the proxies still read the page, a release lets the
// press through once, and a hold nobody releases ends after 2 s.
#include <chrono>
#include <string>

#include "platform/base/systime.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display_suite.h"
#include "platform/mshtml/press_gate.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

// The page notes its own capture-phase pointerdown and each click in its title.
constexpr char kPage[] =
    "<html><head><title>waiting</title></head><body style='margin:0'>"
    "<script>addEventListener('pointerdown', () => { document.title = 'down'; }, true);</script>"
    "<button id='b' style='position:absolute;left:100px;top:100px;width:120px;height:50px' "
    "onclick='this.dataset.n = (+this.dataset.n || 0) + 1; document.title = \"clicks \" + this.dataset.n'>go</button>"
    "</body></html>";

void Press(int x, int y) {
  SetCursorPos(x, y);
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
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
    RECT rect{};
    ASSERT_TRUE(WaitFor([&] {
      GetWindowRect(content_, &rect);
      return rect.right - rect.left > 300 && Title() == L"waiting";
    }));
    button_ = POINT{rect.left + 160, rect.top + 125};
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

  // Presses the button until the launcher holds a press (a renderer that just showed its
  // page may drop the first input).
  bool PressHeld() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Press(button_.x, button_.y);
      bool held = false;
      if (SUCCEEDED(VlIeWaitPressHold(content_, 1500, &held)) && held) return true;
    }
    return false;
  }

  CFixtureSite site_;
  std::unique_ptr<CLauncherProcess> launcher_;
  HWND content_ = nullptr;
  CComPtr<IHTMLDocument2> document_;
  POINT button_{};
};

TEST_F(PressGateHeaded, AHeldPressReachesThePageOnceWhenReleased) {
  ASSERT_EQ(VlIeSetPressGate(true), S_OK);
  ASSERT_TRUE(PressHeld()) << "the page's title: " << WideToUtf8(Title());
  // Held before the page's own capture listener, and the page still answers.
  EXPECT_EQ(Title(), L"waiting");
  Sleep(300);
  EXPECT_EQ(Title(), L"waiting");
  ASSERT_EQ(VlIeReleasePress(content_), S_OK);
  EXPECT_TRUE(WaitFor([&] { return Title() == L"clicks 1"; }, 5)) << WideToUtf8(Title());

  // Disarmed, a press goes straight through and nothing is held.
  ASSERT_EQ(VlIeSetPressGate(false), S_OK);
  Press(button_.x, button_.y);
  EXPECT_TRUE(WaitFor([&] { return Title() == L"clicks 2"; }, 5)) << WideToUtf8(Title());
  bool held = true;
  EXPECT_EQ(VlIeWaitPressHold(content_, 200, &held), S_OK);
  EXPECT_FALSE(held);
}

TEST_F(PressGateHeaded, AHoldNobodyReleasesEndsAfterTwoSeconds) {
  ASSERT_EQ(VlIeSetPressGate(true), S_OK);
  ASSERT_TRUE(PressHeld()) << "the page's title: " << WideToUtf8(Title());
  const auto held_at = std::chrono::steady_clock::now();
  Sleep(1200);
  EXPECT_EQ(Title(), L"waiting");
  ASSERT_TRUE(WaitFor([&] { return Title() == L"clicks 1"; }, 5)) << WideToUtf8(Title());
  EXPECT_GE(std::chrono::steady_clock::now() - held_at, std::chrono::milliseconds(1800));
}

}  // namespace
