#include "platform/com/variant.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/base/wide.h"
#include "platform/com/dispatch.h"
#include "platform/com/internal.h"
#include "platform/com/safearray.h"

namespace vl::com_internal {

size_t ScalarSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR: return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8: return 8;
    default: return 0;
  }
}

void Fatal(const std::string& message) {
  std::fprintf(stderr, "vl_com: %s\n", message.c_str());
  std::abort();
}

}  // namespace vl::com_internal

using vl::com_internal::ScalarSize;

void VariantInit(VARIANT* v) {
  if (!v) return;
  std::memset(v, 0, sizeof *v);
  v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  HRESULT hr = S_OK;
  if (!(v->vt & VT_BYREF)) {
    if (v->vt & VT_ARRAY) {
      hr = SafeArrayDestroy(v->parray);
      if (FAILED(hr)) return hr;
    } else if (v->vt == VT_BSTR) {
      SysFreeString(v->bstrVal);
    } else if ((v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) && v->punkVal) {
      v->punkVal->Release();
    }
  }
  VariantInit(v);
  return hr;
}

namespace {

// A copy of what `src` holds (not by reference), into an empty `dest`.
HRESULT CopyValue(VARIANT* dest, const VARIANT* src) {
  *dest = *src;
  if (src->vt & VT_BYREF) return S_OK;
  if (src->vt & VT_ARRAY) {
    dest->parray = nullptr;
    HRESULT hr = src->parray ? SafeArrayCopy(src->parray, &dest->parray) : S_OK;
    if (FAILED(hr)) VariantInit(dest);
    return hr;
  }
  if (src->vt == VT_BSTR && src->bstrVal) {
    dest->bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
    if (!dest->bstrVal) {
      VariantInit(dest);
      return E_OUTOFMEMORY;
    }
  } else if ((src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) && src->punkVal) {
    src->punkVal->AddRef();
  }
  return S_OK;
}

// What a by-reference variant refers to, as a value of its own.
HRESULT Dereference(VARIANT* dest, const VARIANT* src) {
  const VARTYPE vt = src->vt & ~VT_BYREF;
  if (!src->byref) return E_INVALIDARG;
  if (vt == VT_VARIANT) return CopyValue(dest, src->pvarVal);
  VARIANT value;
  VariantInit(&value);
  value.vt = vt;
  if (vt & VT_ARRAY) {
    value.parray = *src->pparray;
  } else if (vt == VT_BSTR) {
    value.bstrVal = *src->pbstrVal;
  } else if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
    value.punkVal = *src->ppunkVal;
  } else if (size_t size = ScalarSize(vt)) {
    std::memcpy(&value.llVal, src->byref, size);
  } else {
    return DISP_E_BADVARTYPE;
  }
  return CopyValue(dest, &value);
}

}  // namespace

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  VARIANT copy;
  HRESULT hr = CopyValue(&copy, src);
  if (FAILED(hr)) return hr;
  VariantClear(dest);
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  VARIANT copy;
  HRESULT hr = (src->vt & VT_BYREF) ? Dereference(&copy, src) : CopyValue(&copy, src);
  if (FAILED(hr)) return hr;
  VariantClear(dest);
  *dest = copy;
  return S_OK;
}

void VariantSetMissing(VARIANT* v) {
  VariantInit(v);
  v->vt = VT_ERROR;
  v->scode = DISP_E_PARAMNOTFOUND;
}

BOOL VariantIsMissing(const VARIANT* v) {
  return v && v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND ? TRUE : FALSE;
}

namespace {

// A number on its way between kinds.
struct Number {
  enum Kind { kSigned, kUnsigned, kReal } kind = kSigned;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
};

bool IsNumericKind(VARTYPE vt) { return ScalarSize(vt) != 0; }

Number ReadNumber(const VARIANT& v) {
  Number n;
  switch (v.vt) {
    case VT_I1: n.i = v.cVal; break;
    case VT_I2: n.i = v.iVal; break;
    case VT_BOOL: n.i = v.boolVal ? -1 : 0; break;
    case VT_I4:
    case VT_INT:
    case VT_ERROR: n.i = v.lVal; break;
    case VT_I8: n.i = v.llVal; break;
    case VT_UI1:
      n.kind = Number::kUnsigned;
      n.u = v.bVal;
      break;
    case VT_UI2:
      n.kind = Number::kUnsigned;
      n.u = v.uiVal;
      break;
    case VT_UI4:
    case VT_UINT:
      n.kind = Number::kUnsigned;
      n.u = v.ulVal;
      break;
    case VT_UI8:
      n.kind = Number::kUnsigned;
      n.u = v.ullVal;
      break;
    case VT_R4:
      n.kind = Number::kReal;
      n.d = v.fltVal;
      break;
    case VT_R8:
      n.kind = Number::kReal;
      n.d = v.dblVal;
      break;
    default: break;
  }
  return n;
}

// Integers in range [lo, hi]; reals round half to even, as the system rounds.
template <class T>
HRESULT ToInteger(const Number& n, T* out) {
  using L = std::numeric_limits<T>;
  if (n.kind == Number::kReal) {
    if (!std::isfinite(n.d)) return DISP_E_OVERFLOW;
    double r = std::nearbyint(n.d);
    // L::min() is exact in a double, and so is L::max() + 1 (a power of two).
    if (r < static_cast<double>(L::min()) || r >= std::ldexp(1.0, L::digits)) return DISP_E_OVERFLOW;
    *out = static_cast<T>(r);
    return S_OK;
  }
  if (n.kind == Number::kUnsigned) {
    if (n.u > static_cast<uint64_t>(L::max())) return DISP_E_OVERFLOW;
    *out = static_cast<T>(n.u);
    return S_OK;
  }
  if (n.i < 0 && !L::is_signed) return DISP_E_OVERFLOW;
  if (L::is_signed ? (n.i < static_cast<int64_t>(L::min()) || n.i > static_cast<int64_t>(L::max()))
                   : static_cast<uint64_t>(n.i) > static_cast<uint64_t>(L::max()))
    return DISP_E_OVERFLOW;
  *out = static_cast<T>(n.i);
  return S_OK;
}

double ToReal(const Number& n) {
  return n.kind == Number::kReal       ? n.d
         : n.kind == Number::kUnsigned ? static_cast<double>(n.u)
                                       : static_cast<double>(n.i);
}

bool IsZero(const Number& n) {
  return n.kind == Number::kReal ? n.d == 0 : n.kind == Number::kUnsigned ? n.u == 0 : n.i == 0;
}

HRESULT WriteNumber(const Number& n, VARTYPE vt, VARIANT* out) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  HRESULT hr = S_OK;
  switch (vt) {
    case VT_I1: hr = ToInteger(n, &v.cVal); break;
    case VT_I2: hr = ToInteger(n, &v.iVal); break;
    case VT_I4:
    case VT_INT:
    case VT_ERROR: hr = ToInteger(n, &v.lVal); break;
    case VT_I8: hr = ToInteger(n, &v.llVal); break;
    case VT_UI1: hr = ToInteger(n, &v.bVal); break;
    case VT_UI2: hr = ToInteger(n, &v.uiVal); break;
    case VT_UI4:
    case VT_UINT: hr = ToInteger(n, &v.ulVal); break;
    case VT_UI8: hr = ToInteger(n, &v.ullVal); break;
    case VT_BOOL: v.boolVal = IsZero(n) ? VARIANT_FALSE : VARIANT_TRUE; break;
    case VT_R8: v.dblVal = ToReal(n); break;
    case VT_R4: {
      double d = ToReal(n);
      if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return DISP_E_OVERFLOW;
      v.fltVal = static_cast<float>(d);
      break;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
  if (FAILED(hr)) return hr;
  *out = v;
  return S_OK;
}

// Decimal text: an integer, or a real with an optional fraction and exponent.
HRESULT ParseNumber(BSTR text, VARTYPE target, Number* n) {
  std::wstring s(TrimWide(BstrView(text)));
  if (target == VT_BOOL) {
    std::wstring lower = ToLowerWide(s);
    if (lower == L"true" || lower == L"#true#") {
      n->i = -1;
      return S_OK;
    }
    if (lower == L"false" || lower == L"#false#") {
      n->i = 0;
      return S_OK;
    }
  }
  if (s.empty() || s.find_first_not_of(L"0123456789+-.eE") != std::wstring::npos) return DISP_E_TYPEMISMATCH;
  wchar_t* end = nullptr;
  errno = 0;
  if (s.find_first_of(L".eE") == std::wstring::npos) {
    long long i = std::wcstoll(s.c_str(), &end, 10);
    if (*end == 0 && errno == 0) {
      n->kind = Number::kSigned;
      n->i = i;
      return S_OK;
    }
    if (*end == 0 && s[0] != L'-') {
      errno = 0;
      unsigned long long u = std::wcstoull(s.c_str(), &end, 10);
      if (*end == 0 && errno == 0) {
        n->kind = Number::kUnsigned;
        n->u = u;
        return S_OK;
      }
    }
  }
  errno = 0;
  double d = std::wcstod(s.c_str(), &end);
  if (*end != 0) return DISP_E_TYPEMISMATCH;
  if (errno == ERANGE && std::isinf(d)) return DISP_E_OVERFLOW;
  n->kind = Number::kReal;
  n->d = d;
  return S_OK;
}

// Up to `digits` significant digits, as "0.1", "123456789012345", "1E+20".
std::wstring FormatReal(double d, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", digits, d);
  std::string s = buf;
  size_t e = s.find('E');
  if (e != std::string::npos) {  // no zero padding in the exponent
    size_t first = e + 2;
    while (first + 1 < s.size() && s[first] == '0') s.erase(first, 1);
  }
  return std::wstring(s.begin(), s.end());
}

HRESULT NumberToText(const VARIANT& src, USHORT flags, BSTR* out) {
  std::wstring text;
  if (src.vt == VT_BOOL) {
    text = (flags & VARIANT_ALPHABOOL) ? (src.boolVal ? L"True" : L"False") : (src.boolVal ? L"-1" : L"0");
  } else {
    Number n = ReadNumber(src);
    if (n.kind == Number::kReal)
      text = FormatReal(n.d, src.vt == VT_R4 ? 7 : 15);
    else if (n.kind == Number::kUnsigned)
      text = std::to_wstring(n.u);
    else
      text = std::to_wstring(n.i);
  }
  *out = SysAllocStringView(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The value property (DISPID_VALUE) of an object.
HRESULT DefaultValue(IDispatch* object, VARIANT* out) {
  if (!object) return DISP_E_TYPEMISMATCH;
  DISPPARAMS none{};
  VariantInit(out);
  HRESULT hr =
      object->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, out, nullptr, nullptr);
  return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
}

HRESULT Convert(const VARIANT& src, USHORT flags, VARTYPE vt, VARIANT* out) {
  VariantInit(out);
  if (src.vt == vt) return CopyValue(out, &src);
  if ((vt & (VT_ARRAY | VT_BYREF)) || (src.vt & VT_ARRAY)) return DISP_E_TYPEMISMATCH;
  if (vt == VT_EMPTY) return S_OK;
  if (vt == VT_NULL || src.vt == VT_NULL) return DISP_E_TYPEMISMATCH;
  if (src.vt == VT_DISPATCH && vt != VT_UNKNOWN) {
    if (flags & VARIANT_NOVALUEPROP) return DISP_E_TYPEMISMATCH;
    VARIANT value;
    HRESULT hr = DefaultValue(src.pdispVal, &value);
    if (FAILED(hr)) return hr;
    hr = value.vt == VT_DISPATCH ? DISP_E_TYPEMISMATCH : Convert(value, flags, vt, out);
    VariantClear(&value);
    return hr;
  }
  if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
    out->vt = vt;
    if (src.vt == VT_EMPTY) return S_OK;
    if ((src.vt != VT_UNKNOWN && src.vt != VT_DISPATCH) || !src.punkVal) return DISP_E_TYPEMISMATCH;
    HRESULT hr = src.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                             reinterpret_cast<void**>(&out->punkVal));
    if (FAILED(hr)) VariantInit(out);
    return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
  }
  if (vt == VT_BSTR) {
    out->vt = VT_BSTR;
    if (src.vt == VT_EMPTY) {
      out->bstrVal = SysAllocString(L"");
      return S_OK;
    }
    if (!IsNumericKind(src.vt) || src.vt == VT_ERROR) {
      out->vt = VT_EMPTY;
      return DISP_E_TYPEMISMATCH;
    }
    return NumberToText(src, flags, &out->bstrVal);
  }
  if (!IsNumericKind(vt)) return DISP_E_BADVARTYPE;
  Number n;
  if (src.vt == VT_BSTR) {
    HRESULT hr = ParseNumber(src.bstrVal, vt, &n);
    if (FAILED(hr)) return hr;
  } else if (src.vt != VT_EMPTY) {
    if (!IsNumericKind(src.vt) || ((src.vt == VT_ERROR) != (vt == VT_ERROR))) return DISP_E_TYPEMISMATCH;
    n = ReadNumber(src);
  }
  return WriteNumber(n, vt, out);
}

}  // namespace

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  VARIANT value;
  HRESULT hr;
  if (src->vt & VT_BYREF) {
    VARIANT deref;
    VariantInit(&deref);
    hr = Dereference(&deref, src);
    if (FAILED(hr)) return hr;
    hr = Convert(deref, flags, vt, &value);
    VariantClear(&deref);
  } else {
    hr = Convert(*src, flags, vt, &value);
  }
  if (FAILED(hr)) return hr;
  VariantClear(dest);
  *dest = value;
  return S_OK;
}

HRESULT VariantChangeTypeEx(VARIANT* dest, const VARIANT* src, LCID, USHORT flags, VARTYPE vt) {
  return VariantChangeType(dest, src, flags, vt);
}
