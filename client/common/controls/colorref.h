#pragma once
// COLORREF and RGB for the controls' colour calls: red in the low byte.
#include "platform/base/types.h"

#ifndef VL_COLORREF_DEFINED
#define VL_COLORREF_DEFINED
typedef DWORD COLORREF;
#define RGB(r, g, b)                                                                                \
  (static_cast<COLORREF>((static_cast<BYTE>(r)) | (static_cast<DWORD>(static_cast<BYTE>(g)) << 8) | \
                         (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#endif
