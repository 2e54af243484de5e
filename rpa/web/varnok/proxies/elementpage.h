#pragma once
// A description's page work in one call of the element's page: its place, its document's
// texts, its paths, its jQuery clicks, its z-order and the rivals for its index, asked
// together instead of through the geometry and one script per answer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "rpa/web/varnok/proxies/elementgetters.h"

// The other elements of an element's tag in its document, as read with its description.
struct ElementRivals {
  std::wstring tag;                               // as the page was asked for it
  LONG count = 0;                                 // elements of the tag, the element included
  LONG self = -1;                                 // the element's position among them
  bool selfShown = false;                         // whether the element is displayed
  std::vector<std::wstring> names;                // the plain names each row holds
  std::vector<std::optional<ElementFacts>> rows;  // per position; none for the element itself
};

// What a description fills: the lower-case names of its items, and for its index the
// filter's names with the element's "html tag" (`indexTag` empty: no index wanted).
struct DescriptionAsk {
  std::vector<std::wstring> names;
  int32_t type = 0;  // the element's object type
  std::wstring indexTag;
  std::vector<std::wstring> indexNames;
};

// Asks the page once and keeps the answers in `facts` (answers, own paths, rivals); false
// when the page could not be asked, and the getters then read for themselves.
bool ReadDescriptionPage(const ElementFacts& facts, const DescriptionAsk& ask);

// Whether each rival at `positions` (of `rivals`) is displayed, in one call of the page;
// nothing when the document's elements of the tag changed meanwhile or cannot be read.
std::optional<std::vector<bool>> RivalsShown(const ElementFacts& facts, const std::vector<LONG>& positions);

// The plain `names` (and kind) of every element of `tag` in the document, read in one call of
// the page, in document order; false when the page cannot be read. With `choice` (a chooser's
// key of how it chooses one of them): when the element it took under that key after its last
// read (TakeTagElement) is still the one it would take, because the tag's elements are the
// same elements and read the same, `chosen` is that element (a reference for the caller)
// instead and `elements` stays empty.
bool ReadTagElements(IHTMLDocument2* document, const std::wstring& tag, const std::vector<std::wstring>& names,
                     const std::wstring* choice, std::vector<ElementFacts>* elements, IDispatch** chosen);
// The element at `position` among the document's elements of `tag` while they are still
// `count`, remembered as taken under `choice` when the chooser's last read saw it there; false
// when they changed.
bool TakeTagElement(IHTMLDocument2* document, const std::wstring& tag, LONG position, LONG count,
                    const std::wstring& choice, IDispatch** element);
