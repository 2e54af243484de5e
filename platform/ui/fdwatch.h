#pragma once
// A descriptor watched by the GUI toolkit's own main loop, so that work arriving on it
// is served in the loop's next turn rather than after the toolkit's idle pass.

typedef void (*UiFdReadyProc)(void* context);

// Calls `ready(context)` on the GUI thread, from its main loop, whenever `fd` polls
// readable; `ready` must take what is there, or it is called again at the next turn.
// A loop nested inside `ready` (a modal dialog it opens) calls it too. The watch lasts
// as long as the process. Call on the GUI thread; false when the toolkit's main loop
// cannot be reached.
bool UiWatchReadableFd(int fd, UiFdReadyProc ready, void* context);
