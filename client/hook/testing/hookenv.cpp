#include "client/hook/testing/hookenv.h"

#include <chrono>

#include "client/hook/hookmanager.h"
#include "platform/base/systime.h"
#include "platform/input/input.h"
#include "platform/user/winuser.h"

CRecordingWindow::CRecordingWindow(const wchar_t* className, const wchar_t* title) {
  m_thread = std::thread(&CRecordingWindow::Run, this, std::wstring(className), std::wstring(title));
  for (int i = 0; i < 500 && !m_hwnd; ++i) Sleep(10);
}

CRecordingWindow::~CRecordingWindow() { Destroy(); }

void CRecordingWindow::Destroy() {
  if (HWND h = m_hwnd.load()) PostMessage(h, WM_CLOSE, 0, 0);
  if (m_thread.joinable()) m_thread.join();
  m_hwnd = nullptr;
}

LRESULT CRecordingWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    SetWindowLongPtr(hwnd, GWLP_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams));
    return 0;
  }
  auto* self = reinterpret_cast<CRecordingWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (message == WM_CLOSE) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  if (self && message >= WM_USER) {
    std::lock_guard<std::mutex> guard(self->m_lock);
    self->m_received.push_back(ReceivedMessage{message, wParam, lParam, std::chrono::steady_clock::now()});
    self->m_changed.notify_all();
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void CRecordingWindow::Run(std::wstring className, std::wstring title) {
  WNDCLASS wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = className.c_str();
  RegisterClass(&wc);
  HWND h = CreateWindow(className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                        nullptr, this);
  if (!h) return;
  m_hwnd = h;
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

std::vector<ReceivedMessage> CRecordingWindow::WaitFor(UINT message, size_t count, int timeoutMs) {
  std::unique_lock<std::mutex> guard(m_lock);
  std::vector<ReceivedMessage> found;
  m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
    found.clear();
    for (const ReceivedMessage& m : m_received)
      if (m.message == message) found.push_back(m);
    return found.size() >= count;
  });
  return found;
}

std::vector<ReceivedMessage> CRecordingWindow::All() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_received;
}

void CRecordingWindow::Clear() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_received.clear();
}

CHookTestEnvironment::CHookTestEnvironment() {
  CHookManager::SetHostFolder(VL_STAGE_DIR);
  // The host ends itself when the IDE's main window is gone.
  m_ide = std::make_unique<CRecordingWindow>(L"XTPMainFrame", L"Vantrel");
}

CHookTestEnvironment::~CHookTestEnvironment() {
  CloseBrannick64();
  m_ide.reset();
}

void InjectLeftClick(ULONG_PTR extra) {
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, extra);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, extra);
}

HWND FindHookHost() { return FindWindow(BRANNICK64_CLASS, BRANNICK64_TITLE); }

BOOL WaitForNoHookHost(int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    if (!FindHookHost()) return TRUE;
    Sleep(20);
  }
  return !FindHookHost();
}
