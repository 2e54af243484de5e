#include "platform/ui/fittedtext.h"

#include <algorithm>

namespace {

const wxString kEllipsis(L"\u2026");

// How many characters from `from` fit `width` pixels followed by `suffix`.
size_t FittingLength(wxDC& dc, const wxString& text, size_t from, int width, const wxString& suffix) {
  size_t low = 0, high = text.length() - from;
  while (low < high) {
    const size_t mid = (low + high + 1) / 2;
    if (dc.GetTextExtent(text.Mid(from, mid) + suffix).x <= width)
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

}  // namespace

wxString FitText(wxDC& dc, const wxString& text, int width) {
  if (dc.GetTextExtent(text).x <= width) return text;
  if (dc.GetTextExtent(kEllipsis).x > width) return wxString();
  return text.Left(FittingLength(dc, text, 0, width, kEllipsis)) + kEllipsis;
}

std::vector<wxString> FitTextLines(wxDC& dc, const wxString& text, int width, int maxLines) {
  std::vector<wxString> lines;
  size_t at = 0;
  while (at < text.length() && static_cast<int>(lines.size()) < maxLines) {
    if (static_cast<int>(lines.size()) == maxLines - 1) {
      lines.push_back(FitText(dc, text.Mid(at), width));
      break;
    }
    size_t length = std::max<size_t>(1, FittingLength(dc, text, at, width, wxString()));
    if (at + length < text.length()) {
      const size_t space = text.Mid(at, length + 1).find_last_of(L' ');
      if (space != wxString::npos && space > 0) length = space;
    }
    lines.push_back(text.Mid(at, length).Strip(wxString::both));
    at += length;
    while (at < text.length() && text[at] == L' ') ++at;
  }
  return lines;
}
