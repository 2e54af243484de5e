#pragma once
// What the hook libraries share: the host's relay window, looked up once when the
// library is loaded (the host creates it before loading the library), and posting to it.
#include "platform/base/types.h"

HWND RelayWindow();
void PostToRelay(UINT message, WPARAM wParam);
