#include "platform/mshtml/lib/thread_calls.h"

#include <memory>

#include "platform/user/winuser.h"

namespace vl_mshtml {

namespace {

constexpr UINT kCallMessage = WM_USER + 0x52;
const wchar_t kClass[] = L"VlThreadCalls";

LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kCallMessage) return DefWindowProc(hwnd, message, wParam, lParam);
  std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(lParam));
  (*call)();
  return 0;
}

}  // namespace

HWND ThreadCallWindow() {
  static const bool registered = [] {
    WNDCLASS wc = {};
    wc.lpfnWndProc = CallProc;
    wc.lpszClassName = kClass;
    return RegisterClass(&wc) != 0;
  }();
  thread_local HWND window = nullptr;
  if (registered && (!window || !IsWindow(window))) {
    window = CreateWindowEx(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  }
  return window;
}

bool PostThreadCall(HWND window, std::function<void()> call) {
  auto* posted = new std::function<void()>(std::move(call));
  if (window && PostMessage(window, kCallMessage, 0, reinterpret_cast<LPARAM>(posted))) return true;
  delete posted;
  return false;
}

}  // namespace vl_mshtml
