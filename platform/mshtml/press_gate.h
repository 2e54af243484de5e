#pragma once
// The press gate of the stand-in's launchers, for a recorder whose hook sees the user's
// presses: while it is armed, a left-button press in a page is held before any of the
// page's handlers runs, so the page can be read as it was when the press came. The
// launcher ends a hold after 2 s by itself, and disarms when the arming process ends.
#include "platform/base/hresult.h"
#include "platform/base/types.h"

// Arms or disarms the gate of every live launcher; S_OK when each answered.
VL_EXPORT HRESULT VlIeSetPressGate(bool on);
// Waits up to `waitMs` for a held press in the launcher of a content window
// ("Internet Explorer_Server"); E_INVALIDARG for a window of no live launcher.
VL_EXPORT HRESULT VlIeWaitPressHold(HWND content, DWORD waitMs, bool* held);
// Lets the held page of that launcher go on.
VL_EXPORT HRESULT VlIeReleasePress(HWND content);
