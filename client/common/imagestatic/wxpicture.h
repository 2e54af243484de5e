#pragma once
// What the picture controls share: a picture in memory (CPixelBitmap) as a toolkit picture, and
// the plain child window a control makes for itself.
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/window.h>

class CPixelBitmap;

// Opaque RGB copies; alpha is dropped.
wxImage PixelBitmapToWxImage(const CPixelBitmap& picture);
wxBitmap PixelBitmapToWx(const CPixelBitmap& picture);

// A borderless child window named "Static" at (x, y) of `parent`, for a control to attach to.
wxWindow* NewStaticWindow(wxWindow* parent, int x, int y, int width, int height);

// Gives a picture control's window back its own painting: the implementation's handlers go
// (`impl.Bind(false)`) and it forgets the window. The window, or null when none was attached.
template <class Impl>
wxWindow* DetachPictureWindow(Impl& impl) {
  wxWindow* window = impl.window;
  if (!window) return nullptr;
  impl.Bind(false);
  impl.window = nullptr;
  window->Refresh();
  return window;
}
