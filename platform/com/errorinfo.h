#pragma once
// Error information per thread: what a failing COM method leaves for its caller beside the
// HRESULT (source and description), and the texts of the codes.
#include <string>

#include "platform/com/bstr.h"

struct IErrorInfo : IUnknown {
  STDMETHOD(GetGUID)(GUID* guid) = 0;
  STDMETHOD(GetSource)(BSTR* source) = 0;
  STDMETHOD(GetDescription)(BSTR* description) = 0;
  STDMETHOD(GetHelpFile)(BSTR* helpFile) = 0;
  STDMETHOD(GetHelpContext)(DWORD* helpContext) = 0;
};
VL_DEFINE_IID(IErrorInfo, "{1CF2B120-547D-101B-8E65-08002B2BD119}")

struct ICreateErrorInfo : IUnknown {
  STDMETHOD(SetGUID)(REFGUID guid) = 0;
  STDMETHOD(SetSource)(LPOLESTR source) = 0;
  STDMETHOD(SetDescription)(LPOLESTR description) = 0;
  STDMETHOD(SetHelpFile)(LPOLESTR helpFile) = 0;
  STDMETHOD(SetHelpContext)(DWORD helpContext) = 0;
};
VL_DEFINE_IID(ICreateErrorInfo, "{22F03340-547D-101B-8E65-08002B2BD119}")

struct ISupportErrorInfo : IUnknown {
  STDMETHOD(InterfaceSupportsErrorInfo)(REFIID riid) = 0;
};
VL_DEFINE_IID(ISupportErrorInfo, "{DF0B3D60-548F-101B-8E65-08002B2BD119}")

HRESULT CreateErrorInfo(ICreateErrorInfo** out);
// Replaces the thread's error information (null clears it).
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
// Hands over the thread's error information and clears it; S_FALSE and null when there is none.
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);

// Sets the thread's error information to `source` and `description` (for interface `iid`)
// and returns `hr`, so a method can end with `return SetComErrorInfo(hr, L"Error", L"...");`.
HRESULT SetComErrorInfo(HRESULT hr, LPCOLESTR source, LPCOLESTR description, REFGUID iid = GUID_NULL);

// The system's text for a code, as its message table words it ("Unspecified error",
// "Type mismatch." ...); FALSE for a code without one.
BOOL FormatHResultMessage(HRESULT hr, std::wstring* text);
