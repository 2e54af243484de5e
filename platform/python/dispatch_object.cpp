#include "platform/python/dispatch_object.h"

#include <structmember.h>

#include <string>
#include <vector>

#include "platform/com/smartptr.h"
#include "platform/python/com_error.h"
#include "platform/python/convert.h"

namespace vlcom {
namespace {

PyTypeObject* g_objectType = nullptr;
PyTypeObject* g_memberType = nullptr;

struct DispatchObject {
  PyObject_HEAD IDispatch* dispatch;
  // Attribute name -> BoundMember (a method) or int (the DISPID of a property).
  PyObject* members;
};

// A member of an object, ready to be called; holds its own reference to the object.
struct BoundMember {
  PyObject_HEAD vectorcallfunc vectorcall;
  IDispatch* dispatch;
  DISPID id;
  PyObject* name;
};

// Invokes `id` with `args` (already reversed) and the GIL released.
HRESULT InvokeReleased(IDispatch* dispatch, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                       EXCEPINFO* excepInfo) {
  HRESULT hr;
  Py_BEGIN_ALLOW_THREADS hr =
      dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, params, result, excepInfo, nullptr);
  Py_END_ALLOW_THREADS return hr;
}

// The arguments of one call, reversed as DISPPARAMS wants them.
class CallArguments {
 public:
  bool Fill(PyObject* const* args, size_t count) {
    if (count > kInline) {
      heap_.resize(count);
      values_ = heap_.data();
    }
    count_ = count;
    for (size_t i = 0; i < count; ++i) {
      if (!ToVariant(args[i], &values_[count - 1 - i])) return false;
      filled_ = i + 1;
    }
    return true;
  }
  ~CallArguments() {
    for (size_t i = 0; i < filled_; ++i) VariantClear(&values_[count_ - 1 - i]);
  }
  VARIANT* Data() { return values_; }
  UINT Count() const { return static_cast<UINT>(count_); }

 private:
  static constexpr size_t kInline = 8;
  VARIANT inline_[kInline];
  std::vector<VARIANT> heap_;
  VARIANT* values_ = inline_;
  size_t count_ = 0;
  size_t filled_ = 0;
};

PyObject* CallMember(IDispatch* dispatch, DISPID id, WORD flags, PyObject* const* args, size_t count) {
  CallArguments arguments;
  if (!arguments.Fill(args, count)) return nullptr;
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{arguments.Data(), nullptr, arguments.Count(), 0};
  if (flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  CComVariant result;
  EXCEPINFO excepInfo{};
  HRESULT hr = InvokeReleased(dispatch, id, flags, &params, &result, &excepInfo);
  if (FAILED(hr)) return RaiseComError(hr, &excepInfo);
  ClearExcepInfo(&excepInfo);
  return FromVariant(result);
}

// ---- BoundMember

PyObject* MemberVectorcall(PyObject* callable, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
  auto* self = reinterpret_cast<BoundMember*>(callable);
  if (kwnames && PyTuple_GET_SIZE(kwnames) > 0) {
    PyErr_Format(PyExc_TypeError, "%U() takes no keyword arguments", self->name);
    return nullptr;
  }
  return CallMember(self->dispatch, self->id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, PyVectorcall_NARGS(nargsf));
}

void MemberDealloc(PyObject* object) {
  auto* self = reinterpret_cast<BoundMember*>(object);
  if (self->dispatch) self->dispatch->Release();
  Py_XDECREF(self->name);
  PyTypeObject* type = Py_TYPE(object);
  type->tp_free(object);
  Py_DECREF(type);
}

PyObject* MemberRepr(PyObject* object) {
  auto* self = reinterpret_cast<BoundMember*>(object);
  return PyUnicode_FromFormat("<COM member %U>", self->name);
}

PyObject* NewMember(IDispatch* dispatch, DISPID id, PyObject* name) {
  auto* member = PyObject_New(BoundMember, g_memberType);
  if (!member) return nullptr;
  member->vectorcall = MemberVectorcall;
  member->dispatch = dispatch;
  dispatch->AddRef();
  member->id = id;
  member->name = name;
  Py_INCREF(name);
  return reinterpret_cast<PyObject*>(member);
}

PyMemberDef kMemberMembers[] = {
    {"__vectorcalloffset__", T_PYSSIZET, offsetof(BoundMember, vectorcall), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

PyType_Slot kMemberSlots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(MemberDealloc)},
    {Py_tp_call, reinterpret_cast<void*>(PyVectorcall_Call)},
    {Py_tp_repr, reinterpret_cast<void*>(MemberRepr)},
    {Py_tp_members, kMemberMembers},
    {0, nullptr},
};

PyType_Spec kMemberSpec = {"vlcom.BoundMember", sizeof(BoundMember), 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_VECTORCALL,
                           kMemberSlots};

// ---- DispatchObject

// The DISPID of an attribute name; false with AttributeError or COMError set.
bool LookUp(DispatchObject* self, PyObject* name, DISPID* id) {
  Py_ssize_t length = 0;
  wchar_t* text = PyUnicode_AsWideCharString(name, &length);
  if (!text) return false;
  HRESULT hr;
  Py_BEGIN_ALLOW_THREADS LPOLESTR names[1] = {text};
  hr = self->dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
  Py_END_ALLOW_THREADS PyMem_Free(text);
  if (hr == DISP_E_UNKNOWNNAME || hr == DISP_E_MEMBERNOTFOUND) {
    PyErr_SetObject(PyExc_AttributeError, name);
    return false;
  }
  if (FAILED(hr)) {
    RaiseComError(hr);
    return false;
  }
  return true;
}

bool IsPrivate(PyObject* name) {
  return PyUnicode_Check(name) && PyUnicode_GET_LENGTH(name) > 0 && PyUnicode_READ_CHAR(name, 0) == '_';
}

PyObject* ObjectGetAttr(PyObject* object, PyObject* name) {
  auto* self = reinterpret_cast<DispatchObject*>(object);
  if (IsPrivate(name)) return PyObject_GenericGetAttr(object, name);
  if (PyObject* cached = PyDict_GetItemWithError(self->members, name)) {
    if (Py_TYPE(cached) == g_memberType) {
      Py_INCREF(cached);
      return cached;
    }
    return CallMember(self->dispatch, static_cast<DISPID>(PyLong_AsLong(cached)), DISPATCH_PROPERTYGET, nullptr, 0);
  }
  if (PyErr_Occurred()) return nullptr;

  DISPID id = DISPID_UNKNOWN;
  if (!LookUp(self, name, &id)) return nullptr;
  // A property answers a get without arguments; a method (or a property with parameters)
  // refuses it, and becomes a callable member.
  DISPPARAMS none{};
  CComVariant result;
  EXCEPINFO excepInfo{};
  HRESULT hr = InvokeReleased(self->dispatch, id, DISPATCH_PROPERTYGET, &none, &result, &excepInfo);
  if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_BADPARAMCOUNT || hr == DISP_E_PARAMNOTFOUND) {
    ClearExcepInfo(&excepInfo);
    PyObject* member = NewMember(self->dispatch, id, name);
    if (member && PyDict_SetItem(self->members, name, member) < 0) Py_CLEAR(member);
    return member;
  }
  if (FAILED(hr)) return RaiseComError(hr, &excepInfo);
  ClearExcepInfo(&excepInfo);
  PyObject* dispid = PyLong_FromLong(id);
  if (!dispid || PyDict_SetItem(self->members, name, dispid) < 0) {
    Py_XDECREF(dispid);
    return nullptr;
  }
  Py_DECREF(dispid);
  return FromVariant(result);
}

int ObjectSetAttr(PyObject* object, PyObject* name, PyObject* value) {
  auto* self = reinterpret_cast<DispatchObject*>(object);
  if (IsPrivate(name)) return PyObject_GenericSetAttr(object, name, value);
  if (!value) {
    PyErr_Format(PyExc_AttributeError, "COM property %U cannot be deleted", name);
    return -1;
  }
  DISPID id = DISPID_UNKNOWN;
  PyObject* cached = PyDict_GetItemWithError(self->members, name);
  if (cached) {
    id = Py_TYPE(cached) == g_memberType ? reinterpret_cast<BoundMember*>(cached)->id
                                         : static_cast<DISPID>(PyLong_AsLong(cached));
  } else if (PyErr_Occurred() || !LookUp(self, name, &id)) {
    return -1;
  }
  PyObject* result = CallMember(self->dispatch, id, DISPATCH_PROPERTYPUT, &value, 1);
  if (!result) return -1;
  Py_DECREF(result);
  return 0;
}

void ObjectDealloc(PyObject* object) {
  auto* self = reinterpret_cast<DispatchObject*>(object);
  Py_XDECREF(self->members);
  if (self->dispatch) self->dispatch->Release();
  PyTypeObject* type = Py_TYPE(object);
  type->tp_free(object);
  Py_DECREF(type);
}

PyObject* ObjectRepr(PyObject* object) {
  return PyUnicode_FromFormat("<vlcom.DispatchObject %p>", reinterpret_cast<DispatchObject*>(object)->dispatch);
}

// Objects are the same when their IUnknown is.
IUnknown* Identity(IDispatch* dispatch) {
  CComPtr<IUnknown> unknown;
  dispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
  return unknown.p;  // the object stays alive through `dispatch`
}

PyObject* ObjectRichCompare(PyObject* a, PyObject* b, int op) {
  IDispatch* left = DispatchOf(a);
  IDispatch* right = DispatchOf(b);
  if (!left || !right || (op != Py_EQ && op != Py_NE)) Py_RETURN_NOTIMPLEMENTED;
  bool same = Identity(left) == Identity(right);
  return PyBool_FromLong(op == Py_EQ ? same : !same);
}

Py_hash_t ObjectHash(PyObject* object) {
  return _Py_HashPointer(Identity(reinterpret_cast<DispatchObject*>(object)->dispatch));
}

PyType_Slot kObjectSlots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(ObjectDealloc)},
    {Py_tp_getattro, reinterpret_cast<void*>(ObjectGetAttr)},
    {Py_tp_setattro, reinterpret_cast<void*>(ObjectSetAttr)},
    {Py_tp_repr, reinterpret_cast<void*>(ObjectRepr)},
    {Py_tp_richcompare, reinterpret_cast<void*>(ObjectRichCompare)},
    {Py_tp_hash, reinterpret_cast<void*>(ObjectHash)},
    {Py_tp_doc, const_cast<char*>("A COM object, called late-bound by member name.")},
    {0, nullptr},
};

PyType_Spec kObjectSpec = {"vlcom.DispatchObject", sizeof(DispatchObject), 0, Py_TPFLAGS_DEFAULT, kObjectSlots};

}  // namespace

bool AddDispatchTypes(PyObject* module) {
  g_memberType = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&kMemberSpec));
  g_objectType = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&kObjectSpec));
  if (!g_memberType || !g_objectType) return false;
  Py_INCREF(g_objectType);
  return PyModule_AddObject(module, "DispatchObject", reinterpret_cast<PyObject*>(g_objectType)) == 0;
}

PyObject* WrapDispatch(IDispatch* object) {
  auto* self = PyObject_New(DispatchObject, g_objectType);
  if (!self) return nullptr;
  self->members = PyDict_New();
  self->dispatch = object;
  object->AddRef();
  if (!self->members) {
    Py_DECREF(self);
    return nullptr;
  }
  return reinterpret_cast<PyObject*>(self);
}

IDispatch* DispatchOf(PyObject* value) {
  return g_objectType && Py_TYPE(value) == g_objectType ? reinterpret_cast<DispatchObject*>(value)->dispatch : nullptr;
}

}  // namespace vlcom
