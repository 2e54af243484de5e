#pragma once
// Reading an object description (an `Object` element, or a running XML whose innermost
// `Object` is the element): how it is identified and its property items.
#include <string>

#include "client/common/text/hashmap.h"
#include "platform/base/hresult.h"

// The innermost Object's "identtype" (0 by path, 1 by property set, 2 by text; -1 when
// absent or no number) and its Properties items in document order. E_FAIL, logged, for
// text that is no XML or holds no Object.
HRESULT AnalyseXml(const std::wstring& xml, int* identType, CHashMap* items);
