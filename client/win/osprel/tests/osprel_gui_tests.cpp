// The Windows object server loaded by path, describing the fixture program's controls
// in another process.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <string>

#include "client/win/osprel/istandardwindows.h"
#include "platform/base/wide.h"
#include "platform/com/bstr.h"
#include "platform/com/errorinfo.h"
#include "platform/com/loader.h"
#include "platform/imaging/codec.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/testing/desktop_fixture_process.h"
#include "platform/user/commctrl.h"
#include "platform/user/winuser.h"

namespace {

std::map<int, HWND> g_controls;

class Osprel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_fixture.WaitForDialog(&m_dialog, &g_controls));
    m_module = LoadLibrary(OSPREL_SO);
    ASSERT_NE(m_module, nullptr);
    auto get = GetProcAddressAs<HRESULT (*)(REFCLSID, REFIID, void**)>(m_module, "DllGetClassObject");
    ASSERT_NE(get, nullptr);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(get(CLSID_StandardWindows, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IStandardWindows, reinterpret_cast<void**>(&m_windows)), S_OK);
    factory->Release();
  }
  void TearDown() override {
    if (m_windows) m_windows->Release();
  }
  LONG Id(int control) { return HandleToLong(g_controls[control]); }
  std::wstring Attr(LONG window, const wchar_t* name) {
    BSTR value = nullptr;
    BSTR n = SysAllocString(name);
    EXPECT_EQ(m_windows->GetObjectAttr(window, n, &value), S_OK) << name;
    std::wstring text(BstrView(value));
    SysFreeString(n);
    SysFreeString(value);
    return text;
  }

  // Clicks and screen captures need the fixture alone on its display. One display serves
  // every test: the input layer keeps its connection to the display it first used.
  static void SetUpTestSuite() { display_ = new CPrivateDisplay(); }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  static CPrivateDisplay* display_;
  // The open pop-up menu once GTK has placed it, or null.
  HWND OpenMenuWindow() {
    for (int i = 0; i < 100; ++i, Sleep(50)) {
      HWND popup = FindWindow(L"#32768", nullptr);
      RECT p;
      if (popup && GetWindowRect(popup, &p) && p.bottom - p.top > 20) return popup;
    }
    return nullptr;
  }
  // Puts the pointer over the menu's first item and reads menuvalue until it says `wanted`.
  std::wstring PathOverFirstItem(HWND popup, const std::wstring& wanted) {
    RECT p{};
    GetWindowRect(popup, &p);
    SetCursorPos(p.left + 30, p.top + 16);
    mouse_event(MOUSEEVENTF_MOVE, 1, 0, 0, 0);
    std::wstring path;
    for (int i = 0; i < 40 && path != wanted; ++i, Sleep(50)) path = Attr(0, L"menuvalue");
    return path;
  }

  CFixture m_fixture{VL_DESKTOP_FIXTURE};
  HWND m_dialog = nullptr;
  HMODULE m_module = nullptr;
  IStandardWindows* m_windows = nullptr;
};

CPrivateDisplay* Osprel::display_ = nullptr;

}  // namespace

TEST_F(Osprel, AttributesOfEachKindFromAnotherProcess) {
  DWORD_PTR r;
  SendMessageTimeout(g_controls[1010], LB_SETSEL, TRUE, 1, SMTO_ABORTIFHUNG, 2000, &r);
  SendMessageTimeout(g_controls[1010], LB_SETSEL, TRUE, 3, SMTO_ABORTIFHUNG, 2000, &r);
  const std::wstring longItem(1000, L'长');
  struct Case {
    int control;  // 0: the dialog
    const wchar_t* name;
    std::wstring value;
  };
  const Case cases[] = {
      {1003, L"text", L"OK"},
      {1003, L"ENABLED", L"True"},
      {1003, L"enable", L"未实现"},
      {1003, L"nativeclass", L"Button"},
      {1001, L"window id", L"1001"},
      {1001, L"attached_text", L"Name:"},
      {1001, L"checked", L"OFF"},
      {1002, L"text", L""},
      {1006, L"checked", L"OFF"},
      {1010, L"items_count", L"5"},
      {1010, L"all_items", L"苹果\r\n香蕉\r\ncherry\r\nDate\r\n" + longItem + L"\r\n"},
      {1010, L"selection", L"香蕉;Date"},
      {1011, L"selection", L"two"},
      {1013, L"selection", L""},
      {1013, L"all_items", L"x\r\ny\r\nz\r\n"},
      {1014, L"selection", L"Disk;Docs;Report"},
      {1015, L"selection", L"Second"},
      {1016, L"date", L"2020_3_6"},
      {1017, L"date", L""},
      {1017, L"time", L""},
      {1019, L"position", L"7"},
      {1001, L"x", L"70"},
      {0, L"x", L""},
      {0, L"ispopupwindow", L"True"},
      {0, L"regexpwndtitle", L"Fixture dialog"},
      {0, L"menuvalue", L""},
  };
  for (const Case& c : cases) {
    LONG window = c.control ? Id(c.control) : HandleToLong(m_dialog);
    EXPECT_EQ(Attr(window, c.name), c.value) << c.control << " " << WideToUtf8(c.name);
  }
  // The three-state check box in its other states.
  const struct {
    WPARAM state;
    const wchar_t* value;
  } checks[] = {{BST_CHECKED, L"ON"}, {BST_INDETERMINATE, L"DIMMED"}};
  for (const auto& c : checks) {
    SendMessageTimeout(g_controls[1006], BM_SETCHECK, c.state, 0, SMTO_ABORTIFHUNG, 2000, &r);
    EXPECT_EQ(Attr(Id(1006), L"checked"), c.value);
  }
  wchar_t hex[16];
  swprintf(hex, 16, L"%X", static_cast<unsigned>(Id(1001)));
  EXPECT_EQ(Attr(Id(1001), L"hwnd"), hex);
  // A handle that is no window answers "" for every attribute, "未实现" for unknown names.
  EXPECT_EQ(Attr(0x7FFFFFF0, L"text"), L"");
  EXPECT_EQ(Attr(-5, L"width"), L"");
  EXPECT_EQ(Attr(0x7FFFFFF0, L"nonsense"), L"未实现");
}

TEST_F(Osprel, DescriptionsOrdinalsAndNames) {
  BSTR xml = nullptr;
  ASSERT_EQ(m_windows->GetObjectAttrs(Id(1004), &xml), S_OK);
  std::wstring description(BstrView(xml));
  EXPECT_NE(description.find(L"class=\"WinButton\""), std::wstring::npos) << WideToUtf8(description);
  EXPECT_NE(description.find(L"<item name=\"text\" value=\"OK\""), std::wstring::npos);
  EXPECT_NE(description.find(L"ObjImage=\"Object"), std::wstring::npos);
  size_t bg = description.find(L"BgImage=\"");
  ASSERT_NE(bg, std::wstring::npos);
  std::wstring bgName = description.substr(bg + 9, description.find(L'"', bg + 9) - bg - 9);

  // The background picture is the page that holds the button, the button framed in red.
  std::string folder = std::string(OSPREL_SO).substr(0, std::string(OSPREL_SO).rfind('/')) + "/cache/";
  CPixelBitmap picture;
  ASSERT_TRUE(LoadImageFile(folder + WideToUtf8(bgName), &picture));
  RECT button, page;
  GetWindowRect(g_controls[1004], &button);
  GetWindowRect(g_controls[1100], &page);
  ARGB edge = picture.GetPixel(button.left - page.left, (button.top + button.bottom) / 2 - page.top);
  EXPECT_GT((edge >> 16) & 0xFF, 200u);
  EXPECT_LT((edge >> 8) & 0xFF, 80u);

  // Three "OK" buttons under the page: the second is 1.
  BSTR ident = nullptr;
  ASSERT_EQ(m_windows->GetObjectIdentAttrs(Id(1100), Id(1004), xml, &ident), S_OK);
  EXPECT_NE(std::wstring(BstrView(ident)).find(L"<Ordinal value=\"1\""), std::wstring::npos)
      << WideToUtf8(BstrView(ident));
  SysFreeString(ident);
  // The description no longer fits the edit: it is not among the buttons that match.
  ASSERT_EQ(m_windows->GetObjectIdentAttrs(Id(1100), Id(1001), xml, &ident), S_OK);
  EXPECT_NE(std::wstring(BstrView(ident)).find(L"<Ordinal value=\"-1\""), std::wstring::npos);
  SysFreeString(ident);
  SysFreeString(xml);

  // Dialogs are described without pictures.
  ASSERT_EQ(m_windows->GetObjectAttrs(HandleToLong(m_dialog), &xml), S_OK);
  EXPECT_EQ(std::wstring(BstrView(xml)).find(L"ObjImage"), std::wstring::npos);
  SysFreeString(xml);

  struct NameCase {
    LONG window;
    const wchar_t* name;
  };
  const NameCase names[] = {{Id(1003), L"OK"},
                            {Id(1002), L"1002"},
                            {Id(1006), L"Remember"},
                            {HandleToLong(m_dialog), L"Fixturedia"},
                            {0x7FFFFFF0, L"Osprel"}};
  for (const NameCase& n : names) {
    BSTR name = nullptr;
    ASSERT_EQ(m_windows->GetObjectName(n.window, &name), S_OK);
    EXPECT_EQ(std::wstring(BstrView(name)), n.name);
    SysFreeString(name);
  }
}

TEST_F(Osprel, TheMenuPathUnderThePointerOfAnOpenMenu) {
  HWND frame = FindWindow(L"VlFrameWindow", L"Fixture frame");
  RECT r;
  ASSERT_TRUE(GetWindowRect(frame, &r));
  auto clickAt = [](int x, int y) {
    SetCursorPos(x, y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  };
  ASSERT_TRUE(SetForegroundWindow(frame));  // the dialog lies over it
  Sleep(300);
  clickAt(r.left + 20, r.top + 12);  // "File" in the menu bar
  HWND popup = OpenMenuWindow();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), frame);
  EXPECT_EQ(PathOverFirstItem(popup, L"File;Open"), L"File;Open");
  EXPECT_EQ(Attr(HandleToLong(popup), L"menuvalue"), L"File;Open");  // the open menu's own handle
  EXPECT_EQ(Attr(HandleToLong(frame), L"menuvalue"), L"");           // a window is no menu
  BSTR xml = nullptr;
  ASSERT_EQ(m_windows->GetObjectAttrs(HandleToLong(popup), &xml), S_OK);
  EXPECT_NE(std::wstring(BstrView(xml)).find(L"class=\"WinMenu\""), std::wstring::npos);
  SysFreeString(xml);
}

TEST_F(Osprel, AContextMenuPathStopsAtItsRoot) {
  ASSERT_TRUE(SetForegroundWindow(m_dialog));
  Sleep(300);
  RECT page;
  ASSERT_TRUE(GetWindowRect(g_controls[1100], &page));
  SetCursorPos(page.left + 620, page.top + 500);  // free space of the page
  mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
  HWND popup = OpenMenuWindow();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), m_dialog);
  EXPECT_EQ(PathOverFirstItem(popup, L"Copy"), L"Copy");
}

TEST_F(Osprel, BadInputFailsWithACauseAndObjectsHoldTheLibrary) {
  EXPECT_EQ(m_windows->GetObjectAttr(Id(1001), nullptr, nullptr), E_POINTER);
  BSTR out = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(m_windows->GetObjectAttrs(0x7FFFFFF0, &out), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);
  IErrorInfo* info = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
  BSTR text = nullptr;
  info->GetDescription(&text);
  EXPECT_NE(std::wstring(BstrView(text)).find(L"not a window"), std::wstring::npos);
  SysFreeString(text);
  info->Release();
  EXPECT_EQ(m_windows->GetObjectIdentAttrs(0, Id(1001), nullptr, &out), E_INVALIDARG);
  BSTR bad = SysAllocString(L"<Object><Properties/></Object>");
  EXPECT_EQ(m_windows->GetObjectIdentAttrs(0, Id(1001), bad, &out), E_INVALIDARG);
  SysFreeString(bad);

  auto canUnload = GetProcAddressAs<HRESULT (*)()>(m_module, "DllCanUnloadNow");
  EXPECT_EQ(canUnload(), E_FAIL);
  m_windows->Release();
  m_windows = nullptr;
  EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(Osprel, AHungProgramIsAnsweredInBound) {
  PostMessage(m_dialog, WM_COMMAND, MAKEWPARAM(9999, 0), 0);
  ASSERT_TRUE(m_fixture.Expect("command 9999"));
  ULONGLONG start = GetTickCount64();
  EXPECT_EQ(Attr(Id(1010), L"all_items"), L"");
  EXPECT_EQ(Attr(Id(1001), L"text"), L"");
  EXPECT_LT(GetTickCount64() - start, 12000u);
  m_fixture.Kill();
  start = GetTickCount64();
  EXPECT_EQ(Attr(Id(1010), L"selection"), L"");
  EXPECT_LT(GetTickCount64() - start, 2000u);
}
