#include "client/web/calvor/testkit/headedchrome.h"

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "platform/input/input.h"
#include "platform/user/winuser.h"

namespace calvor_testkit {

namespace {

bool PumpUntil(const std::function<bool()>& done, int limitMs, const Pump& pump) {
  for (int waited = 0; waited < limitMs; waited += 50) {
    if (done()) return true;
    pump(50);
  }
  return done();
}

}  // namespace

void MovePointerTo(int x, int y) {
  mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, DWORD(x * 65535 / 1279), DWORD(y * 65535 / 1023), 0, 0);
}

void PressAt(int x, int y, const Pump& pump) {
  MovePointerTo(x, y);
  pump(50);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  pump(30);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

bool WaitForTabTitle(IBridgeChannel* bridge, const std::wstring& title, const Pump& pump) {
  return PumpUntil(
      [&] {
        std::wstring now, url, status;
        return CChromeCommon::GetCurrentTabInfo(bridge, &now, &url, &status) && now == title && status == L"complete";
      },
      30000, pump);
}

bool MeasureViewportOrigin(IBridgeChannel* bridge, POINT* origin, const Pump& pump) {
  HWND top = nullptr;
  if (!PumpUntil([&] { return (top = FindWindow(L"Chrome_WidgetWin_1", nullptr)) != nullptr; }, 10000, pump))
    return false;
  RECT window{};
  GetWindowRect(top, &window);
  ChromeViewportInfo info;
  int step = 0;
  const bool measured = PumpUntil(
      [&] {
        ++step;
        MovePointerTo(window.left + 300 + step % 40, window.top + 400 + step % 40);
        pump(100);
        return CChromeCommon::GetViewportInfo(bridge, &info) && info.fromPointer;
      },
      15000, pump);
  *origin = POINT{LONG(info.viewportX), LONG(info.viewportY)};
  return measured;
}

void KillChromiumOfProfile(const std::string& profile) {
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream cmdline(entry.path() / "cmdline");
    const std::string text((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    if (text.find("--user-data-dir=" + profile) != std::string::npos && text.find("--type=") == std::string::npos) {
      kill(-std::stoi(pid), SIGKILL);
      kill(std::stoi(pid), SIGKILL);
    }
  }
}

}  // namespace calvor_testkit
