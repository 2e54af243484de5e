#pragma once
// The object type of an Internet Explorer element, from its tag and input type.
#include <cstdint>

#include "platform/com/unknown.h"

// Any interface of the element; the caller's reference is handed over and released.
int32_t GetObjectTypeOfElement(IUnknown* element);
