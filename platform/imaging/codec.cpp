#include "platform/imaging/codec.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/base/file_replace.h"

namespace {
const char* const kEncoders[] = {"image/jpeg", "image/png"};
}

int FindImageEncoder(const char* mimeType) {
  if (!mimeType) return -1;
  for (int i = 0; i < int(std::size(kEncoders)); ++i)
    if (std::strcmp(kEncoders[i], mimeType) == 0) return i;
  return -1;
}

BOOL DecodeImage(const void* data, size_t size, CPixelBitmap* out) {
  if (!data || !out || size < 4) return FALSE;
  const BYTE* b = static_cast<const BYTE*>(data);
  if (b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return DecodePng(data, size, out);
  if (b[0] == 0xFF && b[1] == 0xD8) return DecodeJpeg(data, size, out);
  return FALSE;
}

BOOL LoadImageFile(const std::string& path, CPixelBitmap* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return FALSE;
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeImage(bytes.data(), bytes.size(), out);
}

BOOL EncodeImage(const CPixelBitmap& bitmap, const char* mimeType, std::vector<BYTE>* out, int quality) {
  switch (FindImageEncoder(mimeType)) {
    case 0: return EncodeJpeg(bitmap, quality, out);
    case 1: return EncodePng(bitmap, out);
    default: return FALSE;
  }
}

BOOL SaveImageFile(const CPixelBitmap& bitmap, const std::string& path, const char* mimeType, int quality) {
  std::vector<BYTE> bytes;
  if (path.empty() || !EncodeImage(bitmap, mimeType, &bytes, quality)) return FALSE;
  return WriteFileReplacing(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
