#pragma once
// CListCtrlCl: the owner-drawn report list of the step grid. A fixed header over rows of one
// height; texts per cell (one too long for its cell cut with "…", the first column's wrapped
// first, the whole text as the cell's tooltip), a picture per row (drawn fitted into the object
// column over the cell's background), a pointer of
// the host's per row, multiple selection, and rows reordered by dragging them with the left
// button (a red line shows where they land).
//
//   CListCtrlCl grid(parent, 1201, &host);    // host: the window that owns the rows' data
//   grid.InsertColumn(0, L"Operation", wxALIGN_CENTER, 55);
//   int row = grid.InsertItem(grid.GetItemCount(), L"Set");
//   grid.SetItemData(row, record);
//
// What it tells its host: a right click, the Delete key (command 18209), a click and a double
// click on a row, a cell changed in place, and, once the event that moved rows has ended, that
// rows were moved.
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/itemlist.h"

class CPixelBitmap;
class wxVScrolledWindow;

class IListCtrlClHost {
 public:
  virtual ~IListCtrlClHost() = default;
  // `point` in the grid's body coordinates; HitTestRow gives the row under it.
  virtual void OnListRightClick(const wxPoint& point) = 0;
  virtual void OnListCommand(int commandId) = 0;
  virtual void OnListClick(int row) = 0;
  virtual void OnListDoubleClick(int row) = 0;
  virtual void OnListRowsMoved() = 0;
  // An in-place edit changed a cell (the grid shows the new text already).
  virtual void OnListLabelEdited(int row, int column, const std::wstring& text) = 0;
  // The choices a cell of the row may take; none leaves the cell alone.
  virtual void OnListCellChoices(int /*row*/, std::vector<std::wstring>* /*choices*/) {}
};

class CListCtrlCl : public wxPanel, public IUiItemList {
 public:
  // A drag whose release is fewer pixels above or below its press moves nothing.
  static constexpr int kMinDragDistance = 30;
  // While dragging, the pointer this near the list's top or bottom edge scrolls the list.
  static constexpr int kScrollZoneTop = 49, kScrollZoneBottom = 25;

  // The step grid of the IDE, or the plain list of the web plug-in's recording and running
  // dialogs: a blue header with black titles, every text column drawn with its colours and
  // alignment, the status column's started steps as the running frame (SetRunningFrame), and no dragging.
  enum EBuild { kStepGrid, kPluginList };

  CListCtrlCl(wxWindow* parent, int id, IListCtrlClHost* host = nullptr, EBuild build = kStepGrid);
  // A list in place of a dialog's control: its id, place, size and tab order, and no header when
  // the control is a report list without one; the control goes.
  static CListCtrlCl* ReplaceDlgItem(wxWindow* control, IListCtrlClHost* host = nullptr, EBuild build = kStepGrid);
  ~CListCtrlCl() override;

  // The step grid's look, the same in every host: white, 50-pixel rows, a flat white header
  // twice the toolkit's height with 16-pixel black titles, 15-pixel black texts.
  void SetStepGridLook();
  void SetRowHeight(int pixels);
  int GetRowHeight() const;
  void SetHeaderHeight(float factor);  // of the toolkit's header height
  int GetHeaderHeight() const;
  // Dragging rows, the Delete command and the right-click routine: on (non-zero, the default) or off.
  void SetFlag(int enabled);
  // The picture the plug-in list shows for a started step (EStepStatus::Started); an invalid one shows nothing.
  void SetRunningFrame(const wxBitmap& frame);
  void SetHeaderFontHW(int height, int width);
  void SetFontHW(int height, int width);
  void SetHeaderTextColor(const wxColour& colour);
  void SetTextColor(const wxColour& colour);
  // `gradient` is taken off each of red, green and blue on every further pixel line.
  void SetHeaderBkColor(int r, int g, int b, int gradient);
  void SetGridBkColor(const wxColour& colour);

  // Colours of a column or of one cell; the first one set for a column or cell stays. Cell
  // colours belong to their row and move with it.
  void SetColumnBkColor(int column, const wxColour& colour);
  void SetColumnTextColor(int column, const wxColour& colour);
  void SetCellBkColor(int column, int row, const wxColour& colour);
  void SetCellTextColor(int column, int row, const wxColour& colour);
  bool GetCellBkColor(int column, int row, wxColour* colour) const;
  bool GetCellTextColor(int column, int row, wxColour* colour) const;

  int InsertColumn(int index, const std::wstring& text, int alignment, int width);
  int GetColumnCount() const;
  void SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;

  int GetItemCount() const;
  int UiItemCount() const override { return GetItemCount(); }
  // Inserts a row with column 0's text; the index it got (clamped to 0 … count).
  int InsertItem(int index, const std::wstring& text);
  bool DeleteItem(int row);
  void DeleteAllItems();
  void SetItemText(int row, int column, const std::wstring& text);
  std::wstring GetItemText(int row, int column) const;
  void SetItemData(int row, void* data);
  void* GetItemData(int row) const;
  // The row's picture (a copy); an empty one clears it.
  void SetItemPicture(int row, const CPixelBitmap& picture);
  void SetItemPicture(int row, const wxImage& picture);
  bool HasItemPicture(int row) const;

  void SetItemSelected(int row, bool selected);
  bool IsItemSelected(int row) const;
  void SetFocusedItem(int row);
  int GetFocusedItem() const;
  void ClearSelection();
  void SelectAll();
  std::vector<int> GetSelectedItems() const;
  int GetFirstSelectedItem() const;
  void EnsureVisible(int row);
  void ScrollToEnd();

  // The row under a point of the body (HitTestRow) or of the whole control, -1 for none.
  int HitTestRow(const wxPoint& bodyPoint) const;
  // Where rows dropped at a body point land: its row, the row count on the last row's lower
  // half, -1 over no row.
  int DropIndex(const wxPoint& bodyPoint) const;
  wxWindow* GetBody() const;
  // The body rectangle of a row in body coordinates (empty when the row is not shown).
  wxRect GetRowRect(int row) const;
  // Moves the selected rows before `target` (count: to the end), every cell, picture and data
  // with them, and keeps them selected. False when nothing moved.
  bool MoveSelectedRows(int target);
  // The cell in body coordinates, where an in-place editor goes.
  wxRect GetCellRect(int row, int column) const;
  // The end of an in-place edit: a changed text replaces the cell's and the host hears of it.
  void EndLabelEdit(int row, int column, const std::wstring& text);
  // A cell chosen for editing: column 0 is the host's double click; on another column the
  // host's choices for the row open a drop-down list over the cell, on the cell's text.
  // Nothing for no row, a column past the last or one narrower than 10 pixels.
  void ChooseCell(int row, int column);

 private:
  class Body;
  class Header;
  struct Row;
  struct Column;
  void Relayout();
  void RefreshRows();
  const wxBitmap& StatusImage(int index);
  void OnSize(wxSizeEvent& event);

  IListCtrlClHost* m_host;
  EBuild m_build;
  bool m_dragEnabled = true;
  bool m_headerShown = true;
  wxBitmap m_runningFrame;
  Header* m_header = nullptr;
  Body* m_body = nullptr;
  std::vector<Column> m_columns;
  std::vector<Row> m_rows;
  int m_rowHeight = 20;
  float m_headerFactor = 1.0f;
  wxFont m_headerFont, m_font;
  wxColour m_headerText, m_text, m_headerBack, m_gridBack;
  int m_headerGradient = 8;
  wxBitmap m_statusImages[3];  // from the language library's strip 377; empty without it
  int m_focused = -1;
};
