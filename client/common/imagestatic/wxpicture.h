#pragma once
// A picture in memory (CPixelBitmap) as a toolkit bitmap, for controls that paint pictures.
#include <wx/bitmap.h>
#include <wx/image.h>

class CPixelBitmap;

// Opaque RGB copies; alpha is dropped.
wxImage PixelBitmapToWxImage(const CPixelBitmap& picture);
wxBitmap PixelBitmapToWx(const CPixelBitmap& picture);
