#include "platform/python/com_error.h"

#include "platform/com/errorinfo.h"
#include "platform/com/smartptr.h"

namespace vlcom {
namespace {

PyObject* g_comError = nullptr;

// A BSTR as str, or None for a null one.
PyObject* TextOrNone(BSTR text) {
  if (!text) Py_RETURN_NONE;
  return PyUnicode_FromWideChar(text, SysStringLen(text));
}

const char kDefinition[] = R"(
class COMError(Exception):
    """A failed COM call: args are (hresult, text, details)."""
    def __init__(self, hresult, text, details):
        super().__init__(hresult, text, details)
        self.hresult = hresult
        self.text = text
        self.details = details
COMError.__module__ = "_ctypes"
)";

}  // namespace

PyObject* CreateComErrorClass() {
  if (g_comError) {
    Py_INCREF(g_comError);
    return g_comError;
  }
  PyObject* globals = PyDict_New();
  if (!globals) return nullptr;
  PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
  PyObject* done = PyRun_String(kDefinition, Py_file_input, globals, globals);
  PyObject* cls = done ? PyDict_GetItemString(globals, "COMError") : nullptr;
  Py_XDECREF(done);
  Py_XINCREF(cls);
  Py_DECREF(globals);
  if (!cls) return nullptr;
  g_comError = cls;  // kept for the life of the process
  Py_INCREF(g_comError);
  return cls;
}

PyObject* RaiseComError(HRESULT hr, EXCEPINFO* excepInfo) {
  EXCEPINFO fromThread{};
  if (hr != DISP_E_EXCEPTION || !excepInfo) {
    FillExcepInfo(hr, &fromThread);
    excepInfo = &fromThread;
  }
  if (excepInfo->pfnDeferredFillIn) excepInfo->pfnDeferredFillIn(excepInfo);
  if (FAILED(excepInfo->scode)) hr = excepInfo->scode;
  CComBSTR description, source, helpFile;
  description.Attach(excepInfo->bstrDescription);
  source.Attach(excepInfo->bstrSource);
  helpFile.Attach(excepInfo->bstrHelpFile);
  const DWORD helpContext = excepInfo->dwHelpContext;
  *excepInfo = EXCEPINFO{};
  std::wstring message;
  PyObject* text = FormatHResultMessage(hr, &message) ? PyUnicode_FromWideChar(message.c_str(), message.size())
                                                      : (Py_INCREF(Py_None), Py_None);
  PyObject* details = Py_BuildValue("(NNNkO)", TextOrNone(description), TextOrNone(source), TextOrNone(helpFile),
                                    static_cast<unsigned long>(helpContext), Py_None);
  PyObject* args = Py_BuildValue("(iNN)", static_cast<int>(hr), text, details);
  if (args && g_comError) {
    PyObject* error = PyObject_Call(g_comError, args, nullptr);
    if (error) {
      PyErr_SetObject(g_comError, error);
      Py_DECREF(error);
    }
  }
  Py_XDECREF(args);
  return nullptr;
}

}  // namespace vlcom
