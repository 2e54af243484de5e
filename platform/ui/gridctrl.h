#pragma once
// The grid control of the kit stand-in, on wxGrid with its labels hidden: row 0 is a fixed,
// read-only header row, the rows below are edited in place. The owner hears of a finished
// edit only when the text changed, and of double clicks, with the cell's row and column.
// Cut, copy, paste and select-all carry tab-separated text; a paste fills row 1 only.
#include <wx/grid.h>

#include <functional>
#include <map>
#include <vector>

class CGridCtrl : public wxGrid {
 public:
  typedef std::function<void(int row, int col)> CellHandler;

  CGridCtrl(wxWindow* parent, int id);

  // Grows or shrinks to `rows` × `cols`; row 0 becomes the fixed header row.
  void SetGridSize(int rows, int cols);
  int GetRowCount() const { return GetNumberRows(); }
  int GetColumnCount() const { return GetNumberCols(); }
  wxString GetItemText(int row, int col) const;
  void SetItemText(int row, int col, const wxString& text);
  void SetItemFont(int row, int col, const wxFont& font) { SetCellFont(row, col, font); }
  // The font of every cell of the row, columns inserted later included.
  void SetRowFont(int row, const wxFont& font);
  void SetItemFgColour(int row, int col, const wxColour& colour) { SetCellTextColour(row, col, colour); }
  // Inserts an empty column before `col` (at the end for col < 0 or past the end) with the
  // header text; its index.
  int InsertColumn(const wxString& header, int col);
  void DeleteColumn(int col);
  void SetColumnWidth(int col, int width) { SetColSize(col, width); }
  int GetColumnWidth(int col) const { return GetColSize(col); }

  // The cell with the keyboard focus, or (-1, -1) when the grid has no cell.
  wxGridCellCoords GetFocusCell() const;
  // The leftmost column with a selected cell, or -1.
  int GetFirstSelectedColumn() const;

  // The whole-grid flag and the cells' own: set by in-place edits and SetModified.
  bool GetModified() const { return modified_; }
  bool GetModified(int row, int col) const;
  void SetModified(bool modified, int row = -1, int col = -1);

  // The selection (else the focus cell) as rows of tab-separated texts.
  wxString CopyText() const;
  void CutSelectedText();
  // Values from `text` (the first line; tab-separated) into row 1 from the focus column on,
  // as in-place edits of the changed cells; cells past the last column are dropped.
  void PasteText(const wxString& text);
  void Copy();
  void Cut();
  void Paste();
  void SelectAllCells() { SelectAll(); }

  void SetEndEditHandler(CellHandler handler) { endEdit_ = std::move(handler); }
  void SetDoubleClickHandler(CellHandler handler) { doubleClick_ = std::move(handler); }

 private:
  void OnEditorShown(wxGridEvent& event);
  void OnCellChanged(wxGridEvent& event);
  void OnDoubleClick(wxGridEvent& event);
  void OnKey(wxKeyEvent& event);
  // Stores the text as an in-place edit would and tells the owner when it changed.
  void EditCell(int row, int col, const wxString& text);
  void ApplyRowAttr(int row);

  CellHandler endEdit_, doubleClick_;
  bool modified_ = false;
  std::vector<std::vector<bool>> cellModified_;  // [row][col]
  std::map<int, wxFont> rowFonts_;
};
