#include "client/common/imagestatic/pictureex.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cwchar>

#include "client/common/imagestatic/drawobj.h"
#include "client/common/imagestatic/imagestatic.h"
#include "client/common/imagestatic/wxpicture.h"
#include "client/common/log/log.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"

namespace {

const wxColour kRed(255, 0, 0);
constexpr int kPenWidth = 5;

CPixelBitmap FromWxImage(const wxImage& image) {
  CPixelBitmap picture(image.GetWidth(), image.GetHeight());
  const unsigned char* rgb = image.GetData();
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x, rgb += 3) picture.SetPixel(x, y, MakeArgb(255, rgb[0], rgb[1], rgb[2]));
  return picture;
}

void DrawMark(wxGraphicsContext* gc, double x, double y, double w, double h) {
  gc->SetPen(wxPen(kRed, kPenWidth));
  gc->SetBrush(*wxTRANSPARENT_BRUSH);
  gc->DrawRectangle(x, y, w, h);
}

}  // namespace

struct CPictureEx::Impl {
  explicit Impl(CPictureEx* owner) : owner(owner) {}
  CPictureEx* owner;
  wxWindow* window = nullptr;
  CPixelBitmap picture;  // opaque, as loaded
  wxBitmap shown;        // the composed picture stretched to the window, as last painted
  wxSize shownFor;

  void Bind(bool on) {
    if (on) {
      window->Bind(wxEVT_PAINT, &Impl::OnPaint, this);
      window->Bind(wxEVT_ERASE_BACKGROUND, &Impl::OnErase, this);
      window->Bind(wxEVT_DESTROY, &Impl::OnDestroy, this);
    } else {
      window->Unbind(wxEVT_PAINT, &Impl::OnPaint, this);
      window->Unbind(wxEVT_ERASE_BACKGROUND, &Impl::OnErase, this);
      window->Unbind(wxEVT_DESTROY, &Impl::OnDestroy, this);
    }
  }
  void OnErase(wxEraseEvent& e) {
    if (picture.IsEmpty() || owner->m_drawMode != 1) e.Skip();
  }
  void OnDestroy(wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == window) window = nullptr;
    e.Skip();
  }
  void OnPaint(wxPaintEvent& e) {
    if (picture.IsEmpty() || owner->m_drawMode != 1) {
      e.Skip();
      return;
    }
    wxPaintDC dc(window);
    wxSize target(owner->m_clientRect.right, owner->m_clientRect.bottom);
    if (target.x <= 0 || target.y <= 0) return;
    if (!shown.IsOk() || shownFor != target) {
      wxImage composed = PixelBitmapToWxImage(owner->ComposeImage());
      shown = wxBitmap(composed.Scale(target.x, target.y, wxIMAGE_QUALITY_HIGH));
      shownFor = target;
    }
    dc.DrawBitmap(shown, 0, 0);
  }
  void Invalidate() {
    shown = wxBitmap();
    if (window && owner->m_drawMode == 1) window->Refresh(false);
  }
};

CPictureEx::CPictureEx()
    : m_impl(std::make_unique<Impl>(this)), m_drawRect(std::make_unique<CDrawRect>(RECT{0, 0, 0, 0})) {}

CPictureEx::~CPictureEx() {
  if (m_impl->window) m_impl->Bind(false);
}

BOOL CPictureEx::Attach(wxWindow* window) {
  if (m_impl->window || !window) return FALSE;
  m_impl->window = window;
  wxSize size = window->GetClientSize();
  m_clientRect = RECT{0, 0, size.x, size.y};
  m_impl->Bind(true);
  return TRUE;
}

wxWindow* CPictureEx::Detach() { return DetachPictureWindow(*m_impl); }

wxWindow* CPictureEx::Create(DWORD, DWORD, int x, int y, int width, int height, wxWindow* parent) {
  if (m_impl->window || !parent) return nullptr;
  wxWindow* window = NewStaticWindow(parent, x, y, width, height);
  Attach(window);
  window->Show();
  m_created = TRUE;
  return window;
}

void CPictureEx::Destroy() {
  if (wxWindow* window = Detach()) window->Destroy();
  m_created = FALSE;
}

wxWindow* CPictureEx::GetWindow() const { return m_impl->window; }

void CPictureEx::TakePicture(CPixelBitmap picture) {
  picture.FlattenOnto(MakeArgb(255, 255, 255, 255));
  m_impl->picture = std::move(picture);
  if (m_impl->window) {
    wxSize size = m_impl->window->GetClientSize();
    if (size.x > 0 && size.y > 0) {
      m_scaleX = static_cast<float>(m_impl->picture.Width()) / size.x;
      m_scaleY = static_cast<float>(m_impl->picture.Height()) / size.y;
    }
  }
  Refresh();
}

BOOL CPictureEx::Load(const std::string& path) {
  m_impl->picture = CPixelBitmap();
  CPixelBitmap picture;
  if (!LoadImageFile(path, &picture) || picture.IsEmpty()) {
    VL_LOG_ERROR("GdiplusImageToBitmap Failed. file: " + path);
    return FALSE;
  }
  TakePicture(std::move(picture));
  return TRUE;
}

BOOL CPictureEx::LoadFromMemory(std::vector<BYTE> bytes) {
  m_impl->picture = CPixelBitmap();
  CPixelBitmap picture;
  if (bytes.empty() || !DecodeImage(bytes.data(), bytes.size(), &picture) || picture.IsEmpty()) return FALSE;
  TakePicture(std::move(picture));
  return TRUE;
}

BOOL CPictureEx::SetSize(int width, int height, BOOL repaint) {
  if (!m_impl->window) return FALSE;
  m_clientRect.right = width;
  m_clientRect.bottom = height;
  m_impl->window->SetSize(0, 0, width, height);
  if (repaint) m_impl->Invalidate();
  return TRUE;
}

void CPictureEx::SetDrawMode(int mode, int value) {
  m_drawMode = mode;
  if (mode == 0) m_modeValue = value;
  if (m_impl->window) m_impl->window->Refresh();
}

int CPictureEx::GetImageWidth() const { return m_impl->picture.Width(); }
int CPictureEx::GetImageHeight() const { return m_impl->picture.Height(); }

void CPictureEx::SetMarkRect(float x, float y, float width, float height) {
  m_mark[0] = x;
  m_mark[1] = y;
  m_mark[2] = width;
  m_mark[3] = height;
  m_impl->shown = wxBitmap();
}

void CPictureEx::SetSwipe(int startX, int startY, int endX, int endY) {
  m_swipeStart = POINT{static_cast<LONG>(startX * m_scaleX), static_cast<LONG>(startY * m_scaleY)};
  m_swipeEnd = POINT{static_cast<LONG>(endX * m_scaleX), static_cast<LONG>(endY * m_scaleY)};
  m_impl->shown = wxBitmap();
}

void CPictureEx::OnSize(UINT type, int width, int height) {
  if (type == 0 || type == 2 || type == 3) m_clientRect = RECT{0, 0, width, height};
}

void CPictureEx::Refresh() { m_impl->Invalidate(); }

BOOL CPictureEx::Redraw() {
  Refresh();
  return TRUE;
}

CPixelBitmap CPictureEx::ComposeImage() const {
  if (m_impl->picture.IsEmpty()) return CPixelBitmap();
  wxImage image = PixelBitmapToWxImage(m_impl->picture);
  {
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    if (!gc) return m_impl->picture;
    gc->SetAntialiasMode(wxANTIALIAS_NONE);
    DrawMark(gc.get(), m_mark[0], m_mark[1], m_mark[2], m_mark[3]);
    if (m_swipeStart.x != m_swipeEnd.x || m_swipeStart.y != m_swipeEnd.y) {
      gc->StrokeLine(m_swipeStart.x, m_swipeStart.y, m_swipeEnd.x, m_swipeEnd.y);
      POINT head[3];
      ImageStatic::ArrowHead(m_swipeStart.x, m_swipeStart.y, m_swipeEnd.x, m_swipeEnd.y, head);
      wxPoint2DDouble corners[4] = {{double(head[0].x), double(head[0].y)},
                                    {double(head[1].x), double(head[1].y)},
                                    {double(head[2].x), double(head[2].y)},
                                    {double(head[0].x), double(head[0].y)}};
      gc->StrokeLines(4, corners);
      wchar_t label[64];
      swprintf(label, 64, L"滑屏(%d,%d)", static_cast<int>(m_swipeEnd.x), static_cast<int>(m_swipeEnd.y));
      gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
      wxFont font(wxFontInfo(wxSize(0, 34)).FaceName(L"幼圆"));
      gc->SetFont(font, kRed);
      gc->DrawText(label, m_swipeEnd.x + 20, m_swipeEnd.y);
    }
  }
  return FromWxImage(image);
}

BOOL CPictureEx::SaveMarkedImage(const std::string& path, const RECT& rect) const {
  if (!m_impl->window || m_impl->picture.IsEmpty()) return FALSE;
  wxImage image = PixelBitmapToWxImage(m_impl->picture);
  {
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    if (!gc) return FALSE;
    gc->SetAntialiasMode(wxANTIALIAS_NONE);
    DrawMark(gc.get(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  }
  return SaveImageFile(FromWxImage(image), path, "image/png");
}

BOOL CPictureEx::SaveRegion(const std::string& path, const RECT& region) const {
  if (!m_impl->window || m_impl->picture.IsEmpty() || m_scaleX <= 0 || m_scaleY <= 0) return FALSE;
  int width = static_cast<int>((region.right - region.left) / m_scaleX);
  int height = static_cast<int>((region.bottom - region.top) / m_scaleY);
  CPixelBitmap part = m_impl->picture.Cropped(region);
  if (part.IsEmpty() || width <= 0 || height <= 0) return FALSE;
  return SaveImageFile(part.Scaled(width, height), path, "image/png");
}
