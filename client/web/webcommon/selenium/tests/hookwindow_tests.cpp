// The run hook window counting the package's own clicks through the real hook host.
#include <gtest/gtest.h>

#include "client/hook/hookmanager.h"
#include "client/hook/testing/hookenv.h"
#include "client/web/webcommon/selenium/hookwindow.h"
#include "platform/base/systime.h"
#include "platform/user/winuser.h"

namespace {

// Waits as a click core does, for the count to become at least `count`.
bool CountReaches(CHookWindow* window, LONG count, DWORD timeoutMs = 2000) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    if (window->GetClickCount() >= count) return true;
    Sleep(5);
  }
  return window->GetClickCount() >= count;
}

// The hook comes up after the window thread's start: click until one is confirmed.
bool WaitUntilConfirming(CHookWindow* window) {
  for (int i = 0; i < 20; ++i) {
    window->ResetClickCount();
    InjectLeftClick(CLICK_MARKER_PACKAGE);
    if (CountReaches(window, 1, 300)) {
      Sleep(100);
      window->ResetClickCount();
      return true;
    }
  }
  return false;
}

class HookWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_env.ok()); }
  void TearDown() override {
    CHookWindow::FreeInstance();
    delete CHookManager::GetInstance();
  }
  CHookTestEnvironment m_env;
};

}  // namespace

TEST_F(HookWindowTest, CountsOnlyTheClicksMarkedByThePackage) {
  CHookWindow* window = CHookWindow::GetInstance();
  ASSERT_TRUE(window->CreateHookWin());
  ASSERT_TRUE(WaitUntilConfirming(window));

  InjectLeftClick(0);  // the user's own click
  Sleep(300);
  EXPECT_EQ(window->GetClickCount(), 0);
  InjectLeftClick(CLICK_MARKER_PACKAGE);
  InjectLeftClick(CLICK_MARKER_PACKAGE);
  EXPECT_TRUE(CountReaches(window, 2));
  Sleep(100);
  EXPECT_EQ(window->GetClickCount(), 2);

  // A close sent straight to the window procedure does not stop it.
  SendMessage(window->GetHwnd(), WM_CLOSE, 0, 0);
  window->ResetClickCount();
  InjectLeftClick(CLICK_MARKER_PACKAGE);
  EXPECT_TRUE(CountReaches(window, 1));
}

TEST_F(HookWindowTest, StopsAndStartsAgainAroundADiagnosis) {
  CHookWindow* window = CHookWindow::GetInstance();
  ASSERT_TRUE(window->CreateHookWin());
  window->DestroyHookWin();  // before its window exists: the thread still ends
  EXPECT_EQ(window->GetHwnd(), nullptr);
  EXPECT_EQ(CHookManager::GetInstance()->IsHooking(), 0);

  ASSERT_TRUE(window->CreateHookWin());
  ASSERT_TRUE(WaitUntilConfirming(window));
  CHookWindow::FreeInstance();  // stops the thread and the hook
  EXPECT_EQ(CHookManager::GetInstance()->IsHooking(), 0);
  EXPECT_TRUE(WaitForNoHookHost(3000));

  window = CHookWindow::GetInstance();
  ASSERT_TRUE(window->CreateHookWin());
  EXPECT_TRUE(WaitUntilConfirming(window));
}
