// vl-bridge-probe: opens a page in Chromium with the system's extension, waits for the
// extension to reach the bridge, and reports the tab and the elements named by layers
// texts. A diagnostic for the Chrome road: it shows that the bridge, the extension and
// the page answer, without a project or a run.
//
//   vl-bridge-probe [--headless] [--seconds N] URL [LAYERS ...]
//   vl-bridge-probe --make-secret
//
// Exit code 0 when the extension answered and every element was found, 1 otherwise.
// --make-secret makes the installation's bridge secret beside the program when there is
// none (the install runs it) and ends: 0 when the secret is there.
#include <sys/types.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/web/calvor/bridgesecret.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "client/web/webcommon/chrome/chromestarter.h"
#include "client/web/webcommon/chrome/icalvorcom.h"
#include "platform/base/module.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: vl-bridge-probe [--headless] [--seconds N] URL [LAYERS ...]\n"
               "       vl-bridge-probe --make-secret\n");
}

// Waits until the extension is connected, asking every 200 ms.
bool WaitForExtension(CCalvorManager* loader, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < timeout_ms) {
    if (CChromeCommon::WaitConnected(loader)) return true;
    Sleep(200);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  DWORD seconds = 30;
  std::vector<std::string> rest;
  if (argc == 2 && std::string(argv[1]) == "--make-secret") {
    std::string secret;
    return LoadOrCreateBridgeSecret(BridgeSecretFile(), &secret) ? 0 : 1;
  }
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg.rfind("--", 0) == 0) {
      Usage();
      return 2;
    } else {
      rest.push_back(arg);
    }
  }
  if (rest.empty()) {
    Usage();
    return 2;
  }
  const std::string url = rest.front();

  CCalvorManager* loader = CCalvorManager::GetInstance();
  ICalvorCom* bridge = loader->GetBridgeObject();
  if (!bridge || FAILED(bridge->StartServer(30755))) {
    std::printf("bridge: could not start (see the log folder beside Calvor.so)\n");
    return 1;
  }
  std::printf("bridge: listening on 127.0.0.1:30755\n");

  ChromeStartOptions options;
  options.headless = headless;
  options.die_with_starter = true;
  pid_t pid = 0;
  const std::string folder = ThisModuleFolder();
  if (!OpenChrome(L"/usr/bin/chromium", Utf8ToWide(url), Utf8ToWide(folder), options, &pid)) {
    std::printf("chromium: could not start /usr/bin/chromium\n");
    return 1;
  }
  std::printf("chromium: started (pid %d)%s on %s\n", static_cast<int>(pid), headless ? " headless" : "", url.c_str());

  int failures = 0;
  if (!WaitForExtension(loader, seconds * 1000)) {
    std::printf("extension: did not connect within %u s\n", static_cast<unsigned>(seconds));
    failures++;
  } else {
    std::printf("extension: connected\n");
    CChromeCommon::WaitDocReady(loader, seconds * 1000);
    std::wstring title, tab_url, status;
    if (CChromeCommon::GetCurrentTabInfo(loader, &title, &tab_url, &status))
      std::printf("tab: \"%s\" %s (%s)\n", WideToUtf8(title).c_str(), WideToUtf8(tab_url).c_str(),
                  WideToUtf8(status).c_str());
    for (size_t i = 1; i < rest.size(); ++i) {
      std::wstring layers = Utf8ToWide(rest[i]);
      BOOL exists = FALSE;
      RECT rect{};
      if (CChromeCommon::IsElementExists(loader, layers, &exists) && exists &&
          CChromeCommon::GetElementRect(loader, layers, &rect)) {
        std::printf("element %s: found at (%d, %d), %d x %d\n", rest[i].c_str(), rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top);
      } else {
        std::printf("element %s: not found\n", rest[i].c_str());
        failures++;
      }
    }
  }
  if (pid > 0) kill(-pid, SIGTERM);
  bridge->StopServer();
  return failures == 0 ? 0 : 1;
}
