#pragma once
// Keyboard helpers of the action layer that the Browser's Key uses.
#include <string>

#include "platform/base/types.h"

// Switches Caps Lock off (pressing it every 500 ms for at most 2000 ms); FALSE when it stays
// on, logged with the language library's string 1011.
BOOL TurnOffCapsLock();
