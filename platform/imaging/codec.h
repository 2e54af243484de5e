#pragma once
// Reading and writing pictures: PNG (libpng) and JPEG (libjpeg), chosen by MIME type
// for writing and by content for reading.
#include <string>
#include <vector>

#include "platform/imaging/bitmap.h"

// The encoders, in a fixed order: "image/jpeg", "image/png". The index of the one whose
// MIME type equals `mimeType` exactly (case-sensitive), or -1.
int FindImageEncoder(const char* mimeType);

// Decodes a PNG or JPEG picture from bytes. FALSE (out untouched) when the bytes hold
// neither or are damaged.
BOOL DecodeImage(const void* data, size_t size, CPixelBitmap* out);
BOOL LoadImageFile(const std::string& path, CPixelBitmap* out);

// Encodes with the encoder of `mimeType`; JPEG quality 0..100 (ignored for PNG).
// Alpha is kept in PNG; JPEG drops it.
BOOL EncodeImage(const CPixelBitmap& bitmap, const char* mimeType, std::vector<BYTE>* out, int quality = 75);
// Writes the file through a temporary file beside it (WriteFileReplacing), so a reader
// never sees half a picture.
BOOL SaveImageFile(const CPixelBitmap& bitmap, const std::string& path, const char* mimeType, int quality = 75);

BOOL EncodePng(const CPixelBitmap& bitmap, std::vector<BYTE>* out);
BOOL EncodeJpeg(const CPixelBitmap& bitmap, int quality, std::vector<BYTE>* out);
BOOL DecodePng(const void* data, size_t size, CPixelBitmap* out);
BOOL DecodeJpeg(const void* data, size_t size, CPixelBitmap* out);
