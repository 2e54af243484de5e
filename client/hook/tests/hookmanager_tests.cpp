// The hook manager driving the real hook host and its libraries, with input injected
// on a private display and relayed messages received by a window of this process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/hook/hookmanager.h"
#include "client/hook/testing/hookenv.h"
#include "platform/base/systime.h"
#include "platform/input/input.h"
#include "platform/user/winuser.h"

extern char** environ;

namespace {

class HookManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_env.ok());
    m_target = std::make_unique<CRecordingWindow>(L"VlHookTarget", L"target");
    ASSERT_NE(m_target->hwnd(), nullptr);
    m_manager = CHookManager::GetInstance();
  }
  void TearDown() override {
    if (m_manager) m_manager->StopHook();
    delete m_manager;
  }

  // The host installs its hooks on a thread of its own after the begin: wait until an
  // event comes through before the checks.
  void WaitUntilRelaying(UINT expected, void (*inject)()) {
    for (int i = 0; i < 20; ++i) {
      inject();
      if (!m_target->WaitFor(expected, 1, 250).empty()) break;
    }
    ASSERT_FALSE(m_target->WaitFor(expected, 1, 0).empty()) << "the host relays nothing";
    Sleep(100);
    m_target->Clear();
  }

  CHookTestEnvironment m_env;
  std::unique_ptr<CRecordingWindow> m_target;
  CHookManager* m_manager = nullptr;
};

void ClickMarked() { InjectLeftClick(911); }
void Move() { mouse_event(MOUSEEVENTF_MOVE, 3, 0, 0, 0); }

}  // namespace

TEST_F(HookManagerTest, RunModeRelaysEachPressWithItsExtraInformation) {
  ASSERT_EQ(m_manager->StartHook(HOOK_MODE_RUN), 1);
  EXPECT_EQ(m_manager->IsHooking(), 1);
  m_manager->SetCallBackWnd(m_target->hwnd());
  m_manager->AddListenMsg(WM_LBUTTONDOWN);
  WaitUntilRelaying(WM_USER_CTRL_LBUTTONDOWN, ClickMarked);

  InjectLeftClick(911);
  InjectLeftClick(0);
  Move();
  auto presses = m_target->WaitFor(WM_USER_CTRL_LBUTTONDOWN, 2);
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].wParam, 911u);
  EXPECT_EQ(presses[0].lParam, 0);
  EXPECT_EQ(presses[1].wParam, 0u);
  Sleep(200);
  for (const ReceivedMessage& m : m_target->All()) EXPECT_EQ(m.message, UINT(WM_USER_CTRL_LBUTTONDOWN));
}

TEST_F(HookManagerTest, RecordModeRelaysMovesOnlyOnceRegisteredAndSkipsReissuedClicks) {
  ASSERT_EQ(m_manager->StartHook(HOOK_MODE_RECORD), 1);
  m_manager->SetCallBackWnd(m_target->hwnd());
  m_manager->AddListenMsg(WM_LBUTTONDOWN);
  WaitUntilRelaying(WM_USER_CTRL_LBUTTONDOWN, ClickMarked);

  Move();
  Sleep(300);
  EXPECT_TRUE(m_target->WaitFor(WM_USER_HOOK_MOUSEMOVE, 1, 0).empty());
  m_manager->AddListenMsg(WM_MOUSEMOVE);
  Move();
  auto moves = m_target->WaitFor(WM_USER_HOOK_MOUSEMOVE, 1);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].wParam, 0u);

  InjectLeftClick(CLICK_MARKER_RECORDER);
  InjectLeftClick(0);
  auto presses = m_target->WaitFor(WM_USER_CTRL_LBUTTONDOWN, 2, 1000);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].wParam, 0u);
}

TEST_F(HookManagerTest, SpyModeStartsAndRelaysWhatThePickerListensTo) {
  ASSERT_EQ(m_manager->StartHook(HOOK_MODE_SPY), 1);
  m_manager->SetCallBackWnd(m_target->hwnd());
  for (UINT m : {UINT(WM_MOUSEMOVE), UINT(WM_LBUTTONUP), UINT(WM_RBUTTONUP), UINT(WM_USER_CTRL_LBUTTONDOWN),
                 UINT(WM_USER_CTRL_LBUTTONUP)})
    m_manager->AddListenMsg(m);
  WaitUntilRelaying(WM_USER_HOOK_MOUSEMOVE, Move);

  InjectLeftClick(5);
  mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
  keybd_event(VK_CONTROL, 0, 0, 0);
  keybd_event(VK_CONTROL, 0, 0, 0);  // a held key repeats
  keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  auto ups = m_target->WaitFor(WM_USER_HOOK_LBUTTONUP, 1);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].wParam, 5u);
  EXPECT_EQ(m_target->WaitFor(WM_USER_HOOK_RBUTTONUP, 1).size(), 1u);
  auto ctrlDown = m_target->WaitFor(WM_USER_CTRL_LBUTTONDOWN, 1);
  ASSERT_EQ(ctrlDown.size(), 1u);
  EXPECT_EQ(ctrlDown[0].wParam, 0u);  // a left press (513) is not registered: only Ctrl
  EXPECT_EQ(m_target->WaitFor(WM_USER_CTRL_LBUTTONUP, 1).size(), 1u);
  Sleep(200);
  EXPECT_EQ(m_target->WaitFor(WM_USER_CTRL_LBUTTONDOWN, 2, 0).size(), 1u);
}

TEST_F(HookManagerTest, RelayFilterKeepsTenNumbersAndRunHotKeysComeThrough) {
  ASSERT_EQ(m_manager->StartHook(HOOK_MODE_RUN), 1);
  m_manager->SetCallBackWnd(m_target->hwnd());
  m_manager->AddListenMsg(WM_LBUTTONDOWN);
  m_manager->AddListenMsg(WM_LBUTTONDOWN);  // the same number takes one slot
  m_manager->AddListenMsg(1196);
  for (UINT filler = 2001; filler <= 2007; ++filler) m_manager->AddListenMsg(filler);
  m_manager->AddListenMsg(1198);  // the tenth
  m_manager->AddListenMsg(1197);  // an eleventh is dropped
  WaitUntilRelaying(WM_USER_CTRL_LBUTTONDOWN, ClickMarked);

  auto altKey = [](BYTE vk) {
    keybd_event(VK_MENU, 0, 0, 0);
    keybd_event(vk, 0, 0, 0);
    keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
  };
  altKey(VK_F9);
  altKey(VK_F8);
  altKey(VK_F10);
  EXPECT_EQ(m_target->WaitFor(1196, 1).size(), 1u);
  EXPECT_EQ(m_target->WaitFor(1198, 1).size(), 1u);
  EXPECT_TRUE(m_target->WaitFor(1197, 1, 300).empty());
}

TEST_F(HookManagerTest, StopEndsTheHostAndASecondStartReplacesTheFirst) {
  EXPECT_EQ(m_manager->StopHook(), 1);  // idle: nothing to stop
  ASSERT_EQ(m_manager->StartHook(HOOK_MODE_RUN), 1);
  HWND first = FindHookHost();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(m_manager->StartHook(HOOK_MODE_RUN), 1);
  HWND second = FindHookHost();
  EXPECT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_FALSE(IsWindow(first));
  m_manager->SetCallBackWnd(m_target->hwnd());
  m_manager->AddListenMsg(WM_LBUTTONDOWN);
  WaitUntilRelaying(WM_USER_CTRL_LBUTTONDOWN, ClickMarked);

  EXPECT_EQ(m_manager->StopHook(), 1);
  EXPECT_EQ(m_manager->IsHooking(), 0);
  EXPECT_TRUE(WaitForNoHookHost(3000));
}

TEST_F(HookManagerTest, HostQuitsWhenTheIdeWindowGoes) {
  ASSERT_EQ(m_manager->StartHook(HOOK_MODE_RUN), 1);
  ASSERT_NE(FindHookHost(), nullptr);
  m_env.ide().Destroy();
  EXPECT_TRUE(WaitForNoHookHost(3000));
}

TEST_F(HookManagerTest, AMissingHostFailsAtOnce) {
  CHookManager::SetHostFolder("/nonexistent");
  DWORD start = GetTickCount();
  EXPECT_EQ(m_manager->StartHook(HOOK_MODE_RUN), 0);
  EXPECT_LT(GetTickCount() - start, 3000u);
  EXPECT_EQ(m_manager->IsHooking(), 0);
  m_manager->SetCallBackWnd(m_target->hwnd());  // without a host: nothing happens
  m_manager->AddListenMsg(WM_LBUTTONDOWN);
  EXPECT_EQ(m_manager->StopHook(), 1);
}

TEST_F(HookManagerTest, AHostThatCannotHookReportsFailure) {
  unsetenv("DISPLAY");  // the host inherits it: no display, no hooks
  EXPECT_EQ(m_manager->StartHook(HOOK_MODE_RUN), 0);
  EXPECT_EQ(m_manager->IsHooking(), 0);
  EXPECT_TRUE(WaitForNoHookHost(3000));
}

// A script that starts the host leaves it none of its files, and a script that ends without
// stopping it (killed) takes the host with it.
TEST_F(HookManagerTest, HostKeepsNoneOfTheScriptsFilesAndEndsWithIt) {
  int input[2], output[2], kept[2];
  // The script gets them as 0, 1 and 5 (dup2 clears close-on-exec), and no other end.
  ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(kept, O_CLOEXEC), 0);  // left open to the script, as a script's own files are
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_adddup2(&actions, kept[1], 5);
  char* argv[] = {const_cast<char*>(VL_HELPER), nullptr};
  pid_t script = 0;
  ASSERT_EQ(posix_spawn(&script, argv[0], &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  for (int fd : {input[0], output[1], kept[1]}) close(fd);

  char started[8] = {};
  ASSERT_GT(read(output[0], started, sizeof started - 1), 0);
  EXPECT_EQ(std::string(started), "1\n");
  HWND host = FindHookHost();
  ASSERT_NE(host, nullptr);
  DWORD hostPid = 0;
  GetWindowThreadProcessId(host, &hostPid);
  struct stat keptPipe;
  ASSERT_EQ(fstat(kept[0], &keptPipe), 0);
  const std::string keptName = "pipe:[" + std::to_string(keptPipe.st_ino) + "]";
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(hostPid) + "/fd")) {
    std::error_code error;
    EXPECT_NE(std::filesystem::read_symlink(entry.path(), error).string(), keptName) << entry.path();
  }

  close(input[1]);  // the script ends without a stop
  ASSERT_EQ(waitpid(script, nullptr, 0), script);
  EXPECT_TRUE(WaitForNoHookHost(3000));
  for (int fd : {output[0], kept[0]}) close(fd);
}
