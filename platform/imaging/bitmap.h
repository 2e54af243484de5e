#pragma once
// Pictures in memory: 32-bit ARGB pixels, rows from the top. What captures, step
// pictures and picture views draw on and crop; files are read and written by codec.h.
#include <vector>

#include "platform/base/types.h"

// 0xAARRGGBB, the layout GDI+ calls 32bpp ARGB (bytes B, G, R, A in memory).
typedef DWORD ARGB;
inline constexpr ARGB MakeArgb(BYTE a, BYTE r, BYTE g, BYTE b) {
  return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
}
inline constexpr BYTE ArgbA(ARGB c) { return BYTE(c >> 24); }
inline constexpr BYTE ArgbR(ARGB c) { return BYTE(c >> 16); }
inline constexpr BYTE ArgbG(ARGB c) { return BYTE(c >> 8); }
inline constexpr BYTE ArgbB(ARGB c) { return BYTE(c); }

class CPixelBitmap {
 public:
  CPixelBitmap() = default;
  // A picture of the given size filled with one colour; empty when a side is not positive.
  CPixelBitmap(int width, int height, ARGB fill = MakeArgb(255, 0, 0, 0));

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }

  ARGB GetPixel(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
  void SetPixel(int x, int y, ARGB c) { pixels_[size_t(y) * width_ + x] = c; }
  ARGB* Row(int y) { return pixels_.data() + size_t(y) * width_; }
  const ARGB* Row(int y) const { return pixels_.data() + size_t(y) * width_; }

  // The part of the picture inside `rect` (clipped to the picture), copied 1:1.
  CPixelBitmap Cropped(const RECT& rect) const;
  // The whole picture resampled to a new size: area averaging where it shrinks,
  // bilinear where it grows. Empty when a side is not positive.
  CPixelBitmap Scaled(int width, int height) const;

  // Fills a rectangle (clipped) with one colour, alpha included.
  void FillRectangle(const RECT& rect, ARGB color);
  // Outlines the rectangle at (x, y) of the given width and height with a pen of
  // `penWidth` pixels centred on its edges, as a drawing surface's DrawRectangle does.
  void DrawRectangle(ARGB color, float penWidth, float x, float y, float width, float height);
  // Copies `source` with its top-left corner at (x, y), blending by its alpha.
  void DrawBitmap(const CPixelBitmap& source, int x, int y);
  // Blends every pixel over an opaque background colour; the result is opaque.
  void FlattenOnto(ARGB background);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<ARGB> pixels_;
};
