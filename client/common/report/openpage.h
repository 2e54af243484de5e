#pragma once
// Opening a report's page (or another web address) for the user, who is told when no
// browser opens it.
#include <string>

#include "platform/base/types.h"

// TRUE when the page is open; otherwise, unless the address is not on the web (refused and
// logged), a box (over `owner`, which may be null) names the address and what the browser
// said.
BOOL OpenPageOrTell(HWND owner, const std::wstring& address);
