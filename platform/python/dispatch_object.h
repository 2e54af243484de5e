#pragma once
// DispatchObject: a Python object over an IDispatch, late-bound. Attribute reads are property
// gets or give a callable member; attribute writes are property puts; a call of a member is
// GetIDsOfNames (once per name and object) + Invoke, with the GIL released during the call.
#include <Python.h>

#include "platform/com/dispatch.h"

namespace vlcom {

// Makes the types ready and adds DispatchObject to the module; false with an exception set.
bool AddDispatchTypes(PyObject* module);
// A new DispatchObject holding its own reference to `object`.
PyObject* WrapDispatch(IDispatch* object);
// The IDispatch of a DispatchObject (borrowed), or null for any other value.
IDispatch* DispatchOf(PyObject* value);

}  // namespace vlcom
