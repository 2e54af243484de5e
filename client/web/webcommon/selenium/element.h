#pragma once
// Element: the checks of an Internet Explorer element that run script in its document,
// shared by the IE road and the web object proxies.
#include <string>

#include "platform/mshtml/mshtml.h"

// The WebDriver is-displayed atom: a function of (element, ignore-opacity flag).
const std::wstring& IsDisplayedAtom();

namespace Element {
// The document the element's scripts run in (its own document; `useOwnerDocument` picks
// the same one on this engine). 0, or Script::kNoDocument when none can be had.
int GetContainingDocument(bool useOwnerDocument, IHTMLElement* element, IHTMLDocument2** document);
// Whether the element is shown, by the atom; false (logged) when the check cannot run.
bool IsDisplayed(IHTMLElement* element, bool ignoreOpacity);
// Makes the atom the document's `document.__vl_isDisplayed` (fixed once set), so that the
// checks of one document send it once; false when it cannot be set.
bool InstallIsDisplayed(IHTMLDocument2* document);
}  // namespace Element
