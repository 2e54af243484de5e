// Control messages with item structures, sent to a window of another thread: the
// structures and their texts travel both ways and never overrun the sender's room.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "platform/user/commctrl.h"
#include "platform/user/winuser.h"

namespace {

const std::wstring kLong = std::wstring(1000, L'长') + L"尾";

void Fill(LPWSTR buffer, int capacity, const std::wstring& text) {
  if (!buffer || capacity <= 0) return;
  size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::wmemcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

LRESULT ControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case LB_GETSELITEMS: {
      auto* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      for (int index : {1, 3, 5})
        if (static_cast<WPARAM>(n) < wParam) out[n++] = index;
      return n;
    }
    case LVM_GETITEMTEXTW: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      Fill(item->pszText, item->cchTextMax, kLong);
      return static_cast<LRESULT>(wcslen(item->pszText));
    }
    case TVM_GETITEMW: {
      auto* item = reinterpret_cast<TVITEMW*>(lParam);
      if (reinterpret_cast<uintptr_t>(item->hItem) != 7) return FALSE;
      item->state = TVIS_SELECTED | TVIS_EXPANDED;
      item->cChildren = 2;
      if (item->mask & TVIF_TEXT) Fill(item->pszText, item->cchTextMax, L"节点七");
      return TRUE;
    }
    case TCM_GETITEMW: {
      auto* item = reinterpret_cast<TCITEMW*>(lParam);
      Fill(item->pszText, item->cchTextMax, L"Tab " + std::to_wstring(wParam));
      return TRUE;
    }
    case DTM_GETSYSTEMTIME: {
      if (wParam == 1) return GDT_NONE;
      auto* t = reinterpret_cast<SYSTEMTIME*>(lParam);
      *t = SYSTEMTIME{2020, 3, 5, 6, 10, 43, 46, 7};
      return GDT_VALID;
    }
    case VLM_GETITEMTEXT:
      if (wParam != 2) return LB_ERR;
      *reinterpret_cast<std::wstring*>(lParam) = kLong;
      return static_cast<LRESULT>(kLong.size());
    case TB_GETBUTTONTEXTW: Fill(reinterpret_cast<LPWSTR>(lParam), 64, L"保存"); return 2;
    default: return DefWindowProc(h, msg, wParam, lParam);
  }
}

class ControlThread {
 public:
  ControlThread() {
    thread_ = std::thread([this] {
      WNDCLASS wc{};
      wc.lpfnWndProc = &ControlProc;
      wc.lpszClassName = L"VlMarshalControl";
      RegisterClass(&wc);
      hwnd_ =
          CreateWindowEx(0, L"VlMarshalControl", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
      tid_ = GetCurrentThreadId();
      ready_ = true;
      MSG m;
      while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
    });
    while (!ready_) Sleep(1);
  }
  ~ControlThread() {
    PostThreadMessage(tid_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND hwnd() const { return hwnd_; }

 private:
  std::thread thread_;
  std::atomic<bool> ready_{false};
  HWND hwnd_ = nullptr;
  DWORD tid_ = 0;
};

}  // namespace

TEST(ControlMessages, TextsStopAtTheSendersCapacityWithGuardsIntact) {
  ControlThread control;
  struct Room {
    wchar_t text[10];
    wchar_t guard[4];
  };
  Room room;
  std::wmemset(room.guard, L'#', 4);

  LVITEMW lv{};
  lv.pszText = room.text;
  lv.cchTextMax = 10;
  EXPECT_EQ(SendMessage(control.hwnd(), LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&lv)), 9);
  EXPECT_EQ(std::wstring(room.text), kLong.substr(0, 9));

  TVITEMW tv{};
  tv.mask = TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN;
  tv.hItem = reinterpret_cast<HTREEITEM>(7);
  tv.stateMask = TVIS_SELECTED;
  tv.pszText = room.text;
  tv.cchTextMax = 3;
  EXPECT_EQ(SendMessage(control.hwnd(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)), TRUE);
  EXPECT_EQ(std::wstring(room.text), L"节点");
  EXPECT_EQ(tv.state, static_cast<UINT>(TVIS_SELECTED));  // only what the mask asked
  EXPECT_EQ(tv.cChildren, 2);
  tv.hItem = reinterpret_cast<HTREEITEM>(8);
  EXPECT_EQ(SendMessage(control.hwnd(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)), FALSE);

  TCITEMW tc{};
  tc.mask = TCIF_TEXT;
  tc.pszText = room.text;
  tc.cchTextMax = 10;
  EXPECT_EQ(SendMessage(control.hwnd(), TCM_GETITEMW, 4, reinterpret_cast<LPARAM>(&tc)), TRUE);
  EXPECT_EQ(std::wstring(room.text), L"Tab 4");

  EXPECT_EQ(std::wstring(room.guard, 4), L"####");

  wchar_t button[16] = {};
  EXPECT_EQ(SendMessage(control.hwnd(), TB_GETBUTTONTEXTW, 0, reinterpret_cast<LPARAM>(button)), 2);
  EXPECT_EQ(std::wstring(button), L"保存");
}

TEST(ControlMessages, IndexArraysDatesAndWholeItemTexts) {
  ControlThread control;
  int indexes[4] = {-1, -1, -1, 99};
  EXPECT_EQ(SendMessage(control.hwnd(), LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(indexes)), 2);
  EXPECT_EQ(indexes[0], 1);
  EXPECT_EQ(indexes[1], 3);
  EXPECT_EQ(indexes[2], -1);  // past the capacity given: untouched

  SYSTEMTIME t{};
  EXPECT_EQ(SendMessage(control.hwnd(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_VALID);
  EXPECT_EQ(t.wYear, 2020);
  EXPECT_EQ(t.wMonth, 3);
  EXPECT_EQ(t.wDay, 6);
  EXPECT_EQ(t.wSecond, 46);
  SYSTEMTIME untouched{};
  EXPECT_EQ(SendMessage(control.hwnd(), DTM_GETSYSTEMTIME, 1, reinterpret_cast<LPARAM>(&untouched)), GDT_NONE);
  EXPECT_EQ(untouched.wYear, 0);

  std::wstring whole;
  EXPECT_TRUE(VlGetItemText(control.hwnd(), 2, &whole, 1000));
  EXPECT_EQ(whole, kLong);
  EXPECT_FALSE(VlGetItemText(control.hwnd(), 3, &whole, 1000));
  EXPECT_TRUE(whole.empty());
  EXPECT_FALSE(VlGetItemText(LongToHwnd(0x7FFFFFF0), 0, &whole, 1000));
}
