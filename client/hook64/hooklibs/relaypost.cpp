#include "client/hook64/hooklibs/relaypost.h"

#include "client/hook64/brannick64/hookhost.h"
#include "platform/user/winuser.h"

namespace {
HWND g_relay = nullptr;
__attribute__((constructor)) void FindRelayWindow() { g_relay = FindWindow(SPY_HOOK_CLASS, SPY_HOOK_TITLE); }
}  // namespace

HWND RelayWindow() { return g_relay; }

void PostToRelay(UINT message, WPARAM wParam) {
  if (g_relay) PostMessage(g_relay, message, wParam, 0);
}
