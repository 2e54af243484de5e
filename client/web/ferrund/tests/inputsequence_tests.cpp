// Input sequences: the records queued for keys and pointer, and their playing through real
// input (into a real text field) and through window messages (to a window of our own).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "client/web/ferrund/action/hooksection.h"
#include "client/web/ferrund/action/inputmanager.h"
#include "platform/base/wide.h"
#include "platform/input/testing/line_child.h"
#include "platform/input/testing/private_display.h"
#include "platform/user/vl_winsys.h"
#include "platform/user/winuser.h"

namespace {

struct Record {
  DWORD type;
  WORD vk;
  WORD scan;
  DWORD flags;
  bool operator==(const Record& o) const { return type == o.type && vk == o.vk && scan == o.scan && flags == o.flags; }
};

std::ostream& operator<<(std::ostream& out, const Record& r) {
  return out << "{" << r.type << ", vk " << r.vk << ", scan " << r.scan << ", flags " << r.flags << "}";
}

std::vector<Record> Records(const InputManager& manager) {
  std::vector<Record> out;
  for (const INPUT& in : manager.queue()) {
    out.push_back(in.type == INPUT_KEYBOARD ? Record{in.type, in.ki.wVk, in.ki.wScan, in.ki.dwFlags}
                                            : Record{in.type, 0, 0, in.type == INPUT_MOUSE ? in.mi.dwFlags : 0});
  }
  return out;
}

Record Key(WORD vk, WORD scan, DWORD flags) { return Record{INPUT_KEYBOARD, vk, scan, flags}; }
WORD Scan(UINT vk) { return static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)); }

class InputSequenceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = new CPrivateDisplay; }
  static void TearDownTestSuite() { delete display_; }
  void SetUp() override { ASSERT_TRUE(display_->ok()) << "Xvfb could not be started"; }
  static CPrivateDisplay* display_;
  InputManager m_manager;
  InputState* m_state = m_manager.state();
};

CPrivateDisplay* InputSequenceTest::display_ = nullptr;

}  // namespace

TEST_F(InputSequenceTest, KeysAreQueuedByTheirTableRowLayoutOrAsCharacters) {
  const WORD scanB = Scan('B');
  struct Case {
    std::wstring key;
    bool up;
    std::vector<Record> expected;
  } cases[] = {
      {L"\uE007", false, {Key(VK_RETURN, VK_RETURN, 0)}},
      {L"\n", false, {Key(VK_RETURN, VK_RETURN, 0)}},
      {L"\r", false, {}},
      {L"\uE00E", true, {Key(VK_PRIOR, VK_PRIOR, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP)}},
      {L"\uE01A", false, {Key(VK_NUMPAD0, VK_NUMPAD0, KEYEVENTF_EXTENDEDKEY)}},
      {L"\uE03C", false, {Key(VK_F12, VK_F12, 0)}},
      // Shift goes down before a shifted character and up after its release.
      {L"B", false, {Key(VK_SHIFT, 0, 0), Key('B', scanB, KEYEVENTF_SCANCODE)}},
      {L"B", true, {Key('B', scanB, KEYEVENTF_SCANCODE | KEYEVENTF_KEYUP), Key(VK_SHIFT, 0, KEYEVENTF_KEYUP)}},
      {L"a", false, {Key('A', Scan('A'), KEYEVENTF_SCANCODE)}},
      {L"中", false, {Key(0, 0x4E2D, KEYEVENTF_UNICODE)}},
      {L"a中",
       true,
       {Key(0, 'a', KEYEVENTF_UNICODE | KEYEVENTF_KEYUP), Key(0, 0x4E2D, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)}},
      {L"𝄞", false, {Key(0, 0xD834, KEYEVENTF_UNICODE), Key(0, 0xDD1E, KEYEVENTF_UNICODE)}},
  };
  for (const Case& c : cases) {
    InputManager manager;
    manager.Initialize();
    manager.AddKeyboardInput(nullptr, c.key, c.up, manager.state());
    EXPECT_EQ(Records(manager), c.expected) << WideToUtf8(c.key) << (c.up ? " up" : " down");
  }
}

TEST_F(InputSequenceTest, ModifiersToggleAndReleaseAllLetsGoOfEachHeldOne) {
  m_manager.AddKeyboardInput(nullptr, L"\uE008", false, m_state);
  m_manager.AddKeyboardInput(nullptr, L"\uE051", false, m_state);  // right control
  EXPECT_TRUE(m_state->isShiftPressed);
  EXPECT_TRUE(m_state->isControlPressed);
  // A shifted character adds no Shift of its own while Shift is held.
  m_manager.AddKeyboardInput(nullptr, L"B", false, m_state);
  m_manager.AddKeyboardInput(nullptr, L"\uE000", false, m_state);
  EXPECT_FALSE(m_state->isShiftPressed);
  EXPECT_FALSE(m_state->isControlPressed);
  const DWORD up = KEYEVENTF_SCANCODE | KEYEVENTF_KEYUP;
  const std::vector<Record> expected = {
      Key(VK_SHIFT, Scan(VK_SHIFT), KEYEVENTF_SCANCODE),
      Key(VK_CONTROL, Scan(VK_RCONTROL), KEYEVENTF_SCANCODE | KEYEVENTF_EXTENDEDKEY),
      Key('B', Scan('B'), KEYEVENTF_SCANCODE),
      Key(VK_SHIFT, Scan(VK_SHIFT), up),
      Key(VK_RCONTROL, Scan(VK_RCONTROL), up),
  };
  EXPECT_EQ(Records(m_manager), expected);

  // Pressed twice, a modifier goes up; released, nothing is left to let go.
  InputManager again;
  again.AddKeyboardInput(nullptr, L"\uE00A", false, again.state());
  again.AddKeyboardInput(nullptr, L"\uE00A", false, again.state());
  again.AddKeyboardInput(nullptr, L"\uE000", false, again.state());
  again.AddKeyboardInput(nullptr, L"\uE03D", false, again.state());  // meta sends nothing
  EXPECT_EQ(Records(again),
            (std::vector<Record>{Key(VK_MENU, Scan(VK_MENU), KEYEVENTF_SCANCODE), Key(VK_MENU, Scan(VK_MENU), up)}));
}

TEST_F(InputSequenceTest, RealInputReachesATextFieldAndEveryBatchIsCounted) {
  CTextField field(VL_INPUT_TEXT_FIELD);
  ASSERT_TRUE(field.ready());
  const int x = field.x(), y = field.y();

  m_manager.Initialize();
  m_manager.PointerMoveTo(nullptr, x + 40, y + 20);
  m_manager.PointerDown(nullptr, 1);
  m_manager.PointerUp(nullptr, 1);
  // Modifiers toggle on each call: Shift goes down once and release-all lets it go.
  for (const wchar_t* key : {L"a", L"B", L"\uE008", L"c", L"\uE000", L"中", L"\uE007"}) {
    m_manager.AddKeyboardInput(nullptr, key, false, m_state);
    if (!InputManager::IsModifierKey(key[0])) m_manager.AddKeyboardInput(nullptr, key, true, m_state);
  }
  size_t lastBatch = 0;
  for (const INPUT& in : m_manager.queue()) lastBatch = in.type == INPUT_HARDWARE ? 0 : lastBatch + 1;
  EXPECT_EQ(m_manager.PerformInputSequence(nullptr), 0);

  EXPECT_TRUE(m_manager.queue().empty());
  EXPECT_EQ(hook_section::EventCount(), static_cast<LONG>(lastBatch));
  POINT at;
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.x, x + 40);
  EXPECT_EQ(at.y, y + 20);
  EXPECT_FALSE(m_state->isShiftPressed);
  EXPECT_FALSE(m_state->isLeftButtonPressed);
  EXPECT_EQ(field.Text(), "aBC中");
}

TEST_F(InputSequenceTest, ASequenceWaitsForAnotherProcessHoldingTheInteractionLock) {
  std::string dir, reason;
  ASSERT_TRUE(VlGetRuntimeDir(&dir, &reason)) << reason;
  int other = open((dir + "/WebDriverUserInteractionMutex").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  std::atomic<bool> released{false};
  std::thread holder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    released = true;
    flock(other, LOCK_UN);
  });
  m_manager.Initialize();
  m_manager.AddPause(1);
  m_manager.PerformInputSequence(nullptr);
  EXPECT_TRUE(released);
  holder.join();
  close(other);
}

namespace {

std::vector<MSG> g_messages;

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_USER && msg != WM_MOUSEMOVE && msg >= WM_KEYDOWN)
    g_messages.push_back(MSG{hwnd, msg, wParam, lParam, 0, {}});
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

TEST_F(InputSequenceTest, TheMessageSimulatorDrivesAWindowOfOurOwn) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = L"InputSequenceRecorder";
  RegisterClass(&wc);
  HWND window = CreateWindow(L"InputSequenceRecorder", L"", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  g_messages.clear();

  m_manager.SetSimulator(std::make_unique<SendMessageActionSimulator>());
  m_manager.AddMouseInput(window, MOUSEEVENTF_MOVE, 5, 6);
  for (int click = 0; click < 2; ++click) {
    m_manager.PointerDown(window, 1);
    m_manager.PointerUp(window, 1);
  }
  for (const wchar_t* key : {L"a", L"中", L"B"}) {
    m_manager.AddKeyboardInput(window, key, false, m_state);
    m_manager.AddKeyboardInput(window, key, true, m_state);
  }
  m_manager.PerformInputSequence(window);
  EXPECT_EQ(hook_section::EventCount(), 50);  // the last key's marker was taken and counted
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);

  const LPARAM at = MAKELPARAM(5, 6);
  struct Expected {
    UINT message;
    WPARAM wParam;
  } expected[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, MK_LBUTTON}, {WM_LBUTTONDBLCLK, MK_LBUTTON},
      {WM_LBUTTONUP, MK_LBUTTON},   {WM_KEYDOWN, 'A'},          {WM_KEYUP, 'A'},
      {WM_KEYDOWN, 0xFF},           {WM_CHAR, 0x4E2D},          {WM_KEYUP, 0xFF},
      {WM_KEYDOWN, VK_SHIFT},       {WM_KEYDOWN, 'B'},          {WM_KEYUP, 'B'},
      {WM_KEYUP, VK_SHIFT},
  };
  ASSERT_EQ(g_messages.size(), std::size(expected));
  for (size_t i = 0; i < g_messages.size(); ++i) {
    EXPECT_EQ(g_messages[i].message, expected[i].message) << i;
    EXPECT_EQ(g_messages[i].wParam, expected[i].wParam) << i;
    if (g_messages[i].message >= WM_LBUTTONDOWN) {
      EXPECT_EQ(g_messages[i].lParam, at) << i;
    }
  }
  DestroyWindow(window);
}
