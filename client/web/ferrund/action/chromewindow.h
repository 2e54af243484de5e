#pragma once
// Where a Chrome element lies on the screen: the Chromium window that shows the driven tab
// and the device-pixel point of a CSS point of its top viewport.
#include "client/web/webcommon/chrome/chromecommon.h"
#include "platform/base/types.h"

// The render widget of the topmost Chromium window that holds the viewport's origin (any
// Chromium window's when none holds it); a visible widget is preferred. Null, logged as
// "GetChromeWnd Failed.", when there is none (headless, no display).
HWND FindChromeRenderWindow(const ChromeViewportInfo* viewport);
// Screen device pixels of a CSS point of the top viewport.
POINT ViewportToScreen(const ChromeViewportInfo& viewport, double cssX, double cssY);
// The CSS point of the top viewport under a screen device-pixel point (the inverse).
POINT ScreenToViewport(const ChromeViewportInfo& viewport, POINT screen);
