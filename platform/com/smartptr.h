#pragma once
// Smart pointers over interface references, BSTRs and VARIANTs.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/com/variant.h"

// An owned interface reference.
template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(T* p) : p(p) {  // NOLINT: converting, as callers expect
    if (p) p->AddRef();
  }
  CComPtr(const CComPtr& other) : CComPtr(other.p) {}
  CComPtr(CComPtr&& other) noexcept : p(other.p) { other.p = nullptr; }
  ~CComPtr() { Release(); }
  CComPtr& operator=(T* other) {
    if (other) other->AddRef();
    Release();
    p = other;
    return *this;
  }
  CComPtr& operator=(const CComPtr& other) { return *this = other.p; }
  CComPtr& operator=(CComPtr&& other) noexcept {
    if (this != std::addressof(other)) {
      Release();
      p = other.p;
      other.p = nullptr;
    }
    return *this;
  }

  operator T*() const { return p; }
  T* operator->() const { return p; }
  T& operator*() const { return *p; }
  // For out arguments: an old reference is released first, so reuse never leaks.
  T** operator&() {
    Release();
    return &p;
  }
  bool operator!() const { return p == nullptr; }

  void Release() {
    T* old = p;
    p = nullptr;
    if (old) old->Release();
  }
  void Attach(T* other) {
    Release();
    p = other;
  }
  T* Detach() { return std::exchange(p, nullptr); }
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = p;
    if (p) p->AddRef();
    return S_OK;
  }
  template <class Q>
  HRESULT QueryInterface(Q** out) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!p) return E_POINTER;
    return p->QueryInterface(IID_OF(Q), reinterpret_cast<void**>(out));
  }
  bool IsEqualObject(IUnknown* other) const;

  T* p = nullptr;
};

// An interface reference obtained by QueryInterface from whatever it is given.
template <class T>
class CComQIPtr : public CComPtr<T> {
 public:
  CComQIPtr() = default;
  CComQIPtr(T* p) : CComPtr<T>(p) {}  // NOLINT
  template <class U, class = std::enable_if_t<!std::is_base_of_v<T, U>>>
  CComQIPtr(U* other) {  // NOLINT
    if (other) other->QueryInterface(IID_OF(T), reinterpret_cast<void**>(&this->p));
  }
  template <class U>
  CComQIPtr(const CComPtr<U>& other) : CComQIPtr(other.p) {}  // NOLINT
  CComQIPtr& operator=(T* other) {
    CComPtr<T>::operator=(other);
    return *this;
  }
};

template <class T>
bool CComPtr<T>::IsEqualObject(IUnknown* other) const {
  if (!p || !other) return p == nullptr && other == nullptr;
  CComPtr<IUnknown> a, b;
  p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a.p));
  other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b.p));
  return a.p == b.p;
}

// An owned BSTR.
class CComBSTR {
 public:
  CComBSTR() = default;
  CComBSTR(LPCOLESTR text) : m_str(SysAllocString(text)) {}                // NOLINT
  CComBSTR(std::wstring_view text) : m_str(SysAllocStringView(text)) {}    // NOLINT
  CComBSTR(const std::wstring& text) : m_str(SysAllocStringView(text)) {}  // NOLINT
  CComBSTR(UINT length, LPCOLESTR text) : m_str(SysAllocStringLen(text, length)) {}
  CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}
  CComBSTR(CComBSTR&& other) noexcept : m_str(std::exchange(other.m_str, nullptr)) {}
  ~CComBSTR() { SysFreeString(m_str); }
  CComBSTR& operator=(const CComBSTR& other) {
    if (this != std::addressof(other)) Attach(other.Copy());
    return *this;
  }
  CComBSTR& operator=(CComBSTR&& other) noexcept {
    if (this != std::addressof(other)) Attach(std::exchange(other.m_str, nullptr));
    return *this;
  }
  CComBSTR& operator=(LPCOLESTR text) {
    Attach(SysAllocString(text));
    return *this;
  }

  operator BSTR() const { return m_str; }
  // For out arguments: an old string is freed first, so reuse never leaks.
  BSTR* operator&() {
    Empty();
    return &m_str;
  }
  bool operator!() const { return m_str == nullptr; }
  // Text comparison; a null BSTR equals only a null text.
  bool operator==(LPCOLESTR other) const { return other ? m_str && BstrView(m_str) == other : !m_str; }
  bool operator!=(LPCOLESTR other) const { return !(*this == other); }
  bool operator==(std::wstring_view other) const { return m_str && BstrView(m_str) == other; }
  bool operator!=(std::wstring_view other) const { return !(*this == other); }

  UINT Length() const { return SysStringLen(m_str); }
  std::wstring_view View() const { return BstrView(m_str); }
  std::wstring ToWide() const { return std::wstring(View()); }
  std::string ToUtf8() const { return BstrToUtf8(m_str); }
  BSTR Copy() const { return m_str ? SysAllocStringLen(m_str, Length()) : nullptr; }
  HRESULT CopyTo(BSTR* out) const {
    if (!out) return E_POINTER;
    *out = Copy();
    return (m_str && !*out) ? E_OUTOFMEMORY : S_OK;
  }
  void Attach(BSTR text) {
    if (text != m_str) SysFreeString(m_str);
    m_str = text;
  }
  BSTR Detach() { return std::exchange(m_str, nullptr); }
  void Empty() { Attach(nullptr); }
  HRESULT Append(std::wstring_view text);
  CComBSTR& operator+=(std::wstring_view text) {
    Append(text);
    return *this;
  }

  BSTR m_str = nullptr;
};

inline HRESULT CComBSTR::Append(std::wstring_view text) {
  std::wstring joined(View());
  joined += text;
  BSTR fresh = SysAllocStringView(joined);
  if (!fresh) return E_OUTOFMEMORY;
  Attach(fresh);
  return S_OK;
}

// An owned VARIANT; it is a VARIANT, so it can be passed where one is expected.
class CComVariant : public VARIANT {
 public:
  CComVariant() { VariantInit(this); }
  CComVariant(const VARIANT& other) {  // NOLINT
    VariantInit(this);
    VariantCopy(this, &other);
  }
  CComVariant(const CComVariant& other) : CComVariant(static_cast<const VARIANT&>(other)) {}
  CComVariant(CComVariant&& other) noexcept : VARIANT(other) { VariantInit(&other); }
  CComVariant(bool value) { SetScalar(VT_BOOL, &VARIANT::boolVal, value ? VARIANT_TRUE : VARIANT_FALSE); }  // NOLINT
  CComVariant(int value) { SetScalar(VT_I4, &VARIANT::lVal, value); }                                       // NOLINT
  CComVariant(UINT value) { SetScalar(VT_UI4, &VARIANT::ulVal, value); }                                    // NOLINT
  CComVariant(SHORT value) { SetScalar(VT_I2, &VARIANT::iVal, value); }                                     // NOLINT
  CComVariant(BYTE value) { SetScalar(VT_UI1, &VARIANT::bVal, value); }                                     // NOLINT
  CComVariant(LONGLONG value) { SetScalar(VT_I8, &VARIANT::llVal, value); }                                 // NOLINT
  CComVariant(long long value) { SetScalar(VT_I8, &VARIANT::llVal, static_cast<LONGLONG>(value)); }         // NOLINT
  CComVariant(ULONGLONG value) { SetScalar(VT_UI8, &VARIANT::ullVal, value); }                              // NOLINT
  CComVariant(double value) { SetScalar(VT_R8, &VARIANT::dblVal, value); }                                  // NOLINT
  CComVariant(float value) { SetScalar(VT_R4, &VARIANT::fltVal, value); }                                   // NOLINT
  CComVariant(LPCOLESTR text) { SetBstr(SysAllocString(text ? text : L"")); }                               // NOLINT
  CComVariant(std::wstring_view text) { SetBstr(SysAllocStringView(text)); }                                // NOLINT
  CComVariant(const std::wstring& text) { SetBstr(SysAllocStringView(text)); }                              // NOLINT
  CComVariant(const CComBSTR& text) { SetBstr(text.Copy()); }                                               // NOLINT
  CComVariant(const char* utf8) { SetBstr(SysAllocStringUtf8(utf8 ? utf8 : "")); }                          // NOLINT
  CComVariant(IDispatch* object);                                                                           // NOLINT
  CComVariant(IUnknown* object);                                                                            // NOLINT
  ~CComVariant() { VariantClear(this); }

  CComVariant& operator=(const CComVariant& other) {
    if (this != std::addressof(other)) VariantCopy(this, &other);
    return *this;
  }
  CComVariant& operator=(CComVariant&& other) noexcept {
    if (this != std::addressof(other)) {
      VariantClear(this);
      static_cast<VARIANT&>(*this) = other;
      VariantInit(&other);
    }
    return *this;
  }

  HRESULT Clear() { return VariantClear(this); }
  HRESULT Copy(const VARIANT* src) { return VariantCopy(this, src); }
  HRESULT CopyTo(VARIANT* dest) const { return dest ? VariantCopy(dest, this) : E_POINTER; }
  // Takes over `src` (left VT_EMPTY).
  HRESULT Attach(VARIANT* src) {
    if (!src) return E_POINTER;
    VariantClear(this);
    static_cast<VARIANT&>(*this) = *src;
    VariantInit(src);
    return S_OK;
  }
  // Hands the value over to `dest` (cleared first) and leaves this VT_EMPTY.
  HRESULT Detach(VARIANT* dest) {
    if (!dest) return E_POINTER;
    VariantClear(dest);
    *dest = *this;
    VariantInit(this);
    return S_OK;
  }
  HRESULT ChangeType(VARTYPE vt, const VARIANT* src = nullptr) {
    return VariantChangeType(this, src ? src : this, 0, vt);
  }

 private:
  template <class F, class V>
  void SetScalar(VARTYPE type, F VARIANT::*field, V value) {
    VariantInit(this);
    vt = type;
    this->*field = static_cast<F>(value);
  }
  void SetBstr(BSTR text) {
    VariantInit(this);
    vt = VT_BSTR;
    bstrVal = text;
  }
};
