#pragma once
// Reading a grid cell's pixels off a screenshot: the cell's rectangle moved into the shot,
// and its dark (text) pixels counted per pixel column, to see where a text starts and ends.
#include <wx/gdicmn.h>

#include <vector>

#include "platform/imaging/bitmap.h"

// `area` moved by `by`.
inline wxRect Shifted(wxRect area, const wxPoint& by) {
  area.Offset(by);
  return area;
}

// Dark pixels of a screenshot inside `area`, counted per pixel column of it.
inline std::vector<int> DarkColumns(const CPixelBitmap& picture, const wxRect& area) {
  std::vector<int> columns(area.width, 0);
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) {
      const ARGB c = picture.GetPixel(x, y);
      if (ArgbR(c) < 100 && ArgbG(c) < 100 && ArgbB(c) < 100) ++columns[x - area.x];
    }
  return columns;
}
