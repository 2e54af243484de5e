#include "client/ide/vantrel/automation/comvantrelapp.h"

#include <atomic>

#include "client/common/excepthandler/version.h"
#include "platform/base/wide.h"
#include "platform/com/bstr.h"
#include "platform/user/winuser.h"

namespace {
std::atomic<CComVantrelApp::MainWindowGetter> g_mainWindow{nullptr};

HWND MainWindow() {
  CComVantrelApp::MainWindowGetter getter = g_mainWindow.load();
  return getter ? getter() : nullptr;
}
}  // namespace

void CComVantrelApp::SetMainWindowGetter(MainWindowGetter getter) { g_mainWindow.store(getter); }

STDMETHODIMP CComVantrelApp::Show(LONG cmdShow) {
  if (HWND main = MainWindow()) ShowWindow(main, static_cast<int>(cmdShow));
  return S_OK;
}

STDMETHODIMP CComVantrelApp::Quit() {
  if (HWND main = MainWindow()) PostMessage(main, WM_CLOSE, 0, 0);
  PostQuitMessage(0);
  return S_OK;
}

STDMETHODIMP CComVantrelApp::Ping(LONG* first, LONG* second) {
  if (!first || !second) return E_POINTER;
  *first = 50;
  *second = 100;
  return S_OK;
}

HRESULT CComVantrelApp::GetInstallFolder(BSTR* folder) {
  if (!folder) return E_POINTER;
  std::string path = GetModulePath();
  const size_t cut = path.find_last_of('/');
  if (cut != std::string::npos) path.erase(cut);
  *folder = SysAllocString(Utf8ToWide(path).c_str());
  return *folder ? S_OK : E_OUTOFMEMORY;
}
