// Controls of a wx program, read and driven from another process through their handles:
// the fixture program runs beside the test, which talks to it only through the window
// layer and XTest.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "platform/base/systime.h"
#include "platform/imaging/codec.h"
#include "platform/input/capture.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/input/xwindows.h"
#include "platform/ui/testing/desktop_fixture_process.h"
#include "platform/user/commctrl.h"
#include "platform/user/winuser.h"

namespace {

std::wstring ClassOf(HWND h) {
  wchar_t name[257] = {};
  GetClassName(h, name, 257);
  return name;
}

std::wstring TextBySend(HWND h, int room = 512) {
  std::vector<wchar_t> buffer(static_cast<size_t>(room), L'\0');
  DWORD_PTR n = 0;
  if (!SendMessageTimeout(h, WM_GETTEXT, static_cast<WPARAM>(room), reinterpret_cast<LPARAM>(buffer.data()),
                          SMTO_ABORTIFHUNG, 2000, &n))
    return L"<failed>";
  return std::wstring(buffer.data(), n);
}

LRESULT Send(HWND h, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR r = 0;
  EXPECT_TRUE(SendMessageTimeout(h, msg, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &r)) << "message " << msg;
  return static_cast<LRESULT>(r);
}

// Every control of the dialog by its id (ids are unique in the fixture).
std::map<int, HWND> g_controls;

class ControlWindows : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fixture_.WaitForDialog(&dialog_, &g_controls)); }
  HWND Control(int id) { return g_controls.count(id) ? g_controls[id] : nullptr; }

  // Clicks and screen captures need the fixture alone on its display.
  CPrivateDisplay display_;
  CFixture fixture_{VL_DESKTOP_FIXTURE};
  HWND dialog_ = nullptr;
};

}  // namespace

TEST_F(ControlWindows, EachKindHasItsClassStyleIdAndPlace) {
  struct Case {
    int id;
    const wchar_t* cls;
    DWORD typeBits;  // low style word
  };
  const Case cases[] = {
      {1001, L"Edit", 0},
      {1002, L"Edit", ES_PASSWORD},
      {1003, L"Button", BS_PUSHBUTTON},
      {1006, L"Button", BS_AUTO3STATE},
      {1007, L"Button", BS_AUTORADIOBUTTON},
      {1009, L"Button", BS_GROUPBOX},
      {1101, L"Static", 0},
      {1010, L"ListBox", LBS_EXTENDEDSEL},
      {1011, L"ComboBox", CBS_DROPDOWN},
      {1012, L"ComboBox", CBS_DROPDOWNLIST},
      {1013, L"SysListView32", 0},
      {1014, L"SysTreeView32", 0},
      {1015, L"SysTabControl32", 0},
      {1016, L"SysDateTimePick32", 0},
      {1019, L"msctls_updown32", 0},
      {1020, L"ScrollBar", 0},
      {1021, L"#32770", 0},
      {1201, L"#32770", 0},
  };
  for (const Case& c : cases) {
    HWND h = Control(c.id);
    ASSERT_NE(h, nullptr) << c.id;
    EXPECT_EQ(ClassOf(h), c.cls) << c.id;
    DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    EXPECT_TRUE(style & WS_CHILD) << c.id;
    EXPECT_EQ(style & 0xFFFF & ~static_cast<DWORD>(WS_TABSTOP | WS_GROUP), c.typeBits) << c.id;
  }
  // The nested button sits under both panels; the tab pages under the tab control.
  EXPECT_EQ(GetParent(Control(1005)), Control(1022));
  EXPECT_EQ(GetParent(Control(1022)), Control(1021));
  EXPECT_EQ(GetParent(Control(1201)), Control(1015));
  // The dialog is a pop-up owned by the frame; the frame carries its own class.
  EXPECT_TRUE(GetWindowLong(dialog_, GWL_STYLE) & WS_POPUP);
  HWND frame = FindWindow(L"VlFrameWindow", L"Fixture frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(GetWindow(dialog_, GW_OWNER), frame);
  HWND owned = FindWindow(L"#32770", L"Owned popup");
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), dialog_);
  // Three "OK" buttons, told apart by id.
  int oks = 0;
  for (auto& [id, h] : g_controls) oks += ClassOf(h) == L"Button" && TextBySend(h) == L"OK";
  EXPECT_EQ(oks, 3);

  // The label sits left of its edit, as placed.
  RECT label, edit;
  ASSERT_TRUE(GetWindowRect(Control(1101), &label));
  ASSERT_TRUE(GetWindowRect(Control(1001), &edit));
  EXPECT_LT(label.right, edit.left + 1);
  EXPECT_LE(edit.left - label.right, 20);

  CPixelBitmap picture;
  mkdir(VL_BINARY_DIR "/screenshots", 0755);
  if (CaptureWindowRect(dialog_, &picture))
    SaveImageFile(picture, VL_BINARY_DIR "/screenshots/desktop_fixture_dialog.png", "image/png");
}

TEST_F(ControlWindows, TextsItemsAndSelectionsFromAnotherProcess) {
  EXPECT_EQ(TextBySend(Control(1001)), L"Alice");
  EXPECT_EQ(TextBySend(Control(1001), 3), L"Al");  // within the room given
  EXPECT_EQ(TextBySend(Control(1002)), L"");       // a password never leaves
  wchar_t title[64] = {};
  GetWindowText(Control(1002), title, 64);
  EXPECT_EQ(std::wstring(title), L"");

  HWND list = Control(1010);
  EXPECT_EQ(Send(list, LB_GETCOUNT), 5);
  std::wstring item;
  EXPECT_TRUE(VlGetItemText(list, 0, &item, 2000));
  EXPECT_EQ(item, L"苹果");
  EXPECT_TRUE(VlGetItemText(list, 4, &item, 2000));
  EXPECT_EQ(item, std::wstring(1000, L'长'));
  EXPECT_FALSE(VlGetItemText(list, 5, &item, 2000));
  EXPECT_EQ(Send(list, LB_GETTEXTLEN, 4), 1000);

  // Extended selection: set, count and read back in index order.
  EXPECT_EQ(Send(list, LB_SETSEL, TRUE, 3), 0);
  EXPECT_EQ(Send(list, LB_SETSEL, TRUE, 1), 0);
  EXPECT_EQ(Send(list, LB_GETSELCOUNT), 2);
  int selected[1] = {-1};
  EXPECT_EQ(Send(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(selected)), 1);
  EXPECT_EQ(selected[0], 1);

  // Select string: prefix, any case, after the index given, going round.
  HWND combo = Control(1011);
  EXPECT_EQ(Send(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"T")), 1);
  EXPECT_EQ(Send(combo, CB_SELECTSTRING, 1, reinterpret_cast<LPARAM>(L"t")), 2);
  EXPECT_EQ(Send(combo, CB_SELECTSTRING, 2, reinterpret_cast<LPARAM>(L"TW")), 1);
  EXPECT_EQ(Send(combo, CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(L"four")), CB_ERR);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
  HWND choice = Control(1012);
  EXPECT_EQ(Send(choice, CB_SETCURSEL, 2), 2);
  wchar_t colour[16] = {};
  EXPECT_EQ(Send(choice, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(colour)), 1);
  EXPECT_EQ(std::wstring(colour), L"蓝");
  EXPECT_EQ(TextBySend(choice), L"蓝");

  HWND view = Control(1013);
  EXPECT_EQ(Send(view, LVM_GETITEMCOUNT), 3);
  wchar_t cell[10];
  LVITEMW lv{};
  lv.pszText = cell;
  lv.cchTextMax = 10;
  EXPECT_EQ(Send(view, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&lv)), 1);
  EXPECT_EQ(std::wstring(cell), L"y");
  EXPECT_EQ(Send(view, LVM_GETITEMSTATE, 1, LVIS_SELECTED), 0);

  // The tree, walked from the caret to the root.
  HWND tree = Control(1014);
  std::vector<std::wstring> path;
  for (LRESULT item = Send(tree, TVM_GETNEXTITEM, TVGN_CARET); item;
       item = Send(tree, TVM_GETNEXTITEM, TVGN_PARENT, item)) {
    wchar_t text[10] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = reinterpret_cast<HTREEITEM>(item);
    tv.pszText = text;
    tv.cchTextMax = 10;
    EXPECT_EQ(Send(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)), TRUE);
    path.insert(path.begin(), text);
    ASSERT_LT(path.size(), 10u);
  }
  EXPECT_EQ(path, (std::vector<std::wstring>{L"Disk", L"Docs", L"Report"}));

  HWND tabs = Control(1015);
  EXPECT_EQ(Send(tabs, TCM_GETCURSEL), 1);
  wchar_t tab[4];
  TCITEMW tc{};
  tc.mask = TCIF_TEXT;
  tc.pszText = tab;
  tc.cchTextMax = 4;
  EXPECT_EQ(Send(tabs, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&tc)), TRUE);
  EXPECT_EQ(std::wstring(tab), L"Sec");

  HWND toolbar = FindWindowEx(FindWindow(L"VlFrameWindow", L"Fixture frame"), nullptr, L"ToolbarWindow32", nullptr);
  ASSERT_NE(toolbar, nullptr);
  wchar_t button[16] = {};
  EXPECT_EQ(Send(toolbar, TB_GETBUTTONTEXTW, 501, reinterpret_cast<LPARAM>(button)), 2);
  EXPECT_EQ(std::wstring(button), L"保存");

  EXPECT_EQ(reinterpret_cast<HWND>(Send(Control(1019), UDM_GETBUDDY)), Control(1018));

  SYSTEMTIME date{};
  EXPECT_EQ(Send(Control(1016), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)), GDT_VALID);
  EXPECT_EQ(date.wYear, 2020);
  EXPECT_EQ(date.wMonth, 3);
  EXPECT_EQ(date.wDay, 6);
  EXPECT_EQ(Send(Control(1017), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)), GDT_NONE);
}

TEST_F(ControlWindows, NotificationsAndClicksRunTheHandlersOnce) {
  auto notify = [&](int id, WORD code) {
    Send(GetParent(Control(id)), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Control(id)));
  };
  notify(1003, BN_CLICKED);
  EXPECT_TRUE(fixture_.Expect("button 1003"));
  Send(Control(1006), BM_CLICK);
  EXPECT_TRUE(fixture_.Expect("checkbox 1006 1"));
  EXPECT_EQ(Send(Control(1006), BM_GETCHECK), BST_CHECKED);
  Send(Control(1006), BM_SETCHECK, BST_INDETERMINATE);
  EXPECT_EQ(Send(Control(1006), BM_GETCHECK), BST_INDETERMINATE);
  Send(Control(1012), CB_SETCURSEL, 1);  // set messages change the control, quietly
  notify(1012, CBN_SELCHANGE);
  EXPECT_TRUE(fixture_.Expect("choice 1012 1"));
  Send(Control(1001), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Bob"));
  EXPECT_EQ(TextBySend(Control(1001)), L"Bob");
  notify(1001, EN_CHANGE);
  EXPECT_TRUE(fixture_.Expect("text 1001"));
  EXPECT_TRUE(fixture_.Quiet(300));

  // A real click at the centre of the second "OK" reaches its handler.
  RECT r;
  ASSERT_TRUE(GetWindowRect(Control(1004), &r));
  ASSERT_TRUE(SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  EXPECT_TRUE(fixture_.Expect("button 1004"));

  // Focus and activation are read from the fixture's own thread.
  ASSERT_TRUE(GetWindowRect(Control(1001), &r));
  ASSERT_TRUE(SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  DWORD thread = GetWindowThreadProcessId(Control(1001), nullptr);
  for (int i = 0; i < 50 && info.hwndFocus != Control(1001); ++i, Sleep(50)) GetGUIThreadInfo(thread, &info);
  EXPECT_EQ(info.hwndFocus, Control(1001));
  HWND frame = FindWindow(L"VlFrameWindow", L"Fixture frame");
  ASSERT_TRUE(SetForegroundWindow(frame));
  EXPECT_EQ(GetForegroundWindow(), frame);
  for (int i = 0; i < 50 && info.hwndActive != frame; ++i, Sleep(50)) GetGUIThreadInfo(thread, &info);
  EXPECT_EQ(info.hwndActive, frame);
}

TEST_F(ControlWindows, AProgramsOwnHandleReplacesTheTrackersWithItsControls) {
  HWND late = nullptr;
  for (int i = 0; i < 100 && !late; ++i, Sleep(50)) late = FindWindow(L"VlLateFrame", L"Late frame");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(FindWindow(L"VlFrameWindow", L"Late frame"), nullptr);
  HWND button = nullptr;
  for (int i = 0; i < 100 && !button; ++i, Sleep(50)) button = GetDlgItem(late, 701);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(TextBySend(button), L"Late");
  Send(late, WM_COMMAND, MAKEWPARAM(702, 0), 0);
  EXPECT_TRUE(fixture_.Expect("late command 702"));
  EXPECT_EQ(TextBySend(late), L"Late frame");  // what its handler leaves, the window answers
}

TEST_F(ControlWindows, AHungProgramIsAnsweredInBoundAndAKilledOneAtOnce) {
  HWND edit = Control(1001);
  PostMessage(dialog_, WM_COMMAND, MAKEWPARAM(9999, 0), 0);
  ASSERT_TRUE(fixture_.Expect("command 9999"));
  ULONGLONG start = GetTickCount64();
  DWORD_PTR r = 0;
  EXPECT_FALSE(SendMessageTimeout(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &r));
  EXPECT_LT(GetTickCount64() - start, 3000u);

  fixture_.Kill();
  start = GetTickCount64();
  EXPECT_FALSE(SendMessageTimeout(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &r));
  EXPECT_LT(GetTickCount64() - start, 2000u);
}

namespace {

BOOL CollectTitled(HWND h, LPARAM lParam) {
  auto* found = reinterpret_cast<std::vector<HWND>*>(lParam);
  wchar_t title[128] = {};
  GetWindowText(h, title, 128);
  if (std::wstring(title) == L"Fixture frame") found->push_back(h);
  return TRUE;
}

}  // namespace

// The fixture's windows carry their handle on their X windows, so the X tracker, which
// publishes other programs' windows, does not list them a second time.
TEST_F(ControlWindows, MarkedWindowsAreNotPublishedAgainByTheXTracker) {
  ASSERT_TRUE(VlTrackXWindows());
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  Window foreign = XCreateSimpleWindow(x, DefaultRootWindow(x), 10, 10, 200, 100, 0, 0, 0xFFFFFF);
  const char title[] = "Foreign window";
  XClassHint hint{const_cast<char*>("foreign"), const_cast<char*>("Foreign")};
  XSetClassHint(x, foreign, &hint);
  XChangeProperty(x, foreign, XInternAtom(x, "_NET_WM_NAME", False), XInternAtom(x, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title), int(sizeof title - 1));
  XMapWindow(x, foreign);
  XSync(x, False);
  // Once the unmarked window is published, the tracker has looked at all of them.
  HWND published = nullptr;
  for (int waited = 0; !published && waited < 5000; waited += 20) {
    Sleep(20);
    published = FindWindow(nullptr, L"Foreign window");
  }
  EXPECT_NE(published, nullptr);
  std::vector<HWND> frames;
  EnumWindows(&CollectTitled, reinterpret_cast<LPARAM>(&frames));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(ClassOf(frames[0]), L"VlFrameWindow");
  VlStopTrackingXWindows();
  XDestroyWindow(x, foreign);
  XCloseDisplay(x);
}
