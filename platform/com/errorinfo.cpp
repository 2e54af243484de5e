#include "platform/com/errorinfo.h"

#include "platform/com/object.h"
#include "platform/com/smartptr.h"

namespace {

class CErrorInfo : public CComObjectRoot, public IErrorInfo, public ICreateErrorInfo {
 public:
  using Interfaces = InterfaceList<IErrorInfo, ICreateErrorInfo>;

  STDMETHODIMP GetGUID(GUID* guid) override {
    if (!guid) return E_INVALIDARG;
    *guid = guid_;
    return S_OK;
  }
  STDMETHODIMP GetSource(BSTR* out) override { return source_.CopyTo(out); }
  STDMETHODIMP GetDescription(BSTR* out) override { return description_.CopyTo(out); }
  STDMETHODIMP GetHelpFile(BSTR* out) override { return helpFile_.CopyTo(out); }
  STDMETHODIMP GetHelpContext(DWORD* out) override {
    if (!out) return E_INVALIDARG;
    *out = helpContext_;
    return S_OK;
  }

  STDMETHODIMP SetGUID(REFGUID guid) override {
    guid_ = guid;
    return S_OK;
  }
  STDMETHODIMP SetSource(LPOLESTR text) override {
    source_ = text;
    return S_OK;
  }
  STDMETHODIMP SetDescription(LPOLESTR text) override {
    description_ = text;
    return S_OK;
  }
  STDMETHODIMP SetHelpFile(LPOLESTR text) override {
    helpFile_ = text;
    return S_OK;
  }
  STDMETHODIMP SetHelpContext(DWORD context) override {
    helpContext_ = context;
    return S_OK;
  }

 private:
  GUID guid_ = GUID_NULL;
  CComBSTR source_, description_, helpFile_;
  DWORD helpContext_ = 0;
};

// The thread's error information. Released at thread end.
thread_local CComPtr<IErrorInfo> t_errorInfo;

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** out) {
  if (!out) return E_INVALIDARG;
  return CreateComObject<CErrorInfo>(out);
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* info) {
  t_errorInfo = info;
  return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo** info) {
  if (!info) return E_INVALIDARG;
  *info = t_errorInfo.Detach();
  return *info ? S_OK : S_FALSE;
}

HRESULT SetComErrorInfo(HRESULT hr, LPCOLESTR source, LPCOLESTR description, REFGUID iid) {
  CComPtr<ICreateErrorInfo> create;
  if (SUCCEEDED(CreateErrorInfo(&create))) {
    create->SetGUID(iid);
    create->SetSource(const_cast<LPOLESTR>(source));
    create->SetDescription(const_cast<LPOLESTR>(description));
    CComQIPtr<IErrorInfo> info(create.p);
    SetErrorInfo(0, info);
  }
  return hr;
}

BOOL FormatHResultMessage(HRESULT hr, std::wstring* text) {
  struct Entry {
    HRESULT hr;
    const wchar_t* text;
  };
  static const Entry kMessages[] = {
      {S_OK, L"The operation completed successfully."},
      {S_FALSE, L"Incorrect function."},
      {E_NOTIMPL, L"Not implemented"},
      {E_NOINTERFACE, L"No such interface supported"},
      {E_POINTER, L"Invalid pointer"},
      {E_ABORT, L"Operation aborted"},
      {E_FAIL, L"Unspecified error"},
      {E_UNEXPECTED, L"Catastrophic failure"},
      {E_ACCESSDENIED, L"Access is denied."},
      {E_HANDLE, L"The handle is invalid."},
      {E_OUTOFMEMORY, L"Not enough memory resources are available to complete this operation."},
      {E_INVALIDARG, L"The parameter is incorrect."},
      {CLASS_E_NOAGGREGATION, L"Class does not support aggregation (or class object is remote)"},
      {CLASS_E_CLASSNOTAVAILABLE, L"ClassFactory cannot supply requested class"},
      {REGDB_E_READREGDB, L"Could not read key from registry"},
      {REGDB_E_WRITEREGDB, L"Could not write key to registry"},
      {REGDB_E_KEYMISSING, L"Could not find the key in the registry"},
      {REGDB_E_CLASSNOTREG, L"Class not registered"},
      {CO_E_CLASSSTRING, L"Invalid class string"},
      {CO_E_DLLNOTFOUND, L"DLL for class not found"},
      {CO_E_ERRORINDLL, L"Error in the DLL"},
      {SELFREG_E_CLASS, L"Failed to register/unregister class"},
      {CONNECT_E_NOCONNECTION, L"No connection for this connection ID"},
      {CONNECT_E_CANNOTCONNECT, L"Cannot connect"},
      {DISP_E_UNKNOWNINTERFACE, L"Unknown interface."},
      {DISP_E_MEMBERNOTFOUND, L"Member not found."},
      {DISP_E_PARAMNOTFOUND, L"Parameter not found."},
      {DISP_E_TYPEMISMATCH, L"Type mismatch."},
      {DISP_E_UNKNOWNNAME, L"Unknown name."},
      {DISP_E_NONAMEDARGS, L"No named arguments."},
      {DISP_E_BADVARTYPE, L"Bad variable type."},
      {DISP_E_EXCEPTION, L"Exception occurred."},
      {DISP_E_OVERFLOW, L"Out of present range."},
      {DISP_E_BADINDEX, L"Invalid index."},
      {DISP_E_ARRAYISLOCKED, L"Memory is locked."},
      {DISP_E_BADPARAMCOUNT, L"Invalid number of parameters."},
      {DISP_E_PARAMNOTOPTIONAL, L"Parameter not optional."},
  };
  for (const Entry& e : kMessages) {
    if (e.hr == hr) {
      if (text) *text = e.text;
      return TRUE;
    }
  }
  return FALSE;
}
