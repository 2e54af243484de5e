#pragma once
// What the picture controls share: a picture in memory (CPixelBitmap) as a toolkit picture, and
// the plain child window a control makes for itself.
#include <wx/bitmap.h>
#include <wx/image.h>

class CPixelBitmap;
class wxWindow;

// Opaque RGB copies; alpha is dropped.
wxImage PixelBitmapToWxImage(const CPixelBitmap& picture);
wxBitmap PixelBitmapToWx(const CPixelBitmap& picture);

// A borderless child window named "Static" at (x, y) of `parent`, for a control to attach to.
wxWindow* NewStaticWindow(wxWindow* parent, int x, int y, int width, int height);
