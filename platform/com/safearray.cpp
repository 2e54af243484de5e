#include "platform/com/safearray.h"

#include <cstdlib>
#include <cstring>

#include "platform/com/dispatch.h"
#include "platform/com/internal.h"

// The element kind is kept in a header just before the SAFEARRAY.
namespace {

constexpr size_t kHeader = 16;

VARTYPE& KindOf(SAFEARRAY* a) { return *reinterpret_cast<VARTYPE*>(reinterpret_cast<char*>(a) - kHeader); }

size_t ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN: return sizeof(void*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return vl::com_internal::ScalarSize(vt);
  }
}

USHORT FeaturesOf(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR: return FADF_BSTR | FADF_HAVEVARTYPE;
    case VT_DISPATCH: return FADF_DISPATCH | FADF_HAVEVARTYPE;
    case VT_UNKNOWN: return FADF_UNKNOWN | FADF_HAVEVARTYPE;
    case VT_VARIANT: return FADF_VARIANT | FADF_HAVEVARTYPE;
    default: return FADF_HAVEVARTYPE;
  }
}

size_t CountOf(const SAFEARRAY* a) {
  size_t n = 1;
  for (USHORT d = 0; d < a->cDims; ++d) n *= a->rgsabound[d].cElements;
  return n;
}

SAFEARRAY* AllocateDescriptor(UINT dims) {
  size_t bytes = kHeader + sizeof(SAFEARRAY) + (dims - 1) * sizeof(SAFEARRAYBOUND);
  char* block = static_cast<char*>(std::calloc(1, bytes));
  return block ? reinterpret_cast<SAFEARRAY*>(block + kHeader) : nullptr;
}

void FreeDescriptor(SAFEARRAY* a) { std::free(reinterpret_cast<char*>(a) - kHeader); }

void ReleaseElements(SAFEARRAY* a, size_t from, size_t to) {
  const VARTYPE vt = KindOf(a);
  for (size_t i = from; i < to; ++i) {
    void* element = static_cast<char*>(a->pvData) + i * a->cbElements;
    if (vt == VT_BSTR) {
      SysFreeString(*static_cast<BSTR*>(element));
    } else if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
      if (auto* p = *static_cast<IUnknown**>(element)) p->Release();
    } else if (vt == VT_VARIANT) {
      VariantClear(static_cast<VARIANT*>(element));
    }
  }
}

// Copies one element value of kind `vt` from `src` into the empty slot `dest`.
HRESULT CopyElement(VARTYPE vt, void* dest, const void* src, size_t size) {
  if (vt == VT_BSTR) {
    BSTR text = *static_cast<const BSTR*>(src);
    BSTR copy = text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr;
    if (text && !copy) return E_OUTOFMEMORY;
    *static_cast<BSTR*>(dest) = copy;
  } else if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
    IUnknown* p = *static_cast<IUnknown* const*>(src);
    if (p) p->AddRef();
    *static_cast<IUnknown**>(dest) = p;
  } else if (vt == VT_VARIANT) {
    VariantInit(static_cast<VARIANT*>(dest));
    return VariantCopy(static_cast<VARIANT*>(dest), static_cast<const VARIANT*>(src));
  } else {
    std::memcpy(dest, src, size);
  }
  return S_OK;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds) {
  const size_t size = ElementSize(vt);
  if (dims == 0 || !bounds || size == 0 || dims > 64) return nullptr;
  SAFEARRAY* a = AllocateDescriptor(dims);
  if (!a) return nullptr;
  KindOf(a) = vt;
  a->cDims = static_cast<USHORT>(dims);
  a->fFeatures = FeaturesOf(vt);
  a->cbElements = static_cast<ULONG>(size);
  std::memcpy(a->rgsabound, bounds, dims * sizeof(SAFEARRAYBOUND));
  size_t count = CountOf(a);
  if (count > 0) {
    a->pvData = std::calloc(count, size);  // zero is VT_EMPTY, a null BSTR, a null pointer
    if (!a->pvData) {
      FreeDescriptor(a);
      return nullptr;
    }
  }
  return a;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
  SAFEARRAYBOUND bound{elements, lowerBound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* a) {
  if (!a) return S_OK;
  if (a->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  if (a->pvData) ReleaseElements(a, 0, CountOf(a));
  std::free(a->pvData);
  FreeDescriptor(a);
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* a, SAFEARRAY** copy) {
  if (!a || !copy) return E_INVALIDARG;
  *copy = nullptr;
  SAFEARRAY* c = SafeArrayCreate(KindOf(a), a->cDims, a->rgsabound);
  if (!c) return E_OUTOFMEMORY;
  const size_t count = CountOf(a);
  for (size_t i = 0; i < count; ++i) {
    HRESULT hr = CopyElement(KindOf(a), static_cast<char*>(c->pvData) + i * a->cbElements,
                             static_cast<char*>(a->pvData) + i * a->cbElements, a->cbElements);
    if (FAILED(hr)) {
      SafeArrayDestroy(c);
      return hr;
    }
  }
  *copy = c;
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* a) { return a ? a->cDims : 0; }
UINT SafeArrayGetElemsize(SAFEARRAY* a) { return a ? a->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* a, VARTYPE* vt) {
  if (!a || !vt) return E_INVALIDARG;
  *vt = KindOf(a);
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* a, UINT dim, LONG* bound) {
  if (!a || !bound) return E_INVALIDARG;
  if (dim < 1 || dim > a->cDims) return DISP_E_BADINDEX;
  *bound = a->rgsabound[dim - 1].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* a, UINT dim, LONG* bound) {
  if (!a || !bound) return E_INVALIDARG;
  if (dim < 1 || dim > a->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& b = a->rgsabound[dim - 1];
  *bound = static_cast<LONG>(static_cast<int64_t>(b.lLbound) + static_cast<int64_t>(b.cElements) - 1);
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* a) {
  if (!a) return E_INVALIDARG;
  ++a->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* a) {
  if (!a) return E_INVALIDARG;
  if (a->cLocks == 0) return E_UNEXPECTED;
  --a->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* a, void** data) {
  if (!a || !data) return E_INVALIDARG;
  ++a->cLocks;
  *data = a->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* a) { return SafeArrayUnlock(a); }

HRESULT SafeArrayPtrOfIndex(SAFEARRAY* a, const LONG* indices, void** element) {
  if (!a || !indices || !element) return E_INVALIDARG;
  size_t offset = 0, stride = 1;
  for (USHORT d = 0; d < a->cDims; ++d) {  // indices[0] varies fastest
    const SAFEARRAYBOUND& b = a->rgsabound[d];
    int64_t i = static_cast<int64_t>(indices[d]) - b.lLbound;
    if (i < 0 || i >= static_cast<int64_t>(b.cElements)) return DISP_E_BADINDEX;
    offset += static_cast<size_t>(i) * stride;
    stride *= b.cElements;
  }
  *element = static_cast<char*>(a->pvData) + offset * a->cbElements;
  return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* a, const LONG* indices, const void* value) {
  void* slot = nullptr;
  HRESULT hr = SafeArrayPtrOfIndex(a, indices, &slot);
  if (FAILED(hr)) return hr;
  const VARTYPE vt = KindOf(a);
  // BSTR and interface elements are passed as the value itself, not a pointer to it.
  const void* src = (vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN) ? &value : value;
  unsigned char fresh[sizeof(VARIANT)];
  hr = CopyElement(vt, fresh, src, a->cbElements);
  if (FAILED(hr)) return hr;
  size_t index = (static_cast<char*>(slot) - static_cast<char*>(a->pvData)) / a->cbElements;
  ReleaseElements(a, index, index + 1);
  std::memcpy(slot, fresh, a->cbElements);
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* a, const LONG* indices, void* value) {
  if (!value) return E_INVALIDARG;
  void* slot = nullptr;
  HRESULT hr = SafeArrayPtrOfIndex(a, indices, &slot);
  if (FAILED(hr)) return hr;
  return CopyElement(KindOf(a), value, slot, a->cbElements);
}

HRESULT SafeArrayRedim(SAFEARRAY* a, const SAFEARRAYBOUND* lastBound) {
  if (!a || !lastBound) return E_INVALIDARG;
  if (a->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  const size_t oldCount = CountOf(a);
  SAFEARRAYBOUND& last = a->rgsabound[a->cDims - 1];
  SAFEARRAYBOUND old = last;
  last = *lastBound;
  const size_t newCount = CountOf(a);
  if (newCount < oldCount) ReleaseElements(a, newCount, oldCount);
  void* data = newCount ? std::realloc(a->pvData, newCount * a->cbElements) : nullptr;
  if (newCount && !data) {
    last = old;
    return E_OUTOFMEMORY;
  }
  if (!newCount) std::free(a->pvData);
  if (newCount > oldCount)
    std::memset(static_cast<char*>(data) + oldCount * a->cbElements, 0, (newCount - oldCount) * a->cbElements);
  a->pvData = data;
  return S_OK;
}
