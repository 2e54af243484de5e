#pragma once
// The C++ function both bindings call.
#include "platform/base/types.h"

inline LONG BenchAdd(LONG a, LONG b) { return a + b; }
