// A Caps Lock that will not go off before typing: someone at the screen is told in a box that
// holds the step until it is closed; an unattended run only logs it. On a display of its own,
// where a stuck key is played by turning Caps Lock back on whenever it goes off.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// Before the input layer: its key macros would rename the resource layer's key names.
#include "platform/ui/reslib.h"

#include "client/common/interfmanager/testing/testenv.h"
#include "client/web/ferrund/action/keyboard.h"
#include "platform/base/systime.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/input/vkcodes.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/tests/uitest.h"

namespace {

const wchar_t kWarning[] = L"When the Capital key works, continue or not?";

void PressCapsLock() {
  keybd_event(VK_CAPITAL, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
  keybd_event(VK_CAPITAL, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

// Turns Caps Lock on, and on again whenever it goes off, until destroyed; then leaves it off.
class CStuckCapsLock {
 public:
  CStuckCapsLock()
      : m_thread([this] {
          while (!m_stop) {
            if (!(GetKeyState(VK_CAPITAL) & 1)) PressCapsLock();
            Sleep(20);
          }
        }) {
    for (int i = 0; i < 100 && !(GetKeyState(VK_CAPITAL) & 1); ++i) Sleep(20);
  }
  ~CStuckCapsLock() {
    m_stop = true;
    m_thread.join();
    for (int i = 0; i < 50 && (GetKeyState(VK_CAPITAL) & 1); ++i) {
      PressCapsLock();
      Sleep(100);
    }
  }

 private:
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class CapsLockWarning : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static CPrivateDisplay display;  // the keyboard's locks are the display's own
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    static HINSTANCE english = LoadLanguageLibrary(VL_STAGE_DIR, "Ferrund", "en");
    ASSERT_NE(english, nullptr);
    AfxSetResourceHandle(english);
  }
  void TearDown() override { SetUnattended(FALSE); }
  CTestLog m_log;
};

TEST_F(CapsLockWarning, AnAttendedRunShowsTheWarningUntilItIsClosed) {
  CStuckCapsLock stuck;
  std::wstring shown;
  std::chrono::steady_clock::time_point closedAt;
  UiTestWhenShown("", [&](wxTopLevelWindow* box) {
    shown = UiTestText(box, 0xFFFF);
    EXPECT_TRUE(UiTestScreenshot(box, UiTestScreenshotPath("capslock-warning-en")));
    UiTestPump(500);  // the step waits while the box is open
    closedAt = std::chrono::steady_clock::now();
    UiTestPress(box, IDOK);
  });
  EXPECT_FALSE(TurnOffCapsLock());
  const auto returnedAt = std::chrono::steady_clock::now();
  EXPECT_EQ(kWarning, shown);
  EXPECT_GE(returnedAt, closedAt);
  EXPECT_NE(std::string::npos, m_log.Text().find("When the Capital key works")) << m_log.Text();
}

TEST_F(CapsLockWarning, AnUnattendedRunOnlyLogsIt) {
  SetUnattended(TRUE);
  int boxes = 0;
  MessageBoxAnswerer previous = SetMessageBoxAnswerer([&](const MessageBoxRequest&) {
    ++boxes;
    return IDOK;
  });
  {
    CStuckCapsLock stuck;
    EXPECT_FALSE(TurnOffCapsLock());
  }
  SetMessageBoxAnswerer(previous);
  EXPECT_EQ(0, boxes);
  EXPECT_NE(std::string::npos, m_log.Text().find("When the Capital key works")) << m_log.Text();
  // Caps Lock that goes off: no warning at all.
  PressCapsLock();
  EXPECT_TRUE(TurnOffCapsLock());
  EXPECT_FALSE(GetKeyState(VK_CAPITAL) & 1);
}

}  // namespace
