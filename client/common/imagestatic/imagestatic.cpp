#include "client/common/imagestatic/imagestatic.h"

#include <wx/dcclient.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

#include "client/common/imagestatic/wxpicture.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/ui/windowmap.h"

struct ImageStatic::Impl {
  explicit Impl(ImageStatic* owner) : owner(owner) {}
  ImageStatic* owner;
  wxWindow* window = nullptr;
  CPixelBitmap picture;  // flattened onto black, as shown
  wxBitmap scaled;       // the picture at the size it was last painted
  wxSize scaledFor;
  bool hasArrow = false;
  int arrow[4] = {0, 0, 0, 0};

  void Bind(bool on);
  void OnPaint(wxPaintEvent& e);
  void OnSize(wxSizeEvent& e) {
    window->Refresh(false);
    e.Skip();
  }
  void OnDestroy(wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == window) window = nullptr;  // the control went first: detached
    e.Skip();
  }
};

void ImageStatic::Impl::Bind(bool on) {
  if (on) {
    window->Bind(wxEVT_PAINT, &Impl::OnPaint, this);
    window->Bind(wxEVT_SIZE, &Impl::OnSize, this);
    window->Bind(wxEVT_DESTROY, &Impl::OnDestroy, this);
  } else {
    window->Unbind(wxEVT_PAINT, &Impl::OnPaint, this);
    window->Unbind(wxEVT_SIZE, &Impl::OnSize, this);
    window->Unbind(wxEVT_DESTROY, &Impl::OnDestroy, this);
  }
}

void ImageStatic::Impl::OnPaint(wxPaintEvent& e) {
  if (picture.IsEmpty()) {
    e.Skip();  // the control's own painting
    return;
  }
  wxPaintDC dc(window);
  if (owner->m_showMode != 1) return;
  wxSize client = window->GetClientSize();
  dc.SetBrush(*wxBLACK_BRUSH);
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawRectangle(0, 0, client.x, client.y);
  RECT place = PlacePicture(picture.Width(), picture.Height(), client.x, client.y);
  wxSize target(place.right - place.left, place.bottom - place.top);
  if (target.x > 0 && target.y > 0) {
    if (!scaled.IsOk() || scaledFor != target) {
      bool natural = target == wxSize(picture.Width(), picture.Height());
      scaled = PixelBitmapToWx(natural ? picture : picture.Scaled(target.x, target.y));
      scaledFor = target;
    }
    dc.DrawBitmap(scaled, place.left, place.top);
  }
  if (hasArrow) {
    dc.SetPen(wxPen(wxColour(192, 192, 192), 2));
    dc.DrawLine(arrow[0], arrow[1], arrow[2], arrow[3]);
    POINT head[3];
    ArrowHead(arrow[0], arrow[1], arrow[2], arrow[3], head);
    wxPoint points[3] = {{head[0].x, head[0].y}, {head[1].x, head[1].y}, {head[2].x, head[2].y}};
    dc.SetPen(wxPen(wxColour(0, 111, 255)));
    dc.SetBrush(wxBrush(wxColour(0, 111, 255)));
    dc.DrawPolygon(3, points);
  }
}

ImageStatic::ImageStatic() : m_impl(new Impl(this)) {}

// A picture control that outlives its object would paint through a dangling object.
ImageStatic::~ImageStatic() { Detach(); }

RECT ImageStatic::PlacePicture(int w, int h, int W, int H) {
  if (w < W && h < H) return RECT{(W - w) / 2, (H - h) / 2, (W - w) / 2 + w, (H - h) / 2 + h};
  if (W <= 0 || H <= 0) return RECT{0, 0, 0, 0};
  float s = std::max(static_cast<float>(w) / W, static_cast<float>(h) / H);
  int tw = static_cast<int>(w / s), th = static_cast<int>(h / s);
  int x = static_cast<int>((W - w / s) / 2), y = static_cast<int>((H - h / s) / 2);
  return RECT{x, y, x + tw, y + th};
}

void ImageStatic::ArrowHead(int x1, int y1, int x2, int y2, POINT corners[3]) {
  double a = std::atan2(static_cast<double>(y1 - y2), static_cast<double>(x1 - x2));
  corners[0] = POINT{x2, y2};
  corners[1] = POINT{static_cast<LONG>(x2 + 18 * std::cos(a) - 9 * std::sin(a)),
                     static_cast<LONG>(y2 + 18 * std::sin(a) + 9 * std::cos(a))};
  corners[2] = POINT{static_cast<LONG>(x2 + 18 * std::cos(a) + 9 * std::sin(a)),
                     static_cast<LONG>(y2 + 18 * std::sin(a) - 9 * std::cos(a))};
}

BOOL ImageStatic::SubclassWindow(wxWindow* window) {
  if (m_impl->window || !window) return FALSE;
  m_impl->window = window;
  wxSize size = window->GetClientSize();
  m_clientRect = RECT{0, 0, size.x, size.y};
  m_impl->Bind(true);
  window->Refresh(false);
  return TRUE;
}

wxWindow* ImageStatic::Create(DWORD, DWORD, int x, int y, int width, int height, wxWindow* parent) {
  if (m_impl->window || !parent) return nullptr;
  wxWindow* window = NewStaticWindow(parent, x, y, width, height);
  if (!SubclassWindow(window)) {
    window->Destroy();
    return nullptr;
  }
  window->Show();
  m_created = TRUE;
  return window;
}

wxWindow* ImageStatic::Detach() { return DetachPictureWindow(*m_impl); }

void ImageStatic::Destroy() {
  wxWindow* window = Detach();
  if (window) window->Destroy();
  m_created = FALSE;
}

void ImageStatic::SetShowMode(int mode, int value) {
  m_showMode = mode;
  if (mode == 0) m_modeValue = value;
  Refresh();
}

void ImageStatic::Refresh() {
  if (m_impl->window && m_showMode == 1) m_impl->window->Refresh(false);
}

BOOL ImageStatic::SetBitmap(const CPixelBitmap& bitmap) {
  m_impl->picture = bitmap;
  m_impl->picture.FlattenOnto(MakeArgb(255, 0, 0, 0));
  m_impl->scaled = wxBitmap();
  m_impl->hasArrow = false;
  if (bitmap.IsEmpty()) return FALSE;
  Refresh();
  return TRUE;
}

BOOL ImageStatic::LoadImage(const std::string& path) {
  CPixelBitmap picture;
  if (!LoadImageFile(path, &picture)) {
    SetBitmap(CPixelBitmap());
    return FALSE;
  }
  return SetBitmap(picture);
}

BOOL ImageStatic::LoadFromMemory(std::vector<BYTE> bytes) {
  CPixelBitmap picture;
  if (!DecodeImage(bytes.data(), bytes.size(), &picture) || !SetBitmap(picture)) {
    SetBitmap(CPixelBitmap());
    return FALSE;
  }
  if (m_impl->window) {
    wxSize client = m_impl->window->GetClientSize();
    if (client.x > 0) m_ratioX = static_cast<float>(picture.Width()) / client.x;
    if (client.y > 0) m_ratioY = static_cast<float>(picture.Height()) / client.y;
  }
  return TRUE;
}

void ImageStatic::SetSize(int width, int height, BOOL repaint) {
  if (!m_impl->window) return;
  m_clientRect = RECT{0, 0, width, height};
  m_impl->window->SetSize(0, 0, width, height);
  if (repaint) m_impl->window->Refresh(false);
}

void ImageStatic::OnSize(UINT type, int width, int height) {
  if (type == 0 || type == 2 || type == 3) m_clientRect = RECT{0, 0, width, height};
}

RECT ImageStatic::GetClientRect() const { return m_clientRect; }

int ImageStatic::GetBitmapWidth() const { return m_impl->picture.Width(); }
int ImageStatic::GetBitmapHeight() const { return m_impl->picture.Height(); }
wxWindow* ImageStatic::GetWindow() const { return m_impl->window; }
HWND ImageStatic::GetSafeHwnd() const { return m_impl->window ? UiHandleOfWindow(m_impl->window) : nullptr; }

void ImageStatic::DrawArrow(int x1, int y1, int x2, int y2) {
  m_impl->hasArrow = true;
  int arrow[4] = {x1, y1, x2, y2};
  std::copy(arrow, arrow + 4, m_impl->arrow);
  if (m_impl->window) m_impl->window->Refresh(false);
}
