// vlcom: drives our COM servers from Python.
//   calc = vlcom.Dispatch("VlTest.Calculator")    # by ProgID, or "{CLSID}"
//   calc.Add(2, 3); calc.Total = 5; calc.Child("a").Name
//   except vlcom.COMError as e: e.args == (hresult, text, (description, source, helpfile, context, None))
//   vlcom.LoadServer("Ferrund.FerrundCom")      # its library loaded ahead, not yet started
#include <pybind11/pybind11.h>

#include "platform/com/cocreate.h"
#include "platform/com/smartptr.h"
#include "platform/python/com_error.h"
#include "platform/python/dispatch_object.h"

namespace py = pybind11;

namespace {

// Dispatch(progid) creates a registered object; Dispatch(object) gives the object back.
py::object Dispatch(py::object what) {
  if (vlcom::DispatchOf(what.ptr())) return what;
  if (!py::isinstance<py::str>(what)) throw py::type_error("Dispatch takes a ProgID or CLSID text");
  std::wstring name = what.cast<std::wstring>();
  HRESULT hr;
  CComPtr<IDispatch> object;
  {
    py::gil_scoped_release released;
    CLSID clsid;
    hr = CLSIDFromString(name.c_str(), &clsid);
    if (SUCCEEDED(hr))
      hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object));
  }
  if (FAILED(hr)) {
    vlcom::RaiseComError(hr);
    throw py::error_already_set();
  }
  PyObject* wrapped = vlcom::WrapDispatch(object);
  if (!wrapped) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(wrapped);
}

// LoadServer(progid): the server library of a registered class, loaded (with everything it
// links) but not started: its start waits for the first Dispatch.
void LoadServer(const std::wstring& name) {
  HRESULT hr;
  {
    py::gil_scoped_release released;
    CLSID clsid;
    hr = CLSIDFromString(name.c_str(), &clsid);
    if (SUCCEEDED(hr)) hr = CoLoadServerLibrary(clsid);
  }
  if (FAILED(hr)) {
    vlcom::RaiseComError(hr);
    throw py::error_already_set();
  }
}

}  // namespace

PYBIND11_MODULE(vlcom, m) {
  m.doc() = "Late-bound calls into COM servers registered in the user's registry store.";
  CoInitialize(nullptr);
  // The interpreter's exit ends COM here, which shuts the loaded servers down (their threads
  // stop) while the process is still whole. Modules that hold objects register their own
  // handlers later, so theirs run first.
  py::module_::import("atexit").attr("register")(py::cpp_function([] {
    py::gil_scoped_release released;
    CoUninitialize();
  }));
  PyObject* error = vlcom::CreateComErrorClass();
  if (!error || !vlcom::AddDispatchTypes(m.ptr())) throw py::error_already_set();
  m.attr("COMError") = py::reinterpret_steal<py::object>(error);
  m.def("Dispatch", &Dispatch, py::arg("progid"),
        "Creates the registered object of a ProgID (or \"{CLSID}\") and returns it late-bound.");
  m.def("LoadServer", &LoadServer, py::arg("progid"),
        "Loads the server library of a ProgID (or \"{CLSID}\") without starting it.");
}
