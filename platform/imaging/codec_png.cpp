// PNG through libpng's simplified API: any PNG reads as 8-bit BGRA, which is our
// pixel layout on a little-endian machine.
#include <png.h>

#include "platform/imaging/codec.h"

BOOL DecodePng(const void* data, size_t size, CPixelBitmap* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return FALSE;
  image.format = PNG_FORMAT_BGRA;
  if (image.width == 0 || image.height == 0 || image.width > 32768 || image.height > 32768) {
    png_image_free(&image);
    return FALSE;
  }
  CPixelBitmap bitmap(int(image.width), int(image.height));
  if (!png_image_finish_read(&image, nullptr, bitmap.Row(0), int(image.width * 4), nullptr)) {
    png_image_free(&image);
    return FALSE;
  }
  *out = std::move(bitmap);
  return TRUE;
}

BOOL EncodePng(const CPixelBitmap& bitmap, std::vector<BYTE>* out) {
  if (bitmap.IsEmpty() || !out) return FALSE;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(bitmap.Width());
  image.height = png_uint_32(bitmap.Height());
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  const int stride = bitmap.Width() * 4;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.Row(0), stride, nullptr)) return FALSE;
  std::vector<BYTE> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bitmap.Row(0), stride, nullptr)) return FALSE;
  bytes.resize(size);
  *out = std::move(bytes);
  return TRUE;
}
