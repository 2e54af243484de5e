#pragma once
// COLORREF to the toolkit's colour and back, for the controls that paint themselves.
#include <wx/colour.h>

#include "client/common/controls/colorref.h"

inline COLORREF ColorRefOf(const wxColour& c) { return RGB(c.Red(), c.Green(), c.Blue()); }
inline wxColour ColourOf(COLORREF c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
