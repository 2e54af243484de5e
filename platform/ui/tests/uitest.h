#pragma once
// Helpers for GUI tests under Xvfb: act on a window once it shows, press buttons and
// read texts by control id, and save a PNG of a window for a person to look at. A test
// whose windows ask for a resource their library lacks (the ERROR line "<library>: no
// <kind> <id>") fails.
#include <functional>
#include <string>
#include <vector>

#include <wx/toplevel.h>

// Runs `body` on the GUI thread once a top-level window whose title is `title` (any
// title when empty) is shown and painted, typically inside the modal loop of the
// dialog the test opens next.
void UiTestWhenShown(const wxString& title, std::function<void(wxTopLevelWindow*)> body);
// The shown top-level window with that title, or null.
wxTopLevelWindow* UiTestFindWindow(const wxString& title);
// Clicks the button (or check box, radio button) with the control id, as a user would.
bool UiTestPress(wxWindow* top, int id);
std::wstring UiTestText(wxWindow* top, int id);
// Lets the toolkit paint and handle events for about `ms` milliseconds.
void UiTestPump(int ms);
// Saves what the window shows on screen as a PNG; false when it cannot be captured.
bool UiTestScreenshot(wxWindow* window, const std::string& pngPath);
// Runs a program and waits for it while the GUI thread keeps handling events and
// messages (so the program may send to this process's windows); its exit status, or
// -1 when it cannot be started or is killed after 20 seconds.
int UiTestRunProcess(const std::vector<std::string>& argv);
// Every program linked with this kit talks to a message broker of its own, in a
// private runtime folder (VL_RUNTIME_DIR) that goes away at its end.

// build/screenshots/<name>.png, with the folder created.
std::string UiTestScreenshotPath(const std::string& name);
