#include "client/web/webcommon/selenium/hookwindow.h"

#include <chrono>
#include <mutex>

#include "client/common/log/log.h"
#include "client/hook/hookmanager.h"
#include "platform/user/winuser.h"

namespace {

const wchar_t kClassName[] = L"HookClass";
const wchar_t kTitle[] = L"HookWindow";

std::mutex g_instance_lock;
CHookWindow* g_instance = nullptr;

LRESULT HookWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
      SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      return 0;
    }
    case WM_PAINT: return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_CLOSE:
      // Only a close request through the queue stops the window (the loop takes it).
      VL_LOG_INFO(L"WndProc WM_CLOSE");
      return 0;
    case WM_USER_CTRL_LBUTTONDOWN:
      if (wParam == CLICK_MARKER_PACKAGE) {
        auto* self = reinterpret_cast<CHookWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
        if (self) self->LClickOccur();
      }
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

CHookWindow* CHookWindow::GetInstance() {
  std::lock_guard<std::mutex> guard(g_instance_lock);
  if (!g_instance) g_instance = new CHookWindow;
  return g_instance;
}

void CHookWindow::FreeInstance() {
  CHookWindow* instance;
  {
    std::lock_guard<std::mutex> guard(g_instance_lock);
    instance = g_instance;
    g_instance = nullptr;
  }
  delete instance;
}

CHookWindow::~CHookWindow() { DestroyHookWin(); }

BOOL CHookWindow::CreateHookWin() {
  VL_LOG_ENTER();
  if (m_thread.joinable()) DestroyHookWin();  // one window thread at a time
  m_stopRequested = false;
  try {
    m_thread = std::thread(ThreadProc, this);
  } catch (...) {
    VL_LOG_ERROR(L"failed to crate thread.");
    return FALSE;
  }
  return TRUE;
}

void CHookWindow::DestroyHookWin() {
  if (!m_thread.joinable()) return;
  // The thread takes the close request from its queue, or sees the request flag at the
  // next step of its start when its window is not there yet; it is joined either way,
  // within the hook start's own bound.
  m_stopRequested = true;
  if (HWND hwnd = m_hwnd.load()) PostMessage(hwnd, WM_CLOSE, 0, 0);
  m_thread.join();
  m_hwnd = nullptr;
}

void CHookWindow::LClickOccur() {
  VL_LOG_TRACE(L"CHookWindow::LClickOccur");
  {
    std::lock_guard<std::mutex> hold(m_clickLock);
    ++m_clickCount;
  }
  m_clicked.notify_all();
}

bool CHookWindow::WaitForClick(DWORD timeoutMs) {
  std::unique_lock<std::mutex> hold(m_clickLock);
  return m_clicked.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return m_clickCount != 0; });
}

HWND CHookWindow::GetHwnd() {
  VL_LOG_TRACE(L"CHookWindow::GetHwnd");
  return m_hwnd;
}

void CHookWindow::ThreadProc(CHookWindow* self) {
  VL_LOG_ENTER();
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = HookWndProc;
  wc.lpszClassName = kClassName;
  // The class stays registered for the process's life; a later start finds it there.
  if (!RegisterClass(&wc) && GetLastError() != DWORD(ERROR_CLASS_ALREADY_EXISTS)) {
    VL_LOG_ERROR("registerclass failed. Because: " + std::to_string(GetLastError()));
    return;
  }
  if (self->m_stopRequested) return;
  HWND hwnd = CreateWindow(kClassName, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr,
                           nullptr, nullptr, self);
  if (!hwnd) {
    VL_LOG_ERROR("CreateWindow Failed. Because: " + std::to_string(GetLastError()));
    return;
  }
  self->m_hwnd = hwnd;
  ShowWindow(hwnd, SW_HIDE);

  CHookManager* hooks = CHookManager::GetInstance();
  bool started = false;
  if (!self->m_stopRequested) {
    hooks->StartHook(HOOK_MODE_RUN);
    hooks->SetCallBackWnd(hwnd);
    hooks->AddListenMsg(WM_LBUTTONDOWN);
    started = true;
  }
  MSG msg{};
  while (!self->m_stopRequested && GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_CLOSE) break;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (started) hooks->StopHook();
  self->m_hwnd = nullptr;
  DestroyWindow(hwnd);
}
