#pragma once
// The IDE's Settings sheet: the language, browser, recording and run pages in a list beside
// OK and Cancel. OK stores what the shown pages hold and names in one box any store that
// failed; Cancel stores nothing.
#include <functional>

#include "client/ide/vantrel/settings/settingspage.h"

// IDOK when the user accepted, IDCANCEL when not, -1 when the sheet could not be shown.
// `onShown` (optional) runs once the sheet is up, with it (tests drive it from there).
// Needs the window toolkit's application.
int RunSettingsSheet(const SettingsContext& context, std::function<void(CPropertySheet&)> onShown = nullptr);
