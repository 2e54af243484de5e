#pragma once
// COM objects: reference counting, QueryInterface from a list of interfaces, the module
// lock of the library the object lives in, and aggregation.
//
//   class CCalculator : public CComObjectRoot, public CDispatchImpl<ICalculator> {
//    public:
//     using Interfaces = InterfaceList<ICalculator>;  // IUnknown and IDispatch are implied
//     HRESULT FinalConstruct();                        // optional
//     void FinalRelease();                             // optional
//     STDMETHODIMP Add(LONG a, LONG b, LONG* sum) override;
//   };
//   CComPtr<ICalculator> calc;
//   HRESULT hr = CreateComObject<CCalculator>(&calc);
#include <atomic>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/com/dispatch.h"
#include "platform/com/errorinfo.h"

// The lock count of the library (server module) that this code is compiled into: live
// objects, class factories and LockServer locks. Hidden, so each library has its own.
__attribute__((visibility("hidden"))) inline std::atomic<LONG>& VlModuleLockCount() {
  static std::atomic<LONG> count{0};
  return count;
}
inline void ModuleLock() { ++VlModuleLockCount(); }
inline void ModuleUnlock() { --VlModuleLockCount(); }
inline LONG ModuleLockCount() { return VlModuleLockCount().load(); }

template <class... I>
struct InterfaceList {};

// The base of every object class: defaults for the construction hooks.
class CComObjectRoot {
 public:
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}
};

namespace vl_detail {

template <class T, class I, class... Rest>
void* FindDispatch(T* self) {
  if constexpr (std::is_base_of_v<IDispatch, I>) {
    return static_cast<IDispatch*>(static_cast<I*>(self));
  } else if constexpr (sizeof...(Rest) > 0) {
    return FindDispatch<T, Rest...>(self);
  } else {
    return nullptr;
  }
}

template <class I, class T>
bool MatchInterface(T* self, REFIID iid, void** found) {
  if (iid != IID_OF(I)) return false;
  *found = static_cast<I*>(self);
  return true;
}

template <class T, class First, class... Rest>
HRESULT QueryInterfaceList(T* self, REFIID iid, void** ppv, InterfaceList<First, Rest...>) {
  if (!ppv) return E_POINTER;
  void* found = nullptr;
  if (iid == IID_IUnknown) {
    found = static_cast<IUnknown*>(static_cast<First*>(self));
  } else if (iid == IID_IDispatch) {
    found = FindDispatch<T, First, Rest...>(self);
  } else {
    (MatchInterface<First>(self, iid, &found) || ... || MatchInterface<Rest>(self, iid, &found));
  }
  *ppv = found;
  if (!found) return E_NOINTERFACE;
  static_cast<IUnknown*>(found)->AddRef();
  return S_OK;
}

}  // namespace vl_detail

// QueryInterface over T::Interfaces: the first one answers IUnknown, the first dispatch
// interface answers IDispatch.
template <class T>
HRESULT QueryInterfaceOf(T* self, REFIID iid, void** ppv) {
  return vl_detail::QueryInterfaceList(self, iid, ppv, typename T::Interfaces{});
}

// The object as created: T with its reference count, holding the module lock while it lives.
template <class T>
class CComObject final : public T {
 public:
  template <class... A>
  explicit CComObject(A&&... args) : T(std::forward<A>(args)...) {
    ModuleLock();
  }
  ~CComObject() {
    this->FinalRelease();
    ModuleUnlock();
  }
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override { return QueryInterfaceOf<T>(this, iid, ppv); }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  // A new object with the reference count 0 (the caller takes the first reference), after
  // FinalConstruct succeeded.
  static HRESULT CreateInstance(CComObject** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto* object = new (std::nothrow) CComObject();
    if (!object) return E_OUTOFMEMORY;
    object->refs_ = 1;  // keeps it alive through FinalConstruct
    HRESULT hr = object->FinalConstruct();
    object->refs_ = 0;
    if (FAILED(hr)) {
      delete object;
      return hr;
    }
    *out = object;
    return S_OK;
  }

 private:
  std::atomic<ULONG> refs_{0};
};

// T aggregated into an outer object: T's IUnknown is the outer one; the inner unknown
// (this object) owns T's life.
template <class T>
class CComAggObject final : public IUnknown {
 public:
  explicit CComAggObject(IUnknown* outer) : contained_(outer) { ModuleLock(); }
  ~CComAggObject() {
    contained_.FinalRelease();
    ModuleUnlock();
  }
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (iid == IID_IUnknown) {
      *ppv = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    return QueryInterfaceOf<T>(&contained_, iid, ppv);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT FinalConstruct() {
    ++refs_;
    HRESULT hr = contained_.FinalConstruct();
    --refs_;
    return hr;
  }

 private:
  struct Contained final : T {
    explicit Contained(IUnknown* outer) : outer(outer) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override { return outer->QueryInterface(iid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return outer->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return outer->Release(); }
    IUnknown* outer;
  };
  Contained contained_;
  std::atomic<ULONG> refs_{0};
};

// Creates a T (or, with an outer unknown, aggregates one; then only IUnknown may be asked)
// and answers interface `iid` of it. The creation function of class factories.
template <class T>
HRESULT CreateComInstance(IUnknown* outer, REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (outer) {
    if (iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    auto* object = new (std::nothrow) CComAggObject<T>(outer);
    if (!object) return E_OUTOFMEMORY;
    HRESULT hr = object->FinalConstruct();
    if (FAILED(hr)) {
      delete object;
      return hr;
    }
    return object->QueryInterface(iid, ppv);
  }
  CComObject<T>* object = nullptr;
  HRESULT hr = CComObject<T>::CreateInstance(&object);
  if (FAILED(hr)) return hr;
  object->AddRef();
  hr = object->QueryInterface(iid, ppv);
  object->Release();
  return hr;
}

template <class T, class I>
HRESULT CreateComObject(I** out) {
  return CreateComInstance<T>(nullptr, IID_OF(I), reinterpret_cast<void**>(out));
}

// ISupportErrorInfo answering S_OK for the listed interfaces and `Other` for the rest.
template <HRESULT Other, class... I>
class CSupportErrorInfoAnswering : public ISupportErrorInfo {
 public:
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override { return ((iid == IID_OF(I)) || ...) ? S_OK : Other; }
};
template <class... I>
using CSupportErrorInfoImpl = CSupportErrorInfoAnswering<S_FALSE, I...>;
