#pragma once
// Every item of a collection, read in one go where the stand-in's collection offers it.
#include <vector>

#include "platform/com/smartptr.h"
#include "platform/mshtml/dom_interfaces.h"

// The items in order: one read of the page for a collection of the stand-in, item by item
// for any other. A failed read leaves `items` as it was and returns the failure.
HRESULT ReadCollectionItems(IHTMLElementCollection* collection, std::vector<CComPtr<IDispatch>>* items);
