#pragma once
// The window toolkit's application in this process. Programs create theirs at start
// (CVlApp in appwx.h); a library loaded into a process without one (the web package
// inside the script interpreter) starts it on the calling thread at first need.
#include "platform/base/types.h"

// TRUE when the toolkit runs in this process (started now or before); FALSE when the
// process has no display. The thread that started it is the GUI thread.
BOOL UiEnsureApp();
// TRUE when the toolkit runs and the caller is on its GUI thread.
BOOL UiIsGuiThread();
// TRUE when a display can be reached (DISPLAY is set and opens), without starting anything.
BOOL UiHasDisplay();
