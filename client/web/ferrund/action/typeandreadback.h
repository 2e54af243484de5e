#pragma once
// Typing into a Chrome element until its value reads back as typed: each try clears the
// element, focuses it, types and reads its value back; three tries, `pauseMs` apart.
#include <functional>
#include <string>

#include "platform/base/types.h"

class IBridgeChannel;

// The pause between tries of a real run.
constexpr DWORD kTypeRetryPauseMs = 1000;

// `type(attempt)` types the text into the focused element (attempt 1 to 3, slower each
// time); FALSE when it could not. TRUE once the element's value equals `text`; FALSE when
// a command or the typing failed, or after the third try that read back something else.
BOOL TypeAndReadBack(IBridgeChannel* channel, const std::wstring& layers, const std::wstring& text,
                     const std::function<BOOL(int attempt)>& type, DWORD pauseMs = kTypeRetryPauseMs);
