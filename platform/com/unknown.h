#pragma once
// IUnknown, interface identities and the method-declaration vocabulary of our COM layer.
//
// An interface is a C++ abstract class with virtual methods that return HRESULT. Its IID is
// declared beside it with VL_DEFINE_IID, which also makes it known to IID_OF, CComPtr and the
// QueryInterface helpers:
//
//   struct IFoo : IUnknown {
//     STDMETHOD(Bar)(LONG value) = 0;
//   };
//   VL_DEFINE_IID(IFoo, "{01234567-89AB-CDEF-0123-456789ABCDEF}")
#include "platform/base/guid.h"
#include "platform/base/hresult.h"
#include "platform/base/types.h"

#define STDMETHODCALLTYPE
#define STDMETHOD(method) virtual HRESULT method
#define STDMETHOD_(type, method) virtual type method
#define STDMETHODIMP HRESULT
#define STDMETHODIMP_(type) type
#define STDAPI extern "C" VL_EXPORT HRESULT

typedef wchar_t OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef DWORD LCID;
typedef LONG DISPID;
typedef DISPID MEMBERID;
typedef DWORD CLSCTX_T;

#define IID_NULL GUID_NULL
#define CLSID_NULL GUID_NULL

#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800

// The identity of an interface type: IID_OF(IFoo). VL_DEFINE_IID declares it beside the
// interface, in the interface's namespace; an interface without one does not compile where
// its identity is needed (it never silently takes its base's).
template <class I>
struct VlIidTag {};
#define IID_OF(I) VlIidOf(::VlIidTag<I>{})

#define VL_DEFINE_IID(I, text)                   \
  inline constexpr IID IID_##I = MakeGuid(text); \
  constexpr const IID& VlIidOf(::VlIidTag<I>) { return IID_##I; }

struct IUnknown {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) = 0;
  STDMETHOD_(ULONG, AddRef)() = 0;
  STDMETHOD_(ULONG, Release)() = 0;
};
VL_DEFINE_IID(IUnknown, "{00000000-0000-0000-C000-000000000046}")
typedef IUnknown* LPUNKNOWN;

struct IClassFactory : IUnknown {
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID riid, void** ppv) = 0;
  STDMETHOD(LockServer)(BOOL lock) = 0;
};
VL_DEFINE_IID(IClassFactory, "{00000001-0000-0000-C000-000000000046}")

// Task memory (what a callee allocates and its caller frees).
void* CoTaskMemAlloc(size_t bytes);
void* CoTaskMemRealloc(void* block, size_t bytes);
void CoTaskMemFree(void* block);
