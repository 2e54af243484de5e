#include "client/common/imagestatic/wxpicture.h"

#include <wx/window.h>

#include "platform/imaging/bitmap.h"

wxImage PixelBitmapToWxImage(const CPixelBitmap& picture) {
  if (picture.IsEmpty()) return wxImage();
  wxImage image(picture.Width(), picture.Height(), false);
  unsigned char* rgb = image.GetData();
  for (int y = 0; y < picture.Height(); ++y) {
    const ARGB* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x, rgb += 3) {
      rgb[0] = ArgbR(row[x]);
      rgb[1] = ArgbG(row[x]);
      rgb[2] = ArgbB(row[x]);
    }
  }
  return image;
}

wxBitmap PixelBitmapToWx(const CPixelBitmap& picture) {
  if (picture.IsEmpty()) return wxBitmap();
  return wxBitmap(PixelBitmapToWxImage(picture));
}

wxWindow* NewStaticWindow(wxWindow* parent, int x, int y, int width, int height) {
  auto* window = new wxWindow(parent, wxID_ANY, wxPoint(x, y), wxSize(width, height), wxBORDER_NONE);
  window->SetName("Static");
  return window;
}
