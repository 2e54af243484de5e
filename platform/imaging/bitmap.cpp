#include "platform/imaging/bitmap.h"

#include <algorithm>
#include <cmath>

CPixelBitmap::CPixelBitmap(int width, int height, ARGB fill) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  pixels_.assign(size_t(width) * height, fill);
}

namespace {

RECT Clip(const RECT& r, int width, int height) {
  RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width),
         std::min<LONG>(r.bottom, height)};
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  return c;
}

BYTE Blend(BYTE over, BYTE under, unsigned alpha) { return BYTE((over * alpha + under * (255 - alpha) + 127) / 255); }

ARGB BlendPixel(ARGB over, ARGB under) {
  unsigned a = ArgbA(over);
  if (a == 255) return over;
  if (a == 0) return under;
  unsigned outA = a + ArgbA(under) * (255 - a) / 255;
  return MakeArgb(BYTE(outA), Blend(ArgbR(over), ArgbR(under), a), Blend(ArgbG(over), ArgbG(under), a),
                  Blend(ArgbB(over), ArgbB(under), a));
}

}  // namespace

CPixelBitmap CPixelBitmap::Cropped(const RECT& rect) const {
  RECT c = Clip(rect, width_, height_);
  CPixelBitmap out(c.right - c.left, c.bottom - c.top);
  for (int y = 0; y < out.height_; ++y) std::copy_n(Row(c.top + y) + c.left, out.width_, out.Row(y));
  return out;
}

CPixelBitmap CPixelBitmap::Scaled(int width, int height) const {
  CPixelBitmap out(width, height);
  if (out.IsEmpty() || IsEmpty()) return out;
  const double sx = double(width_) / width, sy = double(height_) / height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double acc[4] = {0, 0, 0, 0}, total = 0;
      auto add = [&](int px, int py, double w) {
        ARGB c = GetPixel(std::clamp(px, 0, width_ - 1), std::clamp(py, 0, height_ - 1));
        acc[0] += ArgbA(c) * w;
        acc[1] += ArgbR(c) * w;
        acc[2] += ArgbG(c) * w;
        acc[3] += ArgbB(c) * w;
        total += w;
      };
      if (sx >= 1 && sy >= 1) {
        // Shrinking: average the source pixels that the target pixel covers.
        double x0 = x * sx, x1 = x0 + sx, y0 = y * sy, y1 = y0 + sy;
        for (int py = int(y0); py < int(std::ceil(y1)); ++py) {
          double wy = std::min<double>(py + 1, y1) - std::max<double>(py, y0);
          for (int px = int(x0); px < int(std::ceil(x1)); ++px) {
            double wx = std::min<double>(px + 1, x1) - std::max<double>(px, x0);
            if (wx > 0 && wy > 0) add(px, py, wx * wy);
          }
        }
      } else {
        // Growing (in at least one direction): bilinear between pixel centres.
        double fx = (x + 0.5) * sx - 0.5, fy = (y + 0.5) * sy - 0.5;
        int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        double tx = fx - ix, ty = fy - iy;
        add(ix, iy, (1 - tx) * (1 - ty));
        add(ix + 1, iy, tx * (1 - ty));
        add(ix, iy + 1, (1 - tx) * ty);
        add(ix + 1, iy + 1, tx * ty);
      }
      auto channel = [&](int i) { return BYTE(std::clamp(std::lround(acc[i] / total), 0L, 255L)); };
      out.SetPixel(x, y, MakeArgb(channel(0), channel(1), channel(2), channel(3)));
    }
  }
  return out;
}

void CPixelBitmap::FillRectangle(const RECT& rect, ARGB color) {
  RECT c = Clip(rect, width_, height_);
  for (int y = c.top; y < c.bottom; ++y) std::fill(Row(y) + c.left, Row(y) + c.right, color);
}

void CPixelBitmap::DrawRectangle(ARGB color, float penWidth, float x, float y, float width, float height) {
  if (penWidth <= 0) return;
  const float half = penWidth / 2;
  // A pixel belongs to the stroke when its centre lies within the pen's reach of an edge.
  auto band = [&](float from, float to, float across0, float across1, bool vertical) {
    LONG a0 = LONG(std::ceil(from - 0.5f)), a1 = LONG(std::ceil(to - 0.5f));
    LONG b0 = LONG(std::ceil(across0 - 0.5f)), b1 = LONG(std::ceil(across1 - 0.5f));
    RECT r = vertical ? RECT{b0, a0, b1, a1} : RECT{a0, b0, a1, b1};
    FillRectangle(r, color);
  };
  band(x - half, x + width + half, y - half, y + half, false);                    // top
  band(x - half, x + width + half, y + height - half, y + height + half, false);  // bottom
  band(y - half, y + height + half, x - half, x + half, true);                    // left
  band(y - half, y + height + half, x + width - half, x + width + half, true);    // right
}

void CPixelBitmap::DrawBitmap(const CPixelBitmap& source, int x, int y) {
  RECT c = Clip(RECT{x, y, x + source.width_, y + source.height_}, width_, height_);
  for (int ty = c.top; ty < c.bottom; ++ty) {
    const ARGB* from = source.Row(ty - y);
    ARGB* to = Row(ty);
    for (int tx = c.left; tx < c.right; ++tx) to[tx] = BlendPixel(from[tx - x], to[tx]);
  }
}

void CPixelBitmap::FlattenOnto(ARGB background) {
  background |= 0xFF000000u;
  for (ARGB& p : pixels_) p = BlendPixel(p, background);
}
