#pragma once
// What every web test object has: its data object, made when the object is constructed, and
// the way a container or the root hands out a new test object bound to a name.
#include <memory>
#include <new>
#include <string>

#include "client/common/comerror/comerror.h"
#include "client/common/log/log.h"
#include "client/web/ferrund/data/objectdata.h"
#include "platform/com/object.h"
#include "platform/com/smartptr.h"

namespace ferrund {  // the desktop package has a CTestObject of its own

class CTestObject {
 public:
  const std::shared_ptr<CObjectData>& Data() const { return m_data; }
  void Init(const std::wstring& name) { m_data->Init(name); }
  void Init(const std::shared_ptr<CObjectData>& parent, const std::wstring& name) { m_data->Init(parent, name); }

 protected:
  // FinalConstruct of a test object: its data object of that class.
  HRESULT MakeData(const wchar_t* className) {
    m_data.reset(new (std::nothrow) CObjectData(className));
    return m_data ? S_OK : E_OUTOFMEMORY;
  }
  std::shared_ptr<CObjectData> m_data;
};

}  // namespace ferrund

// The text of a BSTR argument; a null BSTR (an argument left out) is empty.
inline std::wstring ArgText(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

// What the members that do nothing answer: S_OK, the out value cleared (null or 0).
template <class T>
HRESULT ClearOut(T* out) {
  if (out) *out = T();
  return S_OK;
}

// A new T, asked for I into `out` and bound by `bind(T*)`. An empty name fails with
// "input params error." and creates nothing; a failed creation returns its HRESULT.
template <class T, class I, class Bind>
HRESULT CreateTestObject(BSTR name, const wchar_t* source, IDispatch** out, Bind bind) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!name || !*name) {
    VL_LOG_ERROR(L"input params error.");
    return SetComError(E_FAIL, source, L"input params error.");
  }
  CComObject<T>* object = nullptr;
  HRESULT hr = CComObject<T>::CreateInstance(&object);
  if (FAILED(hr)) return SetComError(hr, source, L"the test object cannot be created.");
  CComPtr<I> itf;
  object->AddRef();
  hr = object->QueryInterface(IID_OF(I), reinterpret_cast<void**>(&itf));
  object->Release();
  if (FAILED(hr)) return hr;
  bind(static_cast<T*>(object));
  *out = static_cast<IDispatch*>(itf.Detach());
  return S_OK;
}

// A child of a container, bound beneath the container's data object.
template <class T, class I>
HRESULT CreateChildObject(const std::shared_ptr<CObjectData>& parent, BSTR name, const wchar_t* source,
                          IDispatch** out) {
  return CreateTestObject<T, I>(name, source, out, [&](T* child) { child->Init(parent, ArgText(name)); });
}
