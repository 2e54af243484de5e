#include "client/web/tindral/envmanager.h"

#include <unistd.h>

#include "client/common/log/log.h"
#include "client/web/tindral/tindralmessages.h"
#include "client/web/webcommon/chrome/chromestarter.h"
#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "platform/base/wide.h"
#include "platform/user/winuser.h"

CEnvManager::~CEnvManager() { Join(); }

void CEnvManager::Join() {
  if (m_worker.joinable()) m_worker.join();
}

BOOL CEnvManager::Start(const EnvRequest& request, HWND ready_window) {
  Join();
  try {
    m_worker = std::thread([request, ready_window] {
      BOOL ready = Prepare(request);
      PostMessage(ready_window, WM_ENV_READY, ready ? 0 : 1, 0);
    });
  } catch (...) {
    VL_LOG_ERROR("create thread failed.");
    return FALSE;
  }
  return TRUE;
}

BOOL CEnvManager::Prepare(const EnvRequest& request) {
  VL_LOG_ENTER();
  if (request.record_on_any) return TRUE;
  if (request.browser != BrowserType::Chrome && request.browser != BrowserType::InternetExplorer) return TRUE;
  if (request.browser_path.empty() || access(WideToUtf8(request.browser_path).c_str(), X_OK) != 0) {
    VL_LOG_ERROR(L"can not find browser file : " + request.browser_path);
    return FALSE;
  }
  if (request.browser == BrowserType::Chrome) {
    ChromeStartOptions options;
    const RECT& area = request.browser_area;
    if (area.right > area.left && area.bottom > area.top) {
      // Where no window manager maximises the window, it takes the area it is given.
      options.extra_switches = {
          "--window-position=" + std::to_string(area.left) + "," + std::to_string(area.top),
          "--window-size=" + std::to_string(area.right - area.left) + "," + std::to_string(area.bottom - area.top)};
    }
    if (!OpenChrome(request.browser_path, request.url, request.extension_parent, options, nullptr)) {
      VL_LOG_ERROR("open chrome browser failed.");
      return FALSE;
    }
    return TRUE;
  }
  CIEBrowserCommon browsers;
  CComPtr<IWebBrowser2> browser;
  if (!browsers.Open(request.browser_path, request.url, request.extension_parent, &browser) || !browser) {
    VL_LOG_ERROR("open ie browser failed.");
    return FALSE;
  }
  // A page slow to load is recorded all the same.
  browsers.WaitReadyState(browser, 10000);
  return TRUE;
}
