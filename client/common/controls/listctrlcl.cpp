#include "client/common/controls/listctrlcl.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/vscroll.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "client/common/controls/inplaceeditors.h"
#include "client/common/imagestatic/imagestatic.h"
#include "client/common/imagestatic/wxpicture.h"
#include "client/common/stepaction/runningstatus.h"
#include "platform/imaging/bitmap.h"
#include "platform/ui/fittedtext.h"
#include "platform/ui/module.h"
#include "platform/ui/resourcewx.h"

namespace {
constexpr int kDeleteCommand = 18209;
const wxColour kSelectedBack(135, 206, 255);
constexpr UINT kStatusStrip = 377;
const wxColour kGridLine(208, 208, 208);
const wxColour kInsertionLine(255, 0, 0);
constexpr int kRunningImage = 3;  // past the status strip's three pictures

// The plug-in list's picture of a step's running status: the running frame, the check mark
// (1), the cross (2), or none (-1) for a number that is no status.
int RunningStatusImage(long number) {
  EStepStatus status;
  if (!ReadStepStatus(number, &status)) return -1;
  if (status == EStepStatus::Started) return kRunningImage;
  return StepStatusPassed(status) ? 1 : 2;
}
}  // namespace

struct CListCtrlCl::Column {
  std::wstring text;
  int alignment;
  int width;
  wxColour back, textColour;  // invalid: none set
};

struct CListCtrlCl::Row {
  std::vector<std::wstring> texts;
  void* data = nullptr;
  CPixelBitmap picture;
  wxBitmap fitted;  // the picture at the size and on the background it was last drawn
  wxSize fittedFor;
  wxColour fittedOn;
  bool selected = false;
  std::map<int, wxColour> back, textColours;  // per column
};

class CListCtrlCl::Header : public wxWindow {
 public:
  explicit Header(CListCtrlCl* owner) : wxWindow(owner, wxID_ANY), m_owner(owner) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &Header::OnPaint, this);
  }

 private:
  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    wxRect all = GetClientRect();
    // One pixel line at a time, each darker by the gradient (never below 0).
    int r = m_owner->m_headerBack.Red(), g = m_owner->m_headerBack.Green(), b = m_owner->m_headerBack.Blue();
    for (int y = 0; y < all.height; ++y) {
      dc.SetPen(wxPen(wxColour(r, g, b)));
      dc.DrawLine(0, y, all.width, y);
      r = std::max(0, r - m_owner->m_headerGradient);
      g = std::max(0, g - m_owner->m_headerGradient);
      b = std::max(0, b - m_owner->m_headerGradient);
    }
    dc.SetFont(m_owner->m_headerFont);
    dc.SetTextForeground(m_owner->m_headerText);
    dc.SetPen(wxPen(kGridLine));
    int x = 0;
    for (const Column& column : m_owner->m_columns) {
      wxRect cell(x, 0, column.width, all.height);
      dc.DrawLabel(column.text, cell.Deflate(4, 0), column.alignment | wxALIGN_CENTER_VERTICAL);
      x += column.width;
      dc.DrawLine(x - 1, 0, x - 1, all.height);
    }
    dc.DrawLine(0, all.height - 1, all.width, all.height - 1);
  }
  CListCtrlCl* m_owner;
};

class CListCtrlCl::Body : public wxVScrolledWindow {
 public:
  explicit Body(CListCtrlCl* owner) : wxVScrolledWindow(owner, wxID_ANY), m_owner(owner) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &Body::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &Body::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &Body::OnLeftUp, this);
    Bind(wxEVT_MOTION, &Body::OnMotion, this);
    Bind(wxEVT_LEFT_DCLICK, &Body::OnDoubleClick, this);
    Bind(wxEVT_RIGHT_DOWN, &Body::OnRightDown, this);
    Bind(wxEVT_KEY_DOWN, &Body::OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndDrag(); });
  }
  int dragTarget = -1;  // shown as the red line while dragging

 private:
  wxCoord OnGetRowHeight(size_t) const override { return m_owner->m_rowHeight; }

  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(m_owner->m_gridBack));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetFont(m_owner->m_font);
    const int h = m_owner->m_rowHeight;
    const int first = static_cast<int>(GetVisibleRowsBegin());
    const int count = m_owner->GetItemCount();
    for (int row = first, y = 0; row < count && y < size.y; ++row, y += h) PaintRow(dc, row, y, size.x);
    if (dragTarget >= 0) {
      int y = std::min((dragTarget - first) * h, (count - first) * h - 2);  // after the last row: its foot
      dc.SetPen(wxPen(kInsertionLine, 2));
      dc.DrawLine(0, std::max(1, y), size.x, std::max(1, y));
    }
  }

  void PaintRow(wxDC& dc, int index, int y, int width) {
    Row& row = m_owner->m_rows[index];
    const int h = m_owner->m_rowHeight;
    if (row.selected) {
      dc.SetBrush(wxBrush(kSelectedBack));
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.DrawRectangle(0, y, width, h);
    }
    dc.SetTextForeground(m_owner->m_text);
    dc.SetPen(wxPen(kGridLine));
    int x = 0;
    const int columns = m_owner->GetColumnCount();
    for (int c = 0; c < columns; ++c) {
      const Column& column = m_owner->m_columns[c];
      wxRect cell(x, y, column.width, h);
      const std::wstring text = c < static_cast<int>(row.texts.size()) ? row.texts[c] : std::wstring();
      // The step grid draws its columns 0, 1 and 4 in black, centred, whatever colours are set.
      const bool plainText = m_owner->m_build == kStepGrid && (c == 0 || c == 1 || c == 4);
      wxColour back = row.selected ? kSelectedBack : m_owner->m_gridBack;
      if (!row.selected && !plainText && m_owner->GetCellBkColor(c, index, &back)) {
        dc.SetBrush(wxBrush(back));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(cell);
        dc.SetPen(wxPen(kGridLine));
      }
      if (c == 3) {
        PaintStatus(dc, text, cell);
      } else if (!text.empty()) {
        wxColour colour = plainText ? *wxBLACK : m_owner->m_text;
        if (!plainText) m_owner->GetCellTextColor(c, index, &colour);
        dc.SetTextForeground(colour);
        const wxString shown = ShownText(text);
        const wxRect area = wxRect(cell).Deflate(4, 0);
        const std::vector<wxString> lines = CellLines(dc, c, shown, area);
        dc.SetClippingRegion(cell);
        if (lines.size() == 1 && lines.front() == shown) {
          dc.DrawLabel(shown, area,
                       (plainText ? wxALIGN_CENTER_HORIZONTAL : column.alignment) | wxALIGN_CENTER_VERTICAL);
        } else {
          // Cut or wrapped: from the cell's left edge, so the text's start shows.
          const int lineHeight = dc.GetCharHeight();
          int top = area.y + (area.height - lineHeight * static_cast<int>(lines.size())) / 2;
          for (const wxString& line : lines) {
            dc.DrawText(line, area.x, top);
            top += lineHeight;
          }
        }
        dc.DestroyClippingRegion();
      }
      if (c == 2 && !row.picture.IsEmpty()) PaintPicture(dc, row, wxRect(cell).Deflate(2), back);
      x += column.width;
      dc.DrawLine(x - 1, y, x - 1, y + h);
    }
    dc.DrawLine(0, y + h - 1, width, y + h - 1);
  }

  // A cell's text on one line: line breaks become spaces.
  static wxString ShownText(const std::wstring& text) {
    wxString shown(text);
    shown.Replace("\r", "");
    shown.Replace("\n", " ");
    shown.Trim();
    return shown;
  }

  // The lines a cell shows: the whole text when it fits; else the first column (the step's
  // description) wraps over the lines the row has room for, any other cuts its one line, and
  // the last line shown ends with "…" when text is left over.
  static std::vector<wxString> CellLines(wxDC& dc, int column, const wxString& shown, const wxRect& area) {
    if (dc.GetTextExtent(shown).x <= area.width) return {shown};
    const int room = column == 0 ? std::max(1, area.height / std::max(1, dc.GetCharHeight())) : 1;
    return FitTextLines(dc, shown, area.width, room);
  }

  // The whole text of the cell under the pointer as its tooltip, when the cell shows less.
  void UpdateToolTip(const wxPoint& at) {
    wxString tip;
    const int row = m_owner->HitTestRow(at);
    int column = -1;
    for (int c = 0, x = 0; row >= 0 && c < m_owner->GetColumnCount(); x += m_owner->m_columns[c++].width)
      if (at.x >= x && at.x < x + m_owner->m_columns[c].width) column = c;
    const Row* cells = row >= 0 ? &m_owner->m_rows[row] : nullptr;
    if (cells && column >= 0 && column != 3 && column < static_cast<int>(cells->texts.size())) {
      wxClientDC dc(this);
      dc.SetFont(m_owner->m_font);
      const wxString shown = ShownText(cells->texts[column]);
      const std::vector<wxString> lines = CellLines(dc, column, shown, m_owner->GetCellRect(row, column).Deflate(4, 0));
      if (lines.empty() || !shown.EndsWith(lines.back())) tip = shown;
    }
    if (tip == m_tip) return;
    m_tip = tip;
    if (tip.empty())
      UnsetToolTip();
    else
      SetToolTip(tip);
  }

  // Step grid: "1" the magnifier, "2" the check mark, "3" the cross. Plug-in list: a step's
  // running status (EStepStatus) as a number, a text that is no number the running frame; any
  // other number and an empty text nothing.
  void PaintStatus(wxDC& dc, const std::wstring& text, const wxRect& cell) {
    int image = -1;
    if (m_owner->m_build == kStepGrid) {
      image = text == L"1" ? 0 : text == L"2" ? 1 : text == L"3" ? 2 : -1;
    } else if (!text.empty()) {
      wchar_t* end = nullptr;
      const long status = std::wcstol(text.c_str(), &end, 10);
      const bool number = end != text.c_str();
      image = number ? RunningStatusImage(status) : kRunningImage;
    }
    if (image < 0) return;
    const wxBitmap& icon = image == kRunningImage ? m_owner->m_runningFrame : m_owner->StatusImage(image);
    if (!icon.IsOk()) return;
    dc.DrawBitmap(icon, cell.x + (cell.width - icon.GetWidth()) / 2, cell.y + (cell.height - icon.GetHeight()) / 2,
                  true);
  }

  // The picture fitted into the cell; its transparent parts show the cell's background, never
  // black (laid over it before scaling, so no dark seam runs along them).
  void PaintPicture(wxDC& dc, Row& row, const wxRect& cell, const wxColour& back) {
    RECT place = ImageStatic::PlacePicture(row.picture.Width(), row.picture.Height(), cell.width, cell.height);
    wxSize target(place.right - place.left, place.bottom - place.top);
    if (target.x <= 0 || target.y <= 0) return;
    if (!row.fitted.IsOk() || row.fittedFor != target || row.fittedOn != back) {
      CPixelBitmap laid = row.picture;
      laid.FlattenOnto(MakeArgb(255, back.Red(), back.Green(), back.Blue()));
      bool natural = target == wxSize(laid.Width(), laid.Height());
      row.fitted = PixelBitmapToWx(natural ? laid : laid.Scaled(target.x, target.y));
      row.fittedFor = target;
      row.fittedOn = back;
    }
    dc.DrawBitmap(row.fitted, cell.x + place.left, cell.y + place.top);
  }

  void OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    int row = m_owner->HitTestRow(event.GetPosition());
    m_pressAt = event.GetPosition();
    m_pressRow = row;
    m_tracking = true;
    if (row >= 0) {
      if (event.ControlDown()) {
        m_owner->SetItemSelected(row, !m_owner->IsItemSelected(row));
      } else if (event.ShiftDown() && m_owner->m_focused >= 0) {
        int a = std::min(row, m_owner->m_focused), b = std::max(row, m_owner->m_focused);
        m_owner->ClearSelection();
        for (int r = a; r <= b; ++r) m_owner->SetItemSelected(r, true);
      } else if (!m_owner->IsItemSelected(row)) {
        m_owner->ClearSelection();
        m_owner->SetItemSelected(row, true);
      }
      m_owner->m_focused = row;
      if (!m_owner->m_dragEnabled) m_pressRow = -1;  // a plain list: no drag
      if (m_pressRow >= 0 && !HasCapture()) CaptureMouse();
    }
    Refresh(false);
    if (row >= 0 && m_owner->m_host) m_owner->m_host->OnListClick(row);
  }

  void OnMotion(wxMouseEvent& event) {
    if (!event.LeftIsDown()) UpdateToolTip(event.GetPosition());
    if (m_pressRow < 0 || !m_tracking || !event.LeftIsDown()) return;
    // A move that repeats the press point ends the tracking: no line, no scrolling; the
    // release still moves the rows when an earlier move was tracked.
    if (event.GetPosition() == m_pressAt) {
      m_tracking = false;
      SetTarget(-1);
      return;
    }
    m_dragging = true;
    // Held near the list's top or bottom edge, the pointer scrolls one row per move and shows no line.
    const wxRect list = m_owner->GetScreenRect();
    const wxPoint pointer = wxGetMousePosition();
    const int zoneTop = list.GetTop() + kScrollZoneTop, zoneBottom = list.GetBottom() - kScrollZoneBottom;
    if (pointer.y < zoneTop || pointer.y > zoneBottom || pointer.x < list.GetLeft() || pointer.x > list.GetRight()) {
      SetTarget(-1);
      if (pointer.x >= list.GetLeft() && pointer.x <= list.GetRight()) ScrollRows(pointer.y < zoneTop ? -1 : 1);
      return;
    }
    SetTarget(m_owner->DropIndex(event.GetPosition()));  // over no row: no line, no move
  }

  void SetTarget(int target) {
    if (target == dragTarget) return;
    dragTarget = target;
    Refresh(false);
  }

  void OnLeftUp(wxMouseEvent& event) {
    bool dragged = m_dragging;
    int pressRow = m_pressRow;
    wxPoint from = m_pressAt;
    EndDrag();
    if (!dragged || pressRow < 0) {
      // A plain click on a row of a multiple selection keeps only that row.
      int row = m_owner->HitTestRow(event.GetPosition());
      if (row >= 0 && row == pressRow && !event.ControlDown() && !event.ShiftDown()) {
        m_owner->ClearSelection();
        m_owner->SetItemSelected(row, true);
      }
      return;
    }
    wxPoint to = event.GetPosition();
    if (std::abs(to.y - from.y) < kMinDragDistance) return;  // sideways moves never reorder
    int target = m_owner->DropIndex(to);
    if (target < 0) return;  // dropped over no row: nothing moves, the selection stays
    if (m_owner->MoveSelectedRows(target) && m_owner->m_host) {
      IListCtrlClHost* host = m_owner->m_host;
      CallAfter([host] { host->OnListRowsMoved(); });
    }
  }

  void EndDrag() {
    if (HasCapture()) ReleaseMouse();
    m_dragging = false;
    m_pressRow = -1;
    if (dragTarget >= 0) {
      dragTarget = -1;
      Refresh(false);
    }
  }

  void OnDoubleClick(wxMouseEvent& event) {
    int row = m_owner->HitTestRow(event.GetPosition());
    if (row >= 0 && m_owner->m_host) m_owner->m_host->OnListDoubleClick(row);
  }

  void OnRightDown(wxMouseEvent& event) {
    SetFocus();
    int row = m_owner->HitTestRow(event.GetPosition());
    if (row >= 0 && !m_owner->IsItemSelected(row)) {
      m_owner->ClearSelection();
      m_owner->SetItemSelected(row, true);
      m_owner->m_focused = row;
    }
    if (m_owner->m_host && m_owner->m_dragEnabled) m_owner->m_host->OnListRightClick(event.GetPosition());
  }

  void OnKeyDown(wxKeyEvent& event) {
    if ((event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_NUMPAD_DELETE) && m_owner->m_host &&
        m_owner->m_dragEnabled) {
      m_owner->m_host->OnListCommand(kDeleteCommand);
      return;
    }
    event.Skip();
  }

  CListCtrlCl* m_owner;
  wxPoint m_pressAt;
  wxString m_tip;  // the tooltip shown, empty for none
  int m_pressRow = -1;
  bool m_tracking = false;  // moves of the pressed drag are followed
  bool m_dragging = false;  // a move was followed
};

CListCtrlCl::CListCtrlCl(wxWindow* parent, int id, IListCtrlClHost* host, EBuild build)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME | wxWANTS_CHARS),
      m_host(host),
      m_build(build),
      m_dragEnabled(build == kStepGrid) {
  m_headerFont = m_font = GetFont();
  const bool plugin = build == kPluginList;
  m_headerText = plugin ? *wxBLACK : wxColour(32, 32, 32);
  m_text = *wxBLACK;
  m_headerBack = plugin ? wxColour(171, 199, 235) : wxColour(32, 32, 32);
  m_gridBack = *wxWHITE;
  m_header = new Header(this);
  m_body = new Body(this);
  m_body->SetRowCount(0);
  Bind(wxEVT_SIZE, &CListCtrlCl::OnSize, this);
}

CListCtrlCl::~CListCtrlCl() = default;

CListCtrlCl* CListCtrlCl::ReplaceDlgItem(wxWindow* control, IListCtrlClHost* host, EBuild build) {
  if (!control) return nullptr;
  auto* list = new CListCtrlCl(control->GetParent(), control->GetId(), host, build);
  // A report list without a column header keeps none.
  if (dynamic_cast<wxListCtrl*>(control) && control->HasFlag(wxLC_NO_HEADER)) list->m_headerShown = false;
  list->SetSize(control->GetRect());
  list->SetFont(control->GetFont());
  list->MoveAfterInTabOrder(control);
  list->Show(control->IsShown());
  control->Destroy();
  return list;
}

void CListCtrlCl::SetStepGridLook() {
  SetGridBkColor(*wxWHITE);
  SetRowHeight(50);
  SetHeaderHeight(2.0f);
  SetHeaderFontHW(16, 0);
  SetHeaderTextColor(*wxBLACK);
  SetTextColor(*wxBLACK);
  SetHeaderBkColor(255, 255, 255, 0);
  SetFontHW(15, 0);
}

void CListCtrlCl::SetFlag(int enabled) { m_dragEnabled = m_build == kStepGrid && enabled != 0; }

void CListCtrlCl::SetRunningFrame(const wxBitmap& frame) {
  m_runningFrame = frame;
  RefreshRows();
}

void CListCtrlCl::SetRowHeight(int pixels) {
  m_rowHeight = std::max(1, pixels);
  m_body->RefreshAll();
  RefreshRows();
}
int CListCtrlCl::GetRowHeight() const { return m_rowHeight; }
void CListCtrlCl::SetHeaderHeight(float factor) {
  m_headerFactor = factor;
  Relayout();
}
void CListCtrlCl::SetHeaderFontHW(int height, int width) {
  m_headerFont.SetPixelSize(wxSize(width, height));
  Relayout();
}
void CListCtrlCl::SetFontHW(int height, int width) {
  m_font.SetPixelSize(wxSize(width, height));
  RefreshRows();
}
void CListCtrlCl::SetHeaderTextColor(const wxColour& colour) {
  m_headerText = colour;
  m_header->Refresh(false);
}
void CListCtrlCl::SetTextColor(const wxColour& colour) {
  m_text = colour;
  RefreshRows();
}
void CListCtrlCl::SetHeaderBkColor(int r, int g, int b, int gradient) {
  m_headerBack = wxColour(r, g, b);
  m_headerGradient = gradient;
  m_header->Refresh(false);
}
void CListCtrlCl::SetGridBkColor(const wxColour& colour) {
  m_gridBack = colour;
  RefreshRows();
}

void CListCtrlCl::SetColumnBkColor(int column, const wxColour& colour) {
  if (column >= 0 && column < GetColumnCount() && !m_columns[column].back.IsOk()) m_columns[column].back = colour;
  RefreshRows();
}
void CListCtrlCl::SetColumnTextColor(int column, const wxColour& colour) {
  if (column >= 0 && column < GetColumnCount() && !m_columns[column].textColour.IsOk())
    m_columns[column].textColour = colour;
  RefreshRows();
}
void CListCtrlCl::SetCellBkColor(int column, int row, const wxColour& colour) {
  if (row >= 0 && row < GetItemCount()) m_rows[row].back.emplace(column, colour);
  RefreshRows();
}
void CListCtrlCl::SetCellTextColor(int column, int row, const wxColour& colour) {
  if (row >= 0 && row < GetItemCount()) m_rows[row].textColours.emplace(column, colour);
  RefreshRows();
}
// A cell's own colour first, then its column's.
bool CListCtrlCl::GetCellBkColor(int column, int row, wxColour* colour) const {
  if (row >= 0 && row < GetItemCount()) {
    auto found = m_rows[row].back.find(column);
    if (found != m_rows[row].back.end()) return *colour = found->second, true;
  }
  if (column < 0 || column >= GetColumnCount() || !m_columns[column].back.IsOk()) return false;
  *colour = m_columns[column].back;
  return true;
}
bool CListCtrlCl::GetCellTextColor(int column, int row, wxColour* colour) const {
  if (row >= 0 && row < GetItemCount()) {
    auto found = m_rows[row].textColours.find(column);
    if (found != m_rows[row].textColours.end()) return *colour = found->second, true;
  }
  if (column < 0 || column >= GetColumnCount() || !m_columns[column].textColour.IsOk()) return false;
  *colour = m_columns[column].textColour;
  return true;
}

const wxBitmap& CListCtrlCl::StatusImage(int index) {
  if (!m_statusImages[0].IsOk()) {
    wxImage strip = LoadResourceImage(AfxGetResourceHandle(), kStatusStrip);
    if (strip.IsOk() && strip.GetWidth() >= 48)
      for (int i = 0; i < 3; ++i) m_statusImages[i] = wxBitmap(strip.GetSubImage(wxRect(i * 16, 0, 16, 16)));
  }
  return m_statusImages[index];
}

int CListCtrlCl::InsertColumn(int index, const std::wstring& text, int alignment, int width) {
  index = std::clamp(index, 0, GetColumnCount());
  m_columns.insert(m_columns.begin() + index, Column{text, alignment, width, wxColour(), wxColour()});
  for (Row& row : m_rows)
    if (index <= static_cast<int>(row.texts.size())) row.texts.insert(row.texts.begin() + index, std::wstring());
  m_header->Refresh(false);
  RefreshRows();
  return index;
}
int CListCtrlCl::GetColumnCount() const { return static_cast<int>(m_columns.size()); }
void CListCtrlCl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return;
  m_columns[column].width = width;
  m_header->Refresh(false);
  RefreshRows();
}
int CListCtrlCl::GetColumnWidth(int column) const {
  return column >= 0 && column < GetColumnCount() ? m_columns[column].width : 0;
}

int CListCtrlCl::GetItemCount() const { return static_cast<int>(m_rows.size()); }

int CListCtrlCl::InsertItem(int index, const std::wstring& text) {
  index = std::clamp(index, 0, GetItemCount());
  Row row;
  row.texts.resize(std::max(1, GetColumnCount()));
  row.texts[0] = text;
  m_rows.insert(m_rows.begin() + index, std::move(row));
  if (m_focused >= index) ++m_focused;
  m_body->SetRowCount(m_rows.size());
  RefreshRows();
  return index;
}

bool CListCtrlCl::DeleteItem(int row) {
  if (row < 0 || row >= GetItemCount()) return false;
  m_rows.erase(m_rows.begin() + row);
  if (m_focused == row)
    m_focused = -1;
  else if (m_focused > row)
    --m_focused;
  m_body->SetRowCount(m_rows.size());
  RefreshRows();
  return true;
}

void CListCtrlCl::DeleteAllItems() {
  m_rows.clear();
  m_focused = -1;
  m_body->SetRowCount(0);
  RefreshRows();
}

void CListCtrlCl::SetItemText(int row, int column, const std::wstring& text) {
  if (row < 0 || row >= GetItemCount() || column < 0) return;
  std::vector<std::wstring>& texts = m_rows[row].texts;
  if (column >= static_cast<int>(texts.size())) texts.resize(column + 1);
  texts[column] = text;
  RefreshRows();
}

std::wstring CListCtrlCl::GetItemText(int row, int column) const {
  if (row < 0 || row >= GetItemCount() || column < 0) return std::wstring();
  const std::vector<std::wstring>& texts = m_rows[row].texts;
  return column < static_cast<int>(texts.size()) ? texts[column] : std::wstring();
}

void CListCtrlCl::SetItemData(int row, void* data) {
  if (row >= 0 && row < GetItemCount()) m_rows[row].data = data;
}
void* CListCtrlCl::GetItemData(int row) const { return row >= 0 && row < GetItemCount() ? m_rows[row].data : nullptr; }

void CListCtrlCl::SetItemPicture(int row, const CPixelBitmap& picture) {
  if (row < 0 || row >= GetItemCount()) return;
  m_rows[row].picture = picture;  // transparent parts kept: drawn over the cell's background
  m_rows[row].fitted = wxBitmap();
  RefreshRows();
}
void CListCtrlCl::SetItemPicture(int row, const wxImage& picture) {
  if (!picture.IsOk()) return SetItemPicture(row, CPixelBitmap());
  CPixelBitmap pixels(picture.GetWidth(), picture.GetHeight());
  const bool alpha = picture.HasAlpha();
  for (int y = 0; y < picture.GetHeight(); ++y)
    for (int x = 0; x < picture.GetWidth(); ++x)
      pixels.SetPixel(x, y,
                      MakeArgb(alpha ? picture.GetAlpha(x, y) : 255, picture.GetRed(x, y), picture.GetGreen(x, y),
                               picture.GetBlue(x, y)));
  SetItemPicture(row, pixels);
}
bool CListCtrlCl::HasItemPicture(int row) const {
  return row >= 0 && row < GetItemCount() && !m_rows[row].picture.IsEmpty();
}

void CListCtrlCl::SetItemSelected(int row, bool selected) {
  if (row < 0 || row >= GetItemCount()) return;
  m_rows[row].selected = selected;
  RefreshRows();
}
bool CListCtrlCl::IsItemSelected(int row) const { return row >= 0 && row < GetItemCount() && m_rows[row].selected; }
void CListCtrlCl::SetFocusedItem(int row) { m_focused = row >= 0 && row < GetItemCount() ? row : -1; }
int CListCtrlCl::GetFocusedItem() const { return m_focused; }
void CListCtrlCl::ClearSelection() {
  for (Row& row : m_rows) row.selected = false;
  RefreshRows();
}
void CListCtrlCl::SelectAll() {
  for (Row& row : m_rows) row.selected = true;
  RefreshRows();
}
std::vector<int> CListCtrlCl::GetSelectedItems() const {
  std::vector<int> rows;
  for (int i = 0; i < GetItemCount(); ++i)
    if (m_rows[i].selected) rows.push_back(i);
  return rows;
}
int CListCtrlCl::GetFirstSelectedItem() const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (m_rows[i].selected) return i;
  return -1;
}
void CListCtrlCl::EnsureVisible(int row) {
  if (row >= 0 && row < GetItemCount() && !m_body->IsRowVisible(row)) m_body->ScrollToRow(row);
}
void CListCtrlCl::ScrollToEnd() {
  if (GetItemCount() > 0) m_body->ScrollToRow(GetItemCount() - 1);
}

int CListCtrlCl::HitTestRow(const wxPoint& bodyPoint) const {
  if (bodyPoint.y < 0 || bodyPoint.x < 0) return -1;
  int row = static_cast<int>(m_body->GetVisibleRowsBegin()) + bodyPoint.y / m_rowHeight;
  return row < GetItemCount() ? row : -1;
}

int CListCtrlCl::DropIndex(const wxPoint& bodyPoint) const {
  const int row = HitTestRow(bodyPoint);
  if (row < 0 || row != GetItemCount() - 1 || bodyPoint.x >= m_body->GetClientSize().x) return row;
  const wxRect last = GetRowRect(row);
  return bodyPoint.y >= last.y + last.height / 2 ? GetItemCount() : row;
}

wxWindow* CListCtrlCl::GetBody() const { return m_body; }

wxRect CListCtrlCl::GetRowRect(int row) const {
  if (row < 0 || row >= GetItemCount() || !m_body->IsRowVisible(row)) return wxRect();
  int first = static_cast<int>(m_body->GetVisibleRowsBegin());
  return wxRect(0, (row - first) * m_rowHeight, m_body->GetClientSize().x, m_rowHeight);
}

bool CListCtrlCl::MoveSelectedRows(int target) {
  target = std::clamp(target, 0, GetItemCount());
  const std::vector<int> before = GetSelectedItems();
  std::vector<Row> moved, rest;
  int insertAt = 0;
  for (int i = 0; i < GetItemCount(); ++i) {
    if (m_rows[i].selected) {
      moved.push_back(std::move(m_rows[i]));
    } else {
      if (i < target) ++insertAt;
      rest.push_back(std::move(m_rows[i]));
    }
  }
  bool unchanged = moved.empty();
  if (!unchanged) {
    // Unchanged when the selection already stands as one block at insertAt.
    unchanged = true;
    std::vector<Row> order;
    order.reserve(m_rows.size());
    for (int i = 0; i < insertAt; ++i) order.push_back(std::move(rest[i]));
    int firstMoved = static_cast<int>(order.size());
    for (Row& row : moved) order.push_back(std::move(row));
    for (size_t i = insertAt; i < rest.size(); ++i) order.push_back(std::move(rest[i]));
    for (size_t k = 0; k < before.size(); ++k)
      if (before[k] != firstMoved + static_cast<int>(k)) unchanged = false;
    m_rows = std::move(order);
    m_focused = firstMoved;
  } else {
    m_rows = std::move(rest);
  }
  RefreshRows();
  return !unchanged;
}

wxRect CListCtrlCl::GetCellRect(int row, int column) const {
  wxRect rect = GetRowRect(row);
  if (rect.IsEmpty() || column < 0 || column >= GetColumnCount()) return wxRect();
  for (int c = 0; c < column; ++c) rect.x += m_columns[c].width;
  rect.width = m_columns[column].width;
  return rect;
}

void CListCtrlCl::EndLabelEdit(int row, int column, const std::wstring& text) {
  if (row < 0 || row >= GetItemCount() || GetItemText(row, column) == text) return;
  SetItemText(row, column, text);
  if (m_host) m_host->OnListLabelEdited(row, column, text);
}

void CListCtrlCl::ChooseCell(int row, int column) {
  if (row < 0 || row >= GetItemCount() || !m_host) return;
  if (column == 0) {
    m_host->OnListDoubleClick(row);
    return;
  }
  if (column < 0 || column >= GetColumnCount() || m_columns[column].width < 10) return;
  std::vector<std::wstring> choices;
  m_host->OnListCellChoices(row, &choices);
  if (choices.empty()) return;
  EnsureVisible(row);
  // The column's span of the row, kept inside the client area.
  const int clientWidth = m_body->GetClientSize().x;
  wxRect cell = GetRowRect(row);
  if (cell.IsEmpty()) return;
  for (int c = 0; c < column; ++c) cell.x += m_columns[c].width;
  cell.width = m_columns[column].width;
  if (cell.x < 0 || cell.x >= clientWidth)
    cell.x = 0;
  else if (cell.GetRight() >= clientWidth)
    cell.x = std::max(0, clientWidth - cell.width);
  const std::wstring text = GetItemText(row, column);
  const auto found = std::find(choices.begin(), choices.end(), text);
  const int selection = found == choices.end() ? -1 : static_cast<int>(found - choices.begin());
  CInPlaceCombo::GetInstance()->Show(0x50210023, m_rowHeight, cell, this, 0, row, column, choices, text, selection);
}

void CListCtrlCl::Relayout() {
  wxSize size = GetClientSize();
  const int headerHeight = GetHeaderHeight();
  m_header->SetSize(0, 0, size.x, headerHeight);
  m_body->SetSize(0, headerHeight, size.x, std::max(0, size.y - headerHeight));
  m_header->Refresh(false);
  RefreshRows();
}

void CListCtrlCl::RefreshRows() { m_body->Refresh(false); }

int CListCtrlCl::GetHeaderHeight() const {
  if (!m_headerShown) return 0;
  return static_cast<int>(wxRendererNative::Get().GetHeaderButtonHeight(m_header) * m_headerFactor);
}

void CListCtrlCl::OnSize(wxSizeEvent& event) {
  Relayout();
  event.Skip();
}
