// Windows and messages within one process: queues, sends between threads, timers,
// the window tree and its attributes.
#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/systime.h"
#include "platform/user/recordsend.h"
#include "platform/user/tests/test_env.h"
#include "platform/user/vl_winsys.h"
#include "platform/user/winuser.h"

namespace {

constexpr UINT WM_ECHO = WM_USER + 1;   // returns wParam + lParam
constexpr UINT WM_WHO = WM_USER + 2;    // returns the thread that handles it
constexpr UINT WM_RELAY = WM_USER + 3;  // sends WM_ECHO to the window in wParam, returns its answer + 1
constexpr UINT WM_BLOCK = WM_USER + 4;  // sleeps wParam ms
constexpr UINT WM_COUNT = WM_USER + 5;  // counts its deliveries in g_counted

// What the test window procedure saw, in order.
thread_local std::vector<UINT>* t_seen = nullptr;
std::atomic<DWORD> g_copyChecksum{0};
std::atomic<int> g_counted{0};

LRESULT CALLBACK_TestProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (t_seen && (msg == WM_DESTROY || msg == WM_NCDESTROY || msg == WM_CREATE || msg == WM_SHOWWINDOW ||
                 msg == WM_SIZE || msg == WM_MOVE || msg == WM_ENABLE || msg == WM_ACTIVATE || msg == WM_TIMER))
    t_seen->push_back(msg);
  switch (msg) {
    case WM_ECHO: return static_cast<LRESULT>(wParam) + lParam;
    case WM_WHO: return static_cast<LRESULT>(GetCurrentThreadId());
    case WM_RELAY: return SendMessage(reinterpret_cast<HWND>(wParam), WM_ECHO, 1, lParam) + 1;
    case WM_BLOCK: Sleep(static_cast<DWORD>(wParam)); return 1;
    case WM_COUNT: return ++g_counted;
    case WM_COPYDATA: {
      auto* cds = reinterpret_cast<COPYDATASTRUCT*>(lParam);
      DWORD sum = static_cast<DWORD>(cds->dwData);
      for (DWORD i = 0; i < cds->cbData; ++i) sum = sum * 31 + static_cast<BYTE*>(cds->lpData)[i];
      g_copyChecksum = sum;
      return cds->cbData;
    }
    default: return DefWindowProc(h, msg, wParam, lParam);
  }
}

const wchar_t* kClass = L"VlUnitTestWindow";

void RegisterTestClass() {
  static bool done = false;
  if (done) return;
  WNDCLASS wc{};
  wc.lpfnWndProc = CALLBACK_TestProc;
  wc.lpszClassName = kClass;
  wc.cbWndExtra = 2 * sizeof(LONG_PTR);
  ASSERT_NE(RegisterClass(&wc), 0);
  done = true;
}

HWND MakeWindow(const wchar_t* title, DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr, int id = 0,
                RECT r = {10, 20, 110, 220}) {
  RegisterTestClass();
  return CreateWindowEx(0, kClass, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

// A thread that owns one window and pumps its queue until told to quit.
class WindowThread {
 public:
  explicit WindowThread(const wchar_t* title, bool pump = true) {
    thread_ = std::thread([this, title, pump] {
      hwnd_ = MakeWindow(title);
      tid_ = GetCurrentThreadId();
      ready_ = true;
      if (!pump) {
        while (!stop_) Sleep(5);
        return;
      }
      MSG m;
      while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
    });
    while (!ready_) Sleep(1);
  }
  ~WindowThread() {
    stop_ = true;
    PostThreadMessage(tid_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND hwnd() const { return hwnd_; }
  DWORD tid() const { return tid_; }

 private:
  std::thread thread_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> stop_{false};
  HWND hwnd_ = nullptr;
  DWORD tid_ = 0;
};

std::wstring TextOf(HWND h) {
  wchar_t buf[256];
  int n = GetWindowText(h, buf, 256);
  return std::wstring(buf, static_cast<size_t>(n));
}

std::vector<HWND> g_enumerated;
BOOL CollectWindows(HWND h, LPARAM filterPid) {
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (filterPid == 0 || pid == static_cast<DWORD>(filterPid)) g_enumerated.push_back(h);
  return TRUE;
}

}  // namespace

// ---- classes and creation -----------------------------------------------------------

TEST(Classes, RegistrationErrorsAreClear) {
  RegisterTestClass();
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = L"vlunittestwindow";  // names match without regard to case
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  std::wstring tooLong(257, L'c');
  wc.lpszClassName = tooLong.c_str();
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  EXPECT_EQ(CreateWindowEx(0, L"NoSuchClass", L"x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));

  HWND h = MakeWindow(L"class holder");
  EXPECT_FALSE(UnregisterClass(kClass, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(h);
}

TEST(Windows, HandlesAreDistinctAndDieWithTheirWindow) {
  std::vector<UINT> seen;
  t_seen = &seen;
  HWND parent = MakeWindow(L"parent");
  HWND child = MakeWindow(L"child", WS_CHILD | WS_VISIBLE, parent, 7);
  ASSERT_NE(parent, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_NE(parent, child);
  EXPECT_GT(HandleToLong(parent), 0);
  EXPECT_EQ(LongToHwnd(HandleToLong(child)), child);
  EXPECT_TRUE(IsWindow(parent));

  seen.clear();
  EXPECT_TRUE(DestroyWindow(parent));
  // The parent hears of its end first and is freed last.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_DESTROY, WM_DESTROY, WM_NCDESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(DestroyWindow(parent));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  t_seen = nullptr;
}

TEST(Windows, CloseDestroysThroughDefaultProcedure) {
  HWND h = MakeWindow(L"to close");
  SendMessage(h, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(h));
}

TEST(Windows, TextIsReadWrittenAndLimited) {
  HWND h = MakeWindow(L"first");
  EXPECT_EQ(TextOf(h), L"first");
  EXPECT_TRUE(SetWindowText(h, L"第二 – second"));
  EXPECT_EQ(TextOf(h), L"第二 – second");
  EXPECT_EQ(GetWindowTextLength(h), 11);
  wchar_t small[4];
  EXPECT_EQ(GetWindowText(h, small, 4), 3);
  EXPECT_STREQ(small, L"第二 ");

  std::wstring big(100000, L'x');
  EXPECT_TRUE(SetWindowText(h, big.c_str()));
  EXPECT_EQ(GetWindowTextLength(h), 100000);
  std::wstring huge(2u << 20, L'x');
  EXPECT_FALSE(SetWindowText(h, huge.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetWindowTextLength(h), 100000);
  DestroyWindow(h);
}

// ---- queues and messages --------------------------------------------------------------

TEST(Messages, SameThreadSendIsADirectCall) {
  HWND h = MakeWindow(L"direct");
  EXPECT_EQ(SendMessage(h, WM_ECHO, 40, 2), 42);
  EXPECT_EQ(static_cast<DWORD>(SendMessage(h, WM_WHO, 0, 0)), GetCurrentThreadId());
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));  // nothing was queued
  DestroyWindow(h);
}

TEST(Messages, PostedMessagesKeepOrderAndFilters) {
  HWND a = MakeWindow(L"a");
  HWND b = MakeWindow(L"b");
  ASSERT_TRUE(PostMessage(a, WM_USER + 10, 1, 0));
  ASSERT_TRUE(PostMessage(b, WM_USER + 11, 2, 0));
  ASSERT_TRUE(PostMessage(nullptr, WM_USER + 12, 3, 0));  // a thread message
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 11));
  ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));  // thread messages only
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER + 20, WM_USER + 30, PM_REMOVE));
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.hwnd, a);
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.hwnd, b);
  PostQuitMessage(5);
  EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), FALSE);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 5u);
  // Data behind a pointer cannot be posted.
  COPYDATASTRUCT cds{1, 0, nullptr};
  EXPECT_FALSE(PostMessage(a, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST(Messages, CrossThreadSendRunsOnTheOwnerAndCarriesData) {
  WindowThread other(L"other thread");
  EXPECT_EQ(static_cast<DWORD>(SendMessage(other.hwnd(), WM_WHO, 0, 0)), other.tid());
  EXPECT_EQ(SendMessage(other.hwnd(), WM_ECHO, 5, 6), 11);

  std::vector<BYTE> bytes(1 << 20);
  DWORD expected = 77;
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<BYTE>(i * 7);
    expected = expected * 31 + bytes[i];
  }
  COPYDATASTRUCT cds{77, static_cast<DWORD>(bytes.size()), bytes.data()};
  EXPECT_EQ(SendMessage(other.hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)),
            static_cast<LRESULT>(bytes.size()));
  EXPECT_EQ(g_copyChecksum.load(), expected);

  EXPECT_TRUE(SetWindowText(other.hwnd(), L"renamed"));
  EXPECT_EQ(TextOf(other.hwnd()), L"renamed");
}

TEST(Messages, RecordSendsInThisProcessPassTheSendersPointer) {
  WindowThread other(L"record thread");
  RegisterRecordCodec("unit", {[](const void*) { return std::string(); },
                               [](const std::string&) -> std::shared_ptr<void> { return nullptr; }});
  const int record = 7;
  BOOL sent = FALSE;
  // WM_ECHO answers wParam + lParam: lParam is the sender's own pointer.
  EXPECT_EQ(SendRecordMessage(other.hwnd(), WM_ECHO, 1, "unit", &record, &sent),
            reinterpret_cast<LRESULT>(&record) + 1);
  EXPECT_TRUE(sent);
  EXPECT_EQ(SendRecordMessage(other.hwnd(), WM_ECHO, 1, "no codec", &record, &sent), 0);
  EXPECT_FALSE(sent);
}

TEST(Messages, TwoThreadsSendingToEachOtherDoNotDeadlock) {
  WindowThread other(L"peer thread");
  HWND mine = MakeWindow(L"mine");
  // The other thread sends back to us while we wait for it: we serve that send.
  EXPECT_EQ(SendMessage(other.hwnd(), WM_RELAY, reinterpret_cast<WPARAM>(mine), 10), 1 + 10 + 1);
  DestroyWindow(mine);
}

TEST(Messages, SendTimeoutToABusyThreadReturnsOnTime) {
  WindowThread other(L"busy thread");
  PostMessage(other.hwnd(), WM_BLOCK, 1500, 0);
  Sleep(50);
  ULONGLONG start = GetTickCount64();
  DWORD_PTR result = 99;
  g_counted = 0;
  EXPECT_FALSE(SendMessageTimeout(other.hwnd(), WM_COUNT, 1, 1, SMTO_NORMAL, 200, &result));
  ULONGLONG took = GetTickCount64() - start;
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_EQ(result, 0u);
  EXPECT_GE(took, 190u);
  EXPECT_LT(took, 1000u);
  // Once it is free again it answers; the send it was too busy for was withdrawn and
  // never runs (the answer below is served after it would have been).
  EXPECT_TRUE(SendMessageTimeout(other.hwnd(), WM_ECHO, 1, 1, SMTO_NORMAL, 5000, &result));
  EXPECT_EQ(result, 2u);
  EXPECT_EQ(g_counted.load(), 0);
}

TEST(Messages, ThreadMessagesAndTheEndOfAThread) {
  std::atomic<DWORD> tid{0};
  std::atomic<UINT> got{0};
  std::thread t([&] {
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    tid = GetCurrentThreadId();
    if (GetMessage(&m, nullptr, 0, 0) && m.hwnd == nullptr) got = m.message;
  });
  while (!tid) Sleep(1);
  EXPECT_TRUE(PostThreadMessage(tid, WM_USER + 50, 0, 0));
  t.join();
  EXPECT_EQ(got.load(), static_cast<UINT>(WM_USER + 50));

  // The windows of a thread that ended are gone, and sends to them fail at once.
  HWND left = nullptr;
  std::thread([&] { left = MakeWindow(L"short lived"); }).join();
  EXPECT_FALSE(IsWindow(left));
  DWORD_PTR r;
  EXPECT_FALSE(SendMessageTimeout(left, WM_ECHO, 0, 0, SMTO_NORMAL, 5000, &r));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(Messages, TimersArriveAsMessagesAndCallbacks) {
  std::vector<UINT> seen;
  t_seen = &seen;
  HWND h = MakeWindow(L"timer");
  ASSERT_EQ(SetTimer(h, 9, 20, nullptr), 9u);
  static std::atomic<int> callbacks{0};
  UINT_PTR threadTimer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { ++callbacks; });
  ASSERT_NE(threadTimer, 0u);
  ULONGLONG start = GetTickCount64();
  MSG m;
  while ((callbacks < 2 || seen.size() < 2) && GetTickCount64() - start < 3000 && GetMessage(&m, nullptr, 0, 0)) {
    if (m.message == WM_TIMER && m.hwnd == h) {
      EXPECT_EQ(m.wParam, 9u);
    }
    DispatchMessage(&m);
  }
  EXPECT_GE(callbacks.load(), 2);
  EXPECT_GE(seen.size(), 2u);
  EXPECT_TRUE(KillTimer(h, 9));
  EXPECT_TRUE(KillTimer(nullptr, threadTimer));
  EXPECT_FALSE(KillTimer(h, 9));
  seen.clear();
  Sleep(60);
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  EXPECT_TRUE(seen.empty());
  t_seen = nullptr;
  DestroyWindow(h);
}

TEST(Messages, MsgWaitWakesForHandlesMessagesAndServesSends) {
  HWND mine = MakeWindow(L"waiter");
  int efd = eventfd(0, EFD_CLOEXEC);
  HANDLE handles[1] = {VlHandleFromFd(efd)};
  EXPECT_EQ(MsgWaitForMultipleObjects(1, handles, FALSE, 30, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));

  // A send from another thread is served while we wait, and the wait goes on.
  std::atomic<LRESULT> answer{0};
  std::thread sender([&] {
    answer = SendMessage(mine, WM_ECHO, 20, 22);
    uint64_t one = 1;
    ASSERT_EQ(write(efd, &one, sizeof one), 8);
  });
  EXPECT_EQ(MsgWaitForMultipleObjects(1, handles, FALSE, 5000, QS_ALLINPUT), static_cast<DWORD>(WAIT_OBJECT_0));
  sender.join();
  EXPECT_EQ(answer.load(), 42);
  uint64_t drained;
  ASSERT_EQ(read(efd, &drained, sizeof drained), 8);

  PostMessage(mine, WM_USER, 0, 0);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, handles, FALSE, 5000, QS_ALLINPUT), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  HANDLE bad[1] = {nullptr};
  EXPECT_EQ(MsgWaitForMultipleObjects(1, bad, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
  close(efd);
  DestroyWindow(mine);
}

TEST(Messages, WakeCallbackLetsAForeignLoopPump) {
  // A stand-in for a toolkit loop: it sleeps on its own condition and pumps when woken.
  std::mutex mu;
  std::condition_variable cv;
  int wakes = 0;
  std::atomic<HWND> hwnd{nullptr};
  std::atomic<bool> stop{false};
  std::atomic<int> handled{0};
  std::thread gui([&] {
    struct Ctx {
      std::mutex* mu;
      std::condition_variable* cv;
      int* wakes;
    } ctx{&mu, &cv, &wakes};
    VlSetThreadWakeCallback(
        [](void* p) {
          auto* c = static_cast<Ctx*>(p);
          std::lock_guard<std::mutex> lock(*c->mu);
          ++*c->wakes;
          c->cv->notify_all();
        },
        &ctx);
    hwnd = MakeWindow(L"toolkit window");
    int seenWakes = 0;
    while (!stop) {
      {
        std::unique_lock<std::mutex> lock(mu);
        cv.wait_for(lock, std::chrono::milliseconds(500), [&] { return wakes != seenWakes || stop; });
        seenWakes = wakes;
      }
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_USER + 60) ++handled;
        DispatchMessage(&m);
      }
    }
    VlSetThreadWakeCallback(nullptr, nullptr);
  });
  while (!hwnd) Sleep(1);
  PostMessage(hwnd, WM_USER + 60, 0, 0);
  EXPECT_EQ(SendMessage(hwnd, WM_ECHO, 2, 3), 5);  // served by the pump the callback caused
  ULONGLONG start = GetTickCount64();
  while (handled == 0 && GetTickCount64() - start < 3000) Sleep(5);
  EXPECT_EQ(handled.load(), 1);
  stop = true;
  {
    std::lock_guard<std::mutex> lock(mu);
    cv.notify_all();
  }
  gui.join();
  EXPECT_GE(wakes, 1);
}

// ---- the window tree -------------------------------------------------------------------------

TEST(Tree, FindAndEnumerateInStackingOrder) {
  HWND first = MakeWindow(L"Tree First");
  HWND second = MakeWindow(L"Tree Second");
  HWND child1 = MakeWindow(L"c1", WS_CHILD, first, 1);
  HWND grandchild = MakeWindow(L"g", WS_CHILD, child1, 3);
  HWND child2 = MakeWindow(L"c2", WS_CHILD, first, 2);

  EXPECT_EQ(FindWindow(kClass, L"tree second"), second);  // class and title ignore case
  EXPECT_EQ(FindWindow(nullptr, L"Tree First"), first);
  EXPECT_EQ(FindWindow(kClass, L"Tree"), nullptr);  // whole titles only
  EXPECT_EQ(FindWindowEx(first, nullptr, kClass, nullptr), child1);
  EXPECT_EQ(FindWindowEx(first, child1, kClass, nullptr), child2);

  // Newer top-level windows are on top; children keep their creation order.
  g_enumerated.clear();
  EnumWindows(CollectWindows, static_cast<LPARAM>(getpid()));
  ASSERT_GE(g_enumerated.size(), 2u);
  auto pos = [](HWND h) { return std::find(g_enumerated.begin(), g_enumerated.end(), h) - g_enumerated.begin(); };
  EXPECT_LT(pos(second), pos(first));
  SetWindowPos(second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(first, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  HWND third = MakeWindow(L"Tree Third");
  g_enumerated.clear();
  EnumWindows(CollectWindows, static_cast<LPARAM>(getpid()));
  EXPECT_EQ(g_enumerated.front(), first);  // top-most stays above the newer window
  EXPECT_LT(pos(third), pos(second));
  EXPECT_EQ(g_enumerated.back(), second);

  g_enumerated.clear();
  EnumChildWindows(first, CollectWindows, 0);
  EXPECT_EQ(g_enumerated, (std::vector<HWND>{child1, grandchild, child2}));  // depth first
  EXPECT_EQ(GetWindow(first, GW_CHILD), child1);
  EXPECT_EQ(GetWindow(child1, GW_HWNDNEXT), child2);
  EXPECT_EQ(GetWindow(child2, GW_HWNDPREV), child1);
  EXPECT_EQ(GetWindow(child2, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetDlgItem(first, 2), child2);
  EXPECT_EQ(GetDlgCtrlID(grandchild), 3);
  EXPECT_TRUE(IsChild(first, grandchild));
  EXPECT_FALSE(IsChild(second, grandchild));
  DestroyWindow(first);
  DestroyWindow(second);
  DestroyWindow(third);
}

TEST(Tree, ParentOwnerAndAncestors) {
  HWND main = MakeWindow(L"main");
  HWND child = MakeWindow(L"child", WS_CHILD, main, 1);
  HWND popup = MakeWindow(L"popup", WS_POPUP, child);  // owned by the root of what it was given
  HWND owned = MakeWindow(L"owned", WS_OVERLAPPED, main);
  EXPECT_EQ(GetParent(child), main);
  EXPECT_EQ(GetParent(popup), main);  // the owner of an owned pop-up
  EXPECT_EQ(GetParent(owned), nullptr);
  EXPECT_EQ(GetParent(main), nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), main);
  EXPECT_EQ(GetAncestor(child, GA_PARENT), main);
  EXPECT_EQ(GetAncestor(main, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetAncestor(child, GA_ROOT), main);
  EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), main);
  wchar_t cls[64];
  EXPECT_EQ(GetClassName(child, cls, 64), static_cast<int>(wcslen(kClass)));
  EXPECT_STREQ(cls, kClass);
  // Owned windows go with their owner.
  DestroyWindow(main);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_FALSE(IsWindow(owned));
}

TEST(Tree, GeometryVisibilityAndPlacement) {
  std::vector<UINT> seen;
  t_seen = &seen;
  HWND top = MakeWindow(L"geo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, RECT{100, 50, 500, 350});
  HWND child = MakeWindow(L"inner", WS_CHILD | WS_VISIBLE, top, 5, RECT{10, 20, 60, 40});
  RECT r;
  ASSERT_TRUE(GetWindowRect(child, &r));
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, 70);
  EXPECT_EQ(r.right, 160);
  ASSERT_TRUE(GetClientRect(child, &r));
  EXPECT_EQ(r.right, 50);
  EXPECT_EQ(r.bottom, 20);
  POINT p{1, 2};
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 111);
  EXPECT_EQ(p.y, 72);
  ScreenToClient(child, &p);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(WindowFromPoint(POINT{115, 75}), child);
  EXPECT_EQ(WindowFromPoint(POINT{105, 55}), top);

  seen.clear();
  EXPECT_TRUE(MoveWindow(top, 0, 0, 300, 200, TRUE));
  EXPECT_EQ(seen, (std::vector<UINT>{WM_MOVE, WM_SIZE}));
  ShowWindow(top, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(top));
  WINDOWPLACEMENT wp{};
  ASSERT_TRUE(GetWindowPlacement(top, &wp));
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_EQ(wp.rcNormalPosition.right, 300);
  ShowWindow(top, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(top));
  GetWindowRect(top, &r);
  EXPECT_EQ(r.right, 300);

  EXPECT_TRUE(IsWindowVisible(child));
  seen.clear();
  EXPECT_TRUE(ShowWindow(top, SW_HIDE));  // was visible
  EXPECT_EQ(seen.front(), static_cast<UINT>(WM_SHOWWINDOW));
  EXPECT_FALSE(IsWindowVisible(child));  // a hidden parent hides its children
  EXPECT_EQ(WindowFromPoint(POINT{15, 25}), nullptr);

  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(EnableWindow(child, TRUE));  // it was disabled
  t_seen = nullptr;
  DestroyWindow(top);
}

TEST(Tree, LongsPropsAndForeground) {
  HWND h = MakeWindow(L"longs", WS_OVERLAPPED | WS_VISIBLE);
  EXPECT_EQ(SetWindowLongPtr(h, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 1234);
  EXPECT_EQ(SetWindowLongPtr(h, sizeof(LONG_PTR), 55), 0);  // class extra bytes
  EXPECT_EQ(GetWindowLongPtr(h, sizeof(LONG_PTR)), 55);
  EXPECT_EQ(GetWindowLongPtr(h, 2 * sizeof(LONG_PTR)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_VISIBLE);

  EXPECT_TRUE(SetProp(h, L"Owner", reinterpret_cast<HANDLE>(77)));
  EXPECT_EQ(GetProp(h, L"owner"), reinterpret_cast<HANDLE>(77));
  EXPECT_EQ(RemoveProp(h, L"Owner"), reinterpret_cast<HANDLE>(77));
  EXPECT_EQ(GetProp(h, L"Owner"), nullptr);

  EXPECT_TRUE(SetForegroundWindow(h));
  EXPECT_EQ(GetForegroundWindow(), h);
  EXPECT_EQ(GetActiveWindow(), h);
  DestroyWindow(h);
  EXPECT_NE(GetForegroundWindow(), h);
}

TEST(Messages, RegisteredMessagesShareOneNumberPerName) {
  UINT a = RegisterWindowMessage(L"VlUnit_Message");
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage(L"vlunit_message"), a);
  EXPECT_NE(RegisterWindowMessage(L"VlUnit_Other"), a);
  EXPECT_EQ(RegisterWindowMessage(L""), 0u);
}

// ---- foreign windows ----------------------------------------------------------------------

namespace {
std::atomic<int> g_foreignShows{0};
std::atomic<int> g_foreignSizes{0};
LRESULT ForeignProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SHOWWINDOW) ++g_foreignShows;
  if (msg == WM_SIZE && wParam == SIZE_MAXIMIZED) ++g_foreignSizes;
  return DefWindowProc(h, msg, wParam, lParam);
}
}  // namespace

TEST(Foreign, PublishedWindowsAreFoundAndReceiveCalls) {
  std::atomic<HWND> hwnd{nullptr};
  std::atomic<bool> stop{false};
  std::thread publisher([&] {
    VlForeignWindow info{L"Chrome_WidgetWin_1", L"A page - Browser", RECT{0, 0, 800, 600}, 4242, TRUE, nullptr, 0, 0};
    hwnd = VlRegisterForeignWindow(&info, ForeignProc);
    MSG m;
    while (!stop) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    VlRemoveForeignWindow(hwnd);
  });
  while (!hwnd) Sleep(1);
  EXPECT_EQ(FindWindow(L"Chrome_WidgetWin_1", L"A page - Browser"), hwnd.load());
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  EXPECT_EQ(pid, 4242u);

  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));  // it was visible; the publisher hears of it
  ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  EXPECT_EQ(g_foreignShows.load(), 2);
  EXPECT_EQ(g_foreignSizes.load(), 1);

  VlForeignWindow moved{L"Chrome_WidgetWin_1", L"Other page", RECT{5, 5, 105, 105}, 4242, TRUE, nullptr, 0, 0};
  EXPECT_TRUE(VlUpdateForeignWindow(hwnd, &moved));
  EXPECT_EQ(TextOf(hwnd), L"Other page");
  RECT r;
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.right, 105);
  stop = true;
  publisher.join();
  EXPECT_FALSE(IsWindow(hwnd));
}
