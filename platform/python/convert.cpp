#include "platform/python/convert.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/safearray.h"
#include "platform/com/smartptr.h"
#include "platform/python/dispatch_object.h"

namespace vlcom {
namespace {

// Lists and tuples nest at most this deep in one argument. Conversion recurses once per
// level, so a deeper (or self-containing) list is refused before it can exhaust the stack.
constexpr size_t kMaxNesting = 64;

// Elements of lists and tuples one argument converts in all. A list may hold the same
// sub-list many times ([l, l] repeated), each converted anew: without a count, a few
// hundred bytes of Python would expand into an array of millions.
constexpr size_t kMaxElements = 1000000;

// A BSTR counts its bytes in 32 bits; a SAFEARRAY its elements.
constexpr Py_ssize_t kMaxTextUnits = 0xFFFFFFF0 / sizeof(OLECHAR);
constexpr Py_ssize_t kMaxBytes = 0xFFFFFFFF;

// Where the conversion of one argument stands: the lists and tuples being converted,
// outermost first (the path from the argument down), and the elements converted so far.
struct ConversionState {
  std::vector<PyObject*> open;
  size_t elements = 0;
};

bool Convert(PyObject* value, VARIANT* out, ConversionState& state);

bool SequenceToArray(PyObject* sequence, VARIANT* out, ConversionState& state) {
  std::vector<PyObject*>& path = state.open;
  if (std::find(path.begin(), path.end(), sequence) != path.end()) {
    PyErr_SetString(PyExc_TypeError, "a list that contains itself cannot be passed to a COM method");
    return false;
  }
  if (path.size() >= kMaxNesting) {
    PyErr_Format(PyExc_TypeError, "lists nested more than %d deep cannot be passed to a COM method",
                 static_cast<int>(kMaxNesting));
    return false;
  }
  PyObject* items = PySequence_Fast(sequence, "a sequence");
  if (!items) return false;
  const Py_ssize_t n = PySequence_Fast_GET_SIZE(items);
  state.elements += static_cast<size_t>(n);
  if (state.elements > kMaxElements) {
    Py_DECREF(items);
    PyErr_Format(PyExc_TypeError, "lists holding more than %d elements in all cannot be passed to a COM method",
                 static_cast<int>(kMaxElements));
    return false;
  }
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(n));
  if (!array) {
    Py_DECREF(items);
    PyErr_NoMemory();
    return false;
  }
  auto* elements = static_cast<VARIANT*>(array->pvData);
  path.push_back(sequence);
  for (Py_ssize_t i = 0; i < n; ++i) {
    if (!Convert(PySequence_Fast_GET_ITEM(items, i), &elements[i], state)) {
      path.pop_back();
      SafeArrayDestroy(array);
      Py_DECREF(items);
      return false;
    }
  }
  path.pop_back();
  Py_DECREF(items);
  out->vt = VT_ARRAY | VT_VARIANT;
  out->parray = array;
  return true;
}

bool BytesToArray(const char* data, Py_ssize_t size, VARIANT* out) {
  if (size > kMaxBytes) {
    PyErr_SetString(PyExc_OverflowError, "bytes too long for a COM argument (2**32 - 1 at most)");
    return false;
  }
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(size));
  if (!array) {
    PyErr_NoMemory();
    return false;
  }
  if (size > 0) std::memcpy(array->pvData, data, static_cast<size_t>(size));
  out->vt = VT_ARRAY | VT_UI1;
  out->parray = array;
  return true;
}

PyObject* ArrayToPython(const VARIANT& value) {
  SAFEARRAY* array = value.parray;
  if (!array) Py_RETURN_NONE;
  if (SafeArrayGetDim(array) != 1) {
    PyErr_SetString(PyExc_TypeError, "multi-dimensional COM arrays are not supported");
    return nullptr;
  }
  VARTYPE vt = VT_EMPTY;
  SafeArrayGetVartype(array, &vt);
  const ULONG n = array->rgsabound[0].cElements;
  if (vt == VT_UI1) return PyBytes_FromStringAndSize(static_cast<const char*>(array->pvData), n);
  PyObject* tuple = PyTuple_New(n);
  if (!tuple) return nullptr;
  for (ULONG i = 0; i < n; ++i) {
    CComVariant element;
    LONG index = array->rgsabound[0].lLbound + static_cast<LONG>(i);
    if (vt == VT_VARIANT) {
      SafeArrayGetElement(array, &index, &element);
    } else {
      void* slot = nullptr;
      SafeArrayPtrOfIndex(array, &index, &slot);
      VARIANT ref;
      VariantInit(&ref);
      ref.vt = VT_BYREF | vt;
      ref.byref = slot;
      VariantCopyInd(&element, &ref);
    }
    PyObject* item = FromVariant(element);
    if (!item) {
      Py_DECREF(tuple);
      return nullptr;
    }
    PyTuple_SET_ITEM(tuple, i, item);
  }
  return tuple;
}

bool Convert(PyObject* value, VARIANT* out, ConversionState& state) {
  VariantInit(out);
  if (PyUnicode_Check(value)) {
    Py_ssize_t length = PyUnicode_GetLength(value);  // code points: one wchar_t each here
    if (length > kMaxTextUnits) {
      PyErr_SetString(PyExc_OverflowError, "str too long for a COM argument (2**30 - 4 characters at most)");
      return false;
    }
    BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (!text) {
      PyErr_NoMemory();
      return false;
    }
    if (PyUnicode_AsWideChar(value, text, length) < 0) {
      SysFreeString(text);
      return false;
    }
    out->vt = VT_BSTR;
    out->bstrVal = text;
    return true;
  }
  if (PyBool_Check(value)) {
    out->vt = VT_BOOL;
    out->boolVal = value == Py_True ? VARIANT_TRUE : VARIANT_FALSE;
    return true;
  }
  if (PyLong_Check(value)) {
    int overflow = 0;
    long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
    if (overflow) {
      PyErr_SetString(PyExc_OverflowError, "int too large for a COM argument (64 bits at most)");
      return false;
    }
    if (number == -1 && PyErr_Occurred()) return false;
    if (number >= INT32_MIN && number <= INT32_MAX) {
      out->vt = VT_I4;
      out->lVal = static_cast<LONG>(number);
    } else {
      out->vt = VT_I8;
      out->llVal = number;
    }
    return true;
  }
  if (PyFloat_Check(value)) {
    out->vt = VT_R8;
    out->dblVal = PyFloat_AS_DOUBLE(value);
    return true;
  }
  if (value == Py_None) {
    out->vt = VT_NULL;
    return true;
  }
  if (IDispatch* object = DispatchOf(value)) {
    object->AddRef();
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
    return true;
  }
  if (PyBytes_Check(value)) return BytesToArray(PyBytes_AS_STRING(value), PyBytes_GET_SIZE(value), out);
  if (PyByteArray_Check(value)) return BytesToArray(PyByteArray_AS_STRING(value), PyByteArray_GET_SIZE(value), out);
  if (PyList_Check(value) || PyTuple_Check(value)) return SequenceToArray(value, out, state);
  PyErr_Format(PyExc_TypeError, "a %s cannot be passed to a COM method", Py_TYPE(value)->tp_name);
  return false;
}

}  // namespace

bool ToVariant(PyObject* value, VARIANT* out) {
  ConversionState state;
  return Convert(value, out, state);
}

PyObject* FromVariant(const VARIANT& value) {
  if (value.vt & VT_BYREF) {
    CComVariant copy;
    if (FAILED(VariantCopyInd(&copy, &value))) {
      PyErr_SetString(PyExc_TypeError, "unsupported by-reference COM value");
      return nullptr;
    }
    return FromVariant(copy);
  }
  if (value.vt & VT_ARRAY) return ArrayToPython(value);
  switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: Py_RETURN_NONE;
    case VT_BSTR: return PyUnicode_FromWideChar(value.bstrVal ? value.bstrVal : L"", SysStringLen(value.bstrVal));
    case VT_BOOL: return PyBool_FromLong(value.boolVal != VARIANT_FALSE);
    case VT_I1: return PyLong_FromLong(value.cVal);
    case VT_I2: return PyLong_FromLong(value.iVal);
    case VT_I4:
    case VT_INT:
    case VT_ERROR: return PyLong_FromLong(value.lVal);
    case VT_I8: return PyLong_FromLongLong(value.llVal);
    case VT_UI1: return PyLong_FromUnsignedLong(value.bVal);
    case VT_UI2: return PyLong_FromUnsignedLong(value.uiVal);
    case VT_UI4:
    case VT_UINT: return PyLong_FromUnsignedLong(value.ulVal);
    case VT_UI8: return PyLong_FromUnsignedLongLong(value.ullVal);
    case VT_R4: return PyFloat_FromDouble(value.fltVal);
    case VT_R8: return PyFloat_FromDouble(value.dblVal);
    case VT_DISPATCH:
      if (!value.pdispVal) Py_RETURN_NONE;
      return WrapDispatch(value.pdispVal);
    case VT_UNKNOWN: {
      CComQIPtr<IDispatch> dispatch(value.punkVal);
      if (!dispatch) Py_RETURN_NONE;
      return WrapDispatch(dispatch);
    }
    default:
      PyErr_Format(PyExc_TypeError, "COM values of type %d are not supported", static_cast<int>(value.vt));
      return nullptr;
  }
}

}  // namespace vlcom
