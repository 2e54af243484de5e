#pragma once
// COMError, the exception every failing COM call raises: its module is "_ctypes" and its
// arguments are (hresult, text, (description, source, helpfile, helpcontext, None)), with
// the HRESULT as a signed 32-bit number.
#include <Python.h>

#include "platform/com/dispatch.h"

namespace vlcom {

// Creates the exception class (once, at module start) and returns a new reference.
PyObject* CreateComErrorClass();
// Raises COMError for `hr`, with the details of `excepInfo` (for DISP_E_EXCEPTION its scode
// is the code raised) or else of the thread's error information. Returns null.
PyObject* RaiseComError(HRESULT hr, EXCEPINFO* excepInfo = nullptr);

}  // namespace vlcom
