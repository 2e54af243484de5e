#pragma once
// Python values <-> VARIANT.
//   str <-> VT_BSTR            int -> VT_I4, or VT_I8 when it does not fit; integers -> int
//   bool <-> VT_BOOL           float <-> VT_R8 (VT_R4 -> float)
//   None -> VT_NULL; VT_EMPTY and VT_NULL -> None
//   DispatchObject <-> VT_DISPATCH (VT_UNKNOWN -> DispatchObject when it has IDispatch)
//   bytes/bytearray <-> VT_ARRAY|VT_UI1   list/tuple -> VT_ARRAY|VT_VARIANT -> tuple
// Lists and tuples nest at most 64 deep; a deeper one, or one that contains itself, is a
// TypeError.
#include <Python.h>

#include "platform/com/variant.h"

namespace vlcom {

// Fills the empty `out`; false with a Python exception set when the value has no COM form.
bool ToVariant(PyObject* value, VARIANT* out);
// A new reference, or null with a Python exception set.
PyObject* FromVariant(const VARIANT& value);

}  // namespace vlcom
