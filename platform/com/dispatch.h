#pragma once
// IDispatch: late-bound calls by name and DISPID with VARIANT arguments.
// A server implements it from its interface's member table (dispimpl.h).
#include "platform/com/variant.h"

struct ITypeInfo;  // type libraries are not used; GetTypeInfo answers E_NOTIMPL

struct DISPPARAMS {
  VARIANTARG* rgvarg;  // the arguments in reverse order: the last one first
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;  // the HRESULT of the failed method
};

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8

#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
#define DISPID_PROPERTYPUT (-3)
#define DISPID_NEWENUM (-4)
#define DISPID_EVALUATE (-5)
#define DISPID_THIS (-613)

struct IDispatch : IUnknown {
  STDMETHOD(GetTypeInfoCount)(UINT* count) = 0;
  STDMETHOD(GetTypeInfo)(UINT index, LCID lcid, ITypeInfo** info) = 0;
  STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) = 0;
  STDMETHOD(Invoke)
  (DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
   UINT* argErr) = 0;
};
VL_DEFINE_IID(IDispatch, "{00020400-0000-0000-C000-000000000046}")
typedef IDispatch* LPDISPATCH;

// The script engines' extension of IDispatch (event listeners registered on a document).
struct IServiceProvider;
struct IDispatchEx : IDispatch {
  STDMETHOD(GetDispID)(BSTR name, DWORD flags, DISPID* id) = 0;
  STDMETHOD(InvokeEx)
  (DISPID id, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
   IServiceProvider* caller) = 0;
  STDMETHOD(DeleteMemberByName)(BSTR name, DWORD flags) = 0;
  STDMETHOD(DeleteMemberByDispID)(DISPID id) = 0;
  STDMETHOD(GetMemberProperties)(DISPID id, DWORD fetchFlags, DWORD* flags) = 0;
  STDMETHOD(GetMemberName)(DISPID id, BSTR* name) = 0;
  STDMETHOD(GetNextDispID)(DWORD flags, DISPID id, DISPID* next) = 0;
  STDMETHOD(GetNameSpaceParent)(IUnknown** parent) = 0;
};
VL_DEFINE_IID(IDispatchEx, "{A6EF9860-C720-11D0-9337-00A0C90DCAA9}")

// Clears what an EXCEPINFO owns.
void ClearExcepInfo(EXCEPINFO* info);
// Fills the empty `info` for a failure `hr` from the thread's error information (taken).
void FillExcepInfo(HRESULT hr, EXCEPINFO* info);
// A late-bound call by name from C++: `args` in call order (not reversed), any of them may be
// a missing-argument variant. DISP_E_EXCEPTION carries the details in `excepInfo` when given.
HRESULT InvokeByName(IDispatch* target, LPCOLESTR name, WORD flags, const VARIANT* args, UINT count, VARIANT* result,
                     EXCEPINFO* excepInfo = nullptr);
