#pragma once
// Shapes over a picture: CDrawObj (a position with pen, brush and eight resize handles) and
// CDrawRect (a rectangle, rounded rectangle, ellipse or line), made by class name from a
// registry, and the mouse tools that keep the state of one mouse interaction.
//
// Positions have y pointing up: inside an object top is the larger y.
#include <wx/cursor.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/types.h"

class wxDC;
class wxWindow;

struct DrawPen {
  int style = 6;  // inside frame
  int width = 1, widthY = 1;
  DWORD colour = 0;
};
struct DrawBrush {
  int style = 0;  // solid
  DWORD colour = 0x00C0C0C0;
  int hatch = 0;
};

class CDrawObj {
 public:
  CDrawObj() = default;
  explicit CDrawObj(const RECT& position);
  virtual ~CDrawObj() = default;

  virtual int GetHandleCount() const { return 8; }
  // Handles 1 … 8 clockwise from (left, top); any other number is handle 1.
  virtual POINT GetHandle(int handle) const;
  virtual wxStockCursor GetHandleCursor(int handle) const;
  // The 7 x 7 square around a handle, top above bottom as HitTest expects.
  RECT GetHandleRect(int handle) const;
  void SetLineColor(DWORD colour);
  void SetFillColor(DWORD colour);
  virtual void Invalidate() {}
  virtual void Draw(wxDC&) {}
  // States 1 and 2 invert a square at every handle.
  void DrawTracker(wxDC& dc, int state) const;
  void MoveTo(const RECT& position);
  // Selected: the handle under the point (0 none); else 1 when the point is inside.
  int HitTest(POINT point, bool selected) const;
  virtual bool Intersects(const RECT& rect) const;
  virtual void MoveHandleTo(int handle, POINT point);

  RECT m_position{0, 0, 0, 0};
  BOOL m_penOn = TRUE;
  DrawPen m_pen;
  BOOL m_brushOn = TRUE;
  DrawBrush m_brush;
};

class CDrawRect : public CDrawObj {
 public:
  enum Shape { rectangle = 0, roundRectangle = 1, ellipse = 2, line = 3 };
  CDrawRect() = default;
  explicit CDrawRect(const RECT& position) : CDrawObj(position), m_roundness{16, 16} {}

  int GetHandleCount() const override;
  POINT GetHandle(int handle) const override;
  wxStockCursor GetHandleCursor(int handle) const override;
  void Draw(wxDC& dc) override;
  bool Intersects(const RECT& rect) const override;
  void MoveHandleTo(int handle, POINT point) override;

  Shape m_shape = rectangle;
  POINT m_roundness{0, 0};
};

// A new object of a registered class ("CDrawObj", "CDrawRect"); null for any other name.
std::unique_ptr<CDrawObj> CreateDrawObject(const std::string& className);

// Mouse tools. Their shared state lives once per program; the tool list holds the selection
// tool (shape 0) and the rectangle tools (shapes 1 … 4).
struct DrawToolState {
  POINT down{0, 0}, last{0, 0}, selectLast{0, 0};
  UINT downFlags = 0;
  int currentShape = 0;
  int selectMode = 0;  // 0 none, 3 size
  int dragHandle = 0;
};
DrawToolState& GetDrawToolState();

class CDrawTool {
 public:
  explicit CDrawTool(int shape);
  virtual ~CDrawTool();
  int GetShape() const { return m_shape; }
  virtual void OnLButtonDown(wxWindow* view, UINT flags, POINT point);
  virtual void OnLButtonDblClk(wxWindow*, UINT, POINT) {}
  virtual void OnLButtonUp(wxWindow* view, UINT flags, POINT point);
  virtual void OnMouseMove(wxWindow* view, UINT flags, POINT point);
  virtual void OnEditProperties(wxWindow*) {}
  virtual void OnCancel();
  static CDrawTool* FindTool(int shape);

 private:
  int m_shape;
};

class CSelectTool : public CDrawTool {
 public:
  CSelectTool() : CDrawTool(0) {}
  void OnLButtonDown(wxWindow* view, UINT flags, POINT point) override;
  void OnMouseMove(wxWindow* view, UINT flags, POINT point) override;
};

class CRectTool : public CDrawTool {
 public:
  explicit CRectTool(int shape) : CDrawTool(shape) {}
  using CDrawTool::OnLButtonDown;
  using CDrawTool::OnLButtonUp;
  using CDrawTool::OnMouseMove;
  void OnLButtonDown(wxWindow* view, CDrawRect* object, UINT flags, POINT point);
  void OnLButtonUp(wxWindow* view, CDrawRect* object, UINT flags, POINT point);
  void OnMouseMove(wxWindow* view, CDrawRect* object, UINT flags, POINT point);
};
