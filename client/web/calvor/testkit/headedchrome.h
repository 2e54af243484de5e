#pragma once
// What the recording tests in headed Chromium share: real pointer presses by XTest, the
// page's title, where the viewport lies on the screen, and the end of the test's browser.
// Each waiting helper calls `pump` with a few milliseconds between its looks, so that the
// caller's own loop (plain messages or the toolkit's) keeps running.
#include <functional>
#include <string>

#include "platform/base/types.h"

class IBridgeChannel;

namespace calvor_testkit {

using Pump = std::function<void(int ms)>;

// Moves the pointer to a point of the 1280x1024 test screen, and presses there.
void MovePointerTo(int x, int y);
void PressAt(int x, int y, const Pump& pump);
// Until the active tab shows `title` and has loaded (30 s at most).
bool WaitForTabTitle(IBridgeChannel* bridge, const std::wstring& title, const Pump& pump);
// The screen position of the viewport's top left corner, measured from real pointer moves
// over the browser window (15 s at most).
bool MeasureViewportOrigin(IBridgeChannel* bridge, POINT* origin, const Pump& pump);
// Kills the Chromium that runs with this profile folder, with its process group.
void KillChromiumOfProfile(const std::string& profile);

}  // namespace calvor_testkit
