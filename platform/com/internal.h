#pragma once
// Helpers shared by the sources of the COM layer (not part of its interface).
#include <cstddef>
#include <string>

#include "platform/com/variant.h"

namespace vl::com_internal {

// The size of a fixed-size value of kind `vt` (0 for BSTR, interfaces, variants and unknown kinds).
size_t ScalarSize(VARTYPE vt);
// Ends the process after a programming error in a declaration (a dispatch table, a class table).
[[noreturn]] void Fatal(const std::string& message);

}  // namespace vl::com_internal
