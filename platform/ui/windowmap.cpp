#include "platform/ui/windowmap.h"

#include <map>
#include <mutex>

namespace {
std::mutex g_windowMapLock;
std::map<HWND, wxWindow*> g_windows;
std::map<wxWindow*, HWND> g_handles;
}  // namespace

wxWindow* UiWindowFromHandle(HWND handle) {
  std::lock_guard<std::mutex> guard(g_windowMapLock);
  auto it = g_windows.find(handle);
  return it == g_windows.end() ? nullptr : it->second;
}

HWND UiHandleOfWindow(wxWindow* window) {
  std::lock_guard<std::mutex> guard(g_windowMapLock);
  auto it = g_handles.find(window);
  return it == g_handles.end() ? nullptr : it->second;
}

void UiRegisterWindowHandle(HWND handle, wxWindow* window) {
  std::lock_guard<std::mutex> guard(g_windowMapLock);
  g_windows[handle] = window;
  g_handles[window] = handle;
}

void UiForgetWindowHandle(HWND handle) {
  std::lock_guard<std::mutex> guard(g_windowMapLock);
  auto it = g_windows.find(handle);
  if (it == g_windows.end()) return;
  g_handles.erase(it->second);
  g_windows.erase(it);
}
