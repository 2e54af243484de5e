#pragma once
// VARIANT, the value that crosses IDispatch, with the kinds our servers and callers use.
#include "platform/com/bstr.h"

struct IDispatch;
struct SAFEARRAY;

typedef unsigned short VARTYPE;
typedef short VARIANT_BOOL;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    ULONGLONG ullVal;
    LONG lVal;
    ULONG ulVal;
    INT intVal;
    UINT uintVal;
    SHORT iVal;
    USHORT uiVal;
    CHAR cVal;
    BYTE bVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    // VT_BYREF kinds
    VARIANT* pvarVal;
    BSTR* pbstrVal;
    LONG* plVal;
    LONGLONG* pllVal;
    SHORT* piVal;
    BYTE* pbVal;
    DOUBLE* pdblVal;
    VARIANT_BOOL* pboolVal;
    IDispatch** ppdispVal;
    IUnknown** ppunkVal;
    SAFEARRAY** pparray;
    void* byref;
  };
};
typedef VARIANT VARIANTARG;
typedef VARIANT* LPVARIANT;

#define V_VT(v) ((v)->vt)
#define V_BSTR(v) ((v)->bstrVal)
#define V_I4(v) ((v)->lVal)
#define V_BOOL(v) ((v)->boolVal)
#define V_DISPATCH(v) ((v)->pdispVal)

// Flags of VariantChangeType.
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02  // VT_BOOL becomes "True"/"False" rather than "-1"/"0"

void VariantInit(VARIANT* v);
// Frees what the variant owns (BSTR, interface reference, array) and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT* v);
// A deep copy; `dest` is cleared first. By-reference values are copied as references.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// A deep copy that follows a by-reference source to its value.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src);
// Converts between the numeric kinds, VT_BOOL, VT_BSTR (decimal text, "True"/"False" read
// too), VT_DISPATCH/VT_UNKNOWN and VT_EMPTY/VT_NULL as far as the conversion has a meaning.
// DISP_E_TYPEMISMATCH when it has none, DISP_E_OVERFLOW when the value does not fit.
// `dest` may be `src`.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANT* dest, const VARIANT* src, LCID lcid, USHORT flags, VARTYPE vt);

// The variant that stands for an optional argument left out.
void VariantSetMissing(VARIANT* v);
BOOL VariantIsMissing(const VARIANT* v);
