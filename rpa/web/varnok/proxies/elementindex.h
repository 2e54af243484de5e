#pragma once
// The index of an element among the displayed elements of its kind whose listed
// properties have the same values.
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

struct IHTMLElement;

// Reads the property XML (an `Object` with `item`-like children carrying name and value)
// and sets `index` (-1: no index). E_FAIL for a text without an `Object` root.
HRESULT GetElementIndexFromXml(IHTMLElement* element, const std::wstring& xml, LONG* index);
