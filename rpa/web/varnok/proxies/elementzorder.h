#pragma once
// The z-order of an element: its 0-based position among the visible elements of its
// document that look like it (same tag, and by kind the same text or input type); a frame
// element's position among all frame elements of the page.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/smartptr.h"

struct IHTMLElement;

// "-1": no position; "0": one look-alike left; else the element's position among them.
// `type` is the element's object type.
std::wstring GetElementZOrder(IHTMLElement* element, int32_t type);

// The page's walk of the look-alikes: a function of (element, value test, displayed check
// or undefined) answering the position as GetElementZOrder does.
extern const wchar_t kZOrderWalk[];
// How the walk is asked for an element of object `type` (no frame): its value test, and
// whether look-alikes are kept by the displayed check (else by their offset size).
struct ZOrderAsk {
  const wchar_t* valueTest;
  bool displayed;
};
ZOrderAsk ZOrderAskOfType(int32_t type);

// The first position whose candidate is the element; -1 when none is.
LONG GetIndex(IHTMLElement* element, const std::vector<CComPtr<IDispatch>>& candidates);
