// JPEG through libjpeg. Errors of the library come back by longjmp to the call that
// started the work, never through its default handler (which would end the process).
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/imaging/codec.h"

namespace {

struct ErrorTrap {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

void OnError(j_common_ptr info) { longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1); }
void OnMessage(j_common_ptr) {}

}  // namespace

BOOL DecodeJpeg(const void* data, size_t size, CPixelBitmap* out) {
  jpeg_decompress_struct info{};
  ErrorTrap trap{};
  info.err = jpeg_std_error(&trap.pub);
  trap.pub.error_exit = OnError;
  trap.pub.output_message = OnMessage;
  CPixelBitmap bitmap;
  std::vector<BYTE> line;
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    return FALSE;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return FALSE;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3 || info.output_width > 32768 || info.output_height > 32768) {
    jpeg_destroy_decompress(&info);
    return FALSE;
  }
  bitmap = CPixelBitmap(int(info.output_width), int(info.output_height));
  line.resize(size_t(info.output_width) * 3);
  // From here on only the contents of the buffers change, so a jump back leaves the
  // objects themselves as they were at this point.
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    return FALSE;
  }
  while (info.output_scanline < info.output_height) {
    int y = int(info.output_scanline);
    JSAMPROW row = line.data();
    jpeg_read_scanlines(&info, &row, 1);
    ARGB* to = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) to[x] = MakeArgb(255, line[x * 3], line[x * 3 + 1], line[x * 3 + 2]);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  *out = std::move(bitmap);
  return TRUE;
}

BOOL EncodeJpeg(const CPixelBitmap& bitmap, int quality, std::vector<BYTE>* out) {
  if (bitmap.IsEmpty() || !out) return FALSE;
  jpeg_compress_struct info{};
  ErrorTrap trap{};
  info.err = jpeg_std_error(&trap.pub);
  trap.pub.error_exit = OnError;
  trap.pub.output_message = OnMessage;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<BYTE> line(size_t(bitmap.Width()) * 3);
  if (setjmp(trap.jump)) {
    jpeg_destroy_compress(&info);
    free(buffer);
    return FALSE;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(bitmap.Width());
  info.image_height = JDIMENSION(bitmap.Height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality < 0 ? 0 : quality > 100 ? 100 : quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const ARGB* from = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      line[x * 3] = ArgbR(from[x]);
      line[x * 3 + 1] = ArgbG(from[x]);
      line[x * 3 + 2] = ArgbB(from[x]);
    }
    JSAMPROW row = line.data();
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  out->assign(buffer, buffer + size);
  free(buffer);
  return TRUE;
}
