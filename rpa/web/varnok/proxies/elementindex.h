#pragma once
// The index of an element among the displayed elements of its kind whose listed
// properties have the same values.
#include <string>
#include <utility>
#include <vector>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

struct IHTMLElement;
struct ElementFacts;

// (property name, expected value) in the order they are tested.
using PropertyFilter = std::vector<std::pair<std::wstring, std::wstring>>;

// The element's 0-based position among the displayed candidates of its tag (every frame
// element of the page for the kind "Frame") that match `filter`: 0 when none or only the
// element is left, -1 when the element is not among them or has no document. `tag` is the
// element's "html tag".
LONG GetEleIndex(IHTMLElement* element, const std::wstring& tag, const std::wstring& kindName,
                 const PropertyFilter& filter);

// The same for an element whose rivals were read with its description: decided from them
// where their plain properties suffice, else as above.
LONG GetEleIndex(const ElementFacts& facts, const std::wstring& tag, const std::wstring& kindName,
                 const PropertyFilter& filter);

// Reads the property XML (an `Object` whose children carry name and value) and sets
// `index` (-1: no index). E_FAIL for a text without an `Object` root.
HRESULT GetElementIndexFromXml(IHTMLElement* element, const std::wstring& xml, LONG* index);
