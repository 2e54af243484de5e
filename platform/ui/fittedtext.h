#pragma once
// Texts made to fit a width as drawn with a device context's font: cut and ended with "…"
// when too long, or wrapped over a few lines of which the last is cut so.
#include <wx/dc.h>

#include <vector>

// The text whole when it fits `width` pixels, else its longest start that fits with "…"
// after it (empty when not even "…" fits).
wxString FitText(wxDC& dc, const wxString& text, int width);
// The text over at most `maxLines` lines of `width` pixels: broken after the last space that
// fits (or between any two characters where there is none, as in Chinese), the last line
// ended with "…" when text is left over.
std::vector<wxString> FitTextLines(wxDC& dc, const wxString& text, int width, int maxLines);
