#include "client/common/imagestatic/drawobj.h"

#include <wx/dc.h>
#include <wx/region.h>
#include <wx/window.h>

#include <algorithm>
#include <map>

#include "client/common/controls/colorref_wx.h"

namespace {

RECT Normalized(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

bool Meet(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Whether the ellipse inscribed in `box` reaches into `rect` (both normalised, meeting).
bool EllipseMeets(const RECT& box, const RECT& rect) {
  double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
  if (rx <= 0 || ry <= 0) return false;
  // The point of the rectangle's inside nearest the centre.
  double x = std::clamp(cx, rect.left + 0.5, rect.right - 0.5), y = std::clamp(cy, rect.top + 0.5, rect.bottom - 0.5);
  double dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy < 1.0;
}

std::map<std::string, std::function<std::unique_ptr<CDrawObj>()>>& Registry() {
  static std::map<std::string, std::function<std::unique_ptr<CDrawObj>()>> registry = {
      {"CDrawObj", [] { return std::make_unique<CDrawObj>(); }},
      {"CDrawRect", [] { return std::make_unique<CDrawRect>(); }},
  };
  return registry;
}

std::vector<CDrawTool*>& ToolList() {
  static std::vector<CDrawTool*> tools;
  return tools;
}

// The selection tool and the four rectangle tools, for the whole program.
struct ToolSet {
  CSelectTool select;
  CRectTool line{1}, rectangle{2}, roundRectangle{3}, ellipse{4};
};
ToolSet g_tools;

}  // namespace

CDrawObj::CDrawObj(const RECT& position) : m_position(position) {}

POINT CDrawObj::GetHandle(int handle) const {
  const RECT& p = m_position;
  LONG xc = p.left + (p.right - p.left) / 2, yc = p.top + (p.bottom - p.top) / 2;
  switch (handle) {
    case 2: return {xc, p.top};
    case 3: return {p.right, p.top};
    case 4: return {p.right, yc};
    case 5: return {p.right, p.bottom};
    case 6: return {xc, p.bottom};
    case 7: return {p.left, p.bottom};
    case 8: return {p.left, yc};
    default: return {p.left, p.top};
  }
}

wxStockCursor CDrawObj::GetHandleCursor(int handle) const {
  switch (handle) {
    case 2:
    case 6: return wxCURSOR_SIZENS;
    case 3:
    case 7: return wxCURSOR_SIZENESW;
    case 4:
    case 8: return wxCURSOR_SIZEWE;
    default: return wxCURSOR_SIZENWSE;
  }
}

RECT CDrawObj::GetHandleRect(int handle) const {
  POINT p = GetHandle(handle);
  return RECT{p.x - 3, p.y + 3, p.x + 3, p.y - 3};
}

void CDrawObj::SetLineColor(DWORD colour) {
  m_pen.colour = colour;
  Invalidate();
}

void CDrawObj::SetFillColor(DWORD colour) {
  m_brush.colour = colour;
  Invalidate();
}

void CDrawObj::DrawTracker(wxDC& dc, int state) const {
  if (state != 1 && state != 2) return;
  wxRasterOperationMode old = dc.GetLogicalFunction();
  dc.SetLogicalFunction(wxINVERT);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxBLACK_BRUSH);
  for (int n = 1; n <= GetHandleCount(); ++n) {
    POINT p = GetHandle(n);
    dc.DrawRectangle(p.x - 3, p.y - 3, 7, 7);
  }
  dc.SetLogicalFunction(old);
}

void CDrawObj::MoveTo(const RECT& position) {
  const RECT& p = m_position;
  if (p.left == position.left && p.top == position.top && p.right == position.right && p.bottom == position.bottom)
    return;
  m_position = position;
}

int CDrawObj::HitTest(POINT point, bool selected) const {
  auto inside = [&point](const RECT& r) {
    return r.left <= point.x && point.x < r.right && r.bottom < point.y && point.y <= r.top;
  };
  if (!selected) return inside(m_position) ? 1 : 0;
  for (int n = 1; n <= GetHandleCount(); ++n)
    if (inside(GetHandleRect(n))) return n;
  return 0;
}

bool CDrawObj::Intersects(const RECT& rect) const { return Meet(Normalized(rect), Normalized(m_position)); }

void CDrawObj::MoveHandleTo(int handle, POINT point) {
  RECT p = m_position;
  switch (handle) {
    case 2: p.top = point.y; break;
    case 3:
      p.right = point.x;
      p.top = point.y;
      break;
    case 4: p.right = point.x; break;
    case 5:
      p.right = point.x;
      p.bottom = point.y;
      break;
    case 6: p.bottom = point.y; break;
    case 7:
      p.left = point.x;
      p.bottom = point.y;
      break;
    case 8: p.left = point.x; break;
    default:
      p.left = point.x;
      p.top = point.y;
      break;
  }
  MoveTo(p);
}

int CDrawRect::GetHandleCount() const { return m_shape == line ? 2 : m_shape == roundRectangle ? 9 : 8; }

POINT CDrawRect::GetHandle(int handle) const {
  if (m_shape == line && handle == 2) return CDrawObj::GetHandle(5);
  if (m_shape == roundRectangle && handle == 9) {
    RECT r = Normalized(m_position);
    return {r.right - m_roundness.x / 2, r.bottom - m_roundness.y / 2};
  }
  return CDrawObj::GetHandle(handle);
}

wxStockCursor CDrawRect::GetHandleCursor(int handle) const {
  if (m_shape == line && handle == 2) return CDrawObj::GetHandleCursor(5);
  if (m_shape == roundRectangle && handle == 9) return wxCURSOR_SIZING;
  return CDrawObj::GetHandleCursor(handle);
}

void CDrawRect::Draw(wxDC& dc) {
  wxPen oldPen = dc.GetPen();
  wxBrush oldBrush = dc.GetBrush();
  dc.SetBrush(m_brushOn ? wxBrush(ColourOf(m_brush.colour)) : *wxTRANSPARENT_BRUSH);
  dc.SetPen(m_penOn ? wxPen(ColourOf(m_pen.colour), std::max(1, m_pen.width)) : *wxTRANSPARENT_PEN);
  RECT r = m_position;
  wxRect box(wxPoint(r.left, r.top), wxPoint(r.right, r.bottom));
  switch (m_shape) {
    case rectangle: dc.DrawRectangle(box); break;
    case roundRectangle: dc.DrawRoundedRectangle(box, std::max(m_roundness.x, m_roundness.y) / 2.0); break;
    case ellipse: dc.DrawEllipse(box); break;
    case line: {
      // Both ends pulled in by half the pen, so a wide pen stays inside the position.
      int w = m_pen.width, h = m_pen.widthY;
      LONG top = r.bottom < r.top ? r.top - h / 2 : r.top + (h + 1) / 2;
      LONG bottom = r.bottom < r.top ? r.bottom + (h + 1) / 2 : r.bottom - h / 2;
      LONG left = r.right < r.left ? r.left - w / 2 : r.left + (w + 1) / 2;
      LONG right = r.right < r.left ? r.right + (w + 1) / 2 : r.right - w / 2;
      dc.DrawLine(left, top, right, bottom);
      break;
    }
  }
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
}

bool CDrawRect::Intersects(const RECT& rect) const {
  RECT r = Normalized(rect), p = Normalized(m_position);
  if (!Meet(r, p)) return false;
  switch (m_shape) {
    case rectangle: return true;
    case ellipse: return EllipseMeets(p, r);
    case roundRectangle: {
      // The body without its corners, or one of the four corner ellipses.
      LONG rx = std::min<LONG>(m_roundness.x / 2, (p.right - p.left) / 2);
      LONG ry = std::min<LONG>(m_roundness.y / 2, (p.bottom - p.top) / 2);
      if (Meet(r, RECT{p.left + rx, p.top, p.right - rx, p.bottom}) ||
          Meet(r, RECT{p.left, p.top + ry, p.right, p.bottom - ry}))
        return true;
      RECT corners[4] = {{p.left, p.top, p.left + 2 * rx, p.top + 2 * ry},
                         {p.right - 2 * rx, p.top, p.right, p.top + 2 * ry},
                         {p.left, p.bottom - 2 * ry, p.left + 2 * rx, p.bottom},
                         {p.right - 2 * rx, p.bottom - 2 * ry, p.right, p.bottom}};
      for (const RECT& corner : corners)
        if (Meet(r, corner) && EllipseMeets(corner, r)) return true;
      return false;
    }
    case line: {
      // A band around the line, offset across it: offsets along the line itself would
      // leave a polygon without area that nothing ever meets.
      int a = (m_pen.width + 5) / 2, d = (m_pen.widthY + 5) / 2;
      const RECT& o = m_position;
      int ox = (o.left < o.right ? 1 : -1) * a, oy = -(o.top < o.bottom ? 1 : -1) * d;
      wxPoint corners[4] = {{int(o.left + ox), int(o.top + oy)},
                            {int(o.right + ox), int(o.bottom + oy)},
                            {int(o.right - ox), int(o.bottom - oy)},
                            {int(o.left - ox), int(o.top - oy)}};
      wxRegion region(4, corners, wxODDEVEN_RULE);
      return region.Contains(wxRect(wxPoint(r.left, r.top), wxPoint(r.right - 1, r.bottom - 1))) != wxOutRegion;
    }
  }
  return false;
}

void CDrawRect::MoveHandleTo(int handle, POINT point) {
  if (m_shape == line && handle == 2) handle = 5;
  if (m_shape == roundRectangle && handle == 9) {
    RECT r = Normalized(m_position);
    LONG x = std::clamp<LONG>(point.x, r.left + (r.right - r.left) / 2,
                              std::max<LONG>(r.left + (r.right - r.left) / 2, r.right - 1));
    LONG y = std::clamp<LONG>(point.y, r.top + (r.bottom - r.top) / 2,
                              std::max<LONG>(r.top + (r.bottom - r.top) / 2, r.bottom - 1));
    m_roundness = POINT{2 * (r.right - x), 2 * (r.bottom - y)};
    Invalidate();
    return;
  }
  CDrawObj::MoveHandleTo(handle, point);
}

std::unique_ptr<CDrawObj> CreateDrawObject(const std::string& className) {
  auto found = Registry().find(className);
  return found == Registry().end() ? nullptr : found->second();
}

DrawToolState& GetDrawToolState() {
  static DrawToolState state;
  return state;
}

CDrawTool::CDrawTool(int shape) : m_shape(shape) { ToolList().push_back(this); }

CDrawTool::~CDrawTool() {
  auto& tools = ToolList();
  tools.erase(std::remove(tools.begin(), tools.end(), this), tools.end());
}

CDrawTool* CDrawTool::FindTool(int shape) {
  for (CDrawTool* tool : ToolList())
    if (tool->GetShape() == shape) return tool;
  return nullptr;
}

void CDrawTool::OnLButtonDown(wxWindow* view, UINT flags, POINT point) {
  if (view && !view->HasCapture()) view->CaptureMouse();
  DrawToolState& state = GetDrawToolState();
  state.downFlags = flags;
  state.down = state.last = point;
}

void CDrawTool::OnLButtonUp(wxWindow* view, UINT, POINT point) {
  if (view && view->HasCapture()) view->ReleaseMouse();
  DrawToolState& state = GetDrawToolState();
  if (point.x == state.down.x && point.y == state.down.y) state.currentShape = 0;
}

void CDrawTool::OnMouseMove(wxWindow* view, UINT, POINT point) {
  GetDrawToolState().last = point;
  if (view) view->SetCursor(wxCursor(wxCURSOR_ARROW));
}

void CDrawTool::OnCancel() { GetDrawToolState().currentShape = 0; }

void CSelectTool::OnLButtonDown(wxWindow* view, UINT flags, POINT point) {
  GetDrawToolState().selectMode = 0;
  CDrawTool::OnLButtonDown(view, flags, point);
}

void CSelectTool::OnMouseMove(wxWindow* view, UINT flags, POINT point) {
  DrawToolState& state = GetDrawToolState();
  if (view && view->HasCapture()) {
    state.selectLast = state.last = point;
    if (state.selectMode == 3 && state.currentShape == 0) return;
  }
  if (state.currentShape == 0) CDrawTool::OnMouseMove(view, flags, point);
}

void CRectTool::OnLButtonDown(wxWindow* view, CDrawRect* object, UINT flags, POINT point) {
  CDrawTool::OnLButtonDown(view, flags, point);
  if (object) {
    switch (GetShape()) {
      case 1: object->m_shape = CDrawRect::line; break;
      case 3: object->m_shape = CDrawRect::roundRectangle; break;
      case 4: object->m_shape = CDrawRect::ellipse; break;
      default: object->m_shape = CDrawRect::rectangle; break;
    }
  }
  DrawToolState& state = GetDrawToolState();
  state.selectMode = 3;
  state.dragHandle = 1;
  state.selectLast = point;
}

void CRectTool::OnLButtonUp(wxWindow* view, CDrawRect*, UINT flags, POINT point) {
  if (CDrawTool* select = FindTool(0)) select->OnLButtonUp(view, flags, point);
}

void CRectTool::OnMouseMove(wxWindow* view, CDrawRect*, UINT flags, POINT point) {
  if (view) view->SetCursor(wxCursor(wxCURSOR_CROSS));
  if (CDrawTool* select = FindTool(0)) select->OnMouseMove(view, flags, point);
}
