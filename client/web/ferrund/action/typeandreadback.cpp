#include "client/web/ferrund/action/typeandreadback.h"

#include "client/common/log/log.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "platform/base/systime.h"

BOOL TypeAndReadBack(IBridgeChannel* channel, const std::wstring& layers, const std::wstring& text,
                     const std::function<BOOL(int attempt)>& type, DWORD pauseMs) {
  const int kTries = 3;
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    // Cleared before each attempt, so that a half-typed earlier one never stays in front.
    if (!CChromeCommon::SetText(channel, layers, L"") || !CChromeCommon::Focus(channel, layers)) return FALSE;
    if (!type(attempt)) return FALSE;
    std::wstring typed;
    if (!CChromeCommon::QueryElementAttr(channel, layers, L"value", &typed)) return FALSE;
    const bool equal = typed == text;
    VL_LOG_INFO(L"check if inputkeys value equal input param: " + std::wstring(equal ? L"yes" : L"no") + L" (" +
                std::to_wstring(typed.size()) + L" and " + std::to_wstring(text.size()) + L" characters)");
    if (equal) return TRUE;
    if (attempt < kTries) Sleep(pauseMs);
  }
  VL_LOG_INFO(L"input times exceed three.");
  return FALSE;
}
