#include "platform/ui/gridctrl.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/tokenzr.h>

#include <algorithm>

CGridCtrl::CGridCtrl(wxWindow* parent, int id)
    : wxGrid(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxTAB_TRAVERSAL) {
  CreateGrid(0, 0);
  HideRowLabels();
  HideColLabels();
  DisableDragRowSize();
  SetDefaultColSize(80);
  SetDefaultRowSize(30);
  Bind(wxEVT_GRID_EDITOR_SHOWN, &CGridCtrl::OnEditorShown, this);
  Bind(wxEVT_GRID_CELL_CHANGED, &CGridCtrl::OnCellChanged, this);
  Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &CGridCtrl::OnDoubleClick, this);
  Bind(wxEVT_KEY_DOWN, &CGridCtrl::OnKey, this);
}

void CGridCtrl::SetGridSize(int rows, int cols) {
  if (GetNumberRows() > rows) DeleteRows(rows, GetNumberRows() - rows);
  if (GetNumberRows() < rows) AppendRows(rows - GetNumberRows());
  if (GetNumberCols() > cols) DeleteCols(cols, GetNumberCols() - cols);
  if (GetNumberCols() < cols) AppendCols(cols - GetNumberCols());
  for (int row = 0; row < rows; ++row) ApplyRowAttr(row);
  cellModified_.assign(rows, std::vector<bool>(cols, false));
}

void CGridCtrl::SetRowFont(int row, const wxFont& font) {
  rowFonts_[row] = font;
  if (row < GetNumberRows()) ApplyRowAttr(row);
}

// Row 0 is the read-only header; fonts by row.
void CGridCtrl::ApplyRowAttr(int row) {
  auto font = rowFonts_.find(row);
  if (row != 0 && font == rowFonts_.end()) return;
  wxGridCellAttr* attr = new wxGridCellAttr;
  if (row == 0) {
    attr->SetReadOnly();
    attr->SetBackgroundColour(wxColour(0xF0, 0xF0, 0xF0));
  }
  if (font != rowFonts_.end()) attr->SetFont(font->second);
  SetRowAttr(row, attr);
}

wxString CGridCtrl::GetItemText(int row, int col) const {
  if (row < 0 || col < 0 || row >= GetNumberRows() || col >= GetNumberCols()) return wxString();
  return GetCellValue(row, col);
}

void CGridCtrl::SetItemText(int row, int col, const wxString& text) {
  if (row < 0 || col < 0 || row >= GetNumberRows() || col >= GetNumberCols()) return;
  SetCellValue(row, col, text);
}

int CGridCtrl::InsertColumn(const wxString& header, int col) {
  if (col < 0 || col > GetNumberCols()) col = GetNumberCols();
  InsertCols(col, 1);
  for (auto& row : cellModified_) row.insert(row.begin() + col, false);
  if (GetNumberRows() > 0) SetCellValue(0, col, header);
  return col;
}

void CGridCtrl::DeleteColumn(int col) {
  if (col < 0 || col >= GetNumberCols()) return;
  DeleteCols(col, 1);
  for (auto& row : cellModified_)
    if (col < int(row.size())) row.erase(row.begin() + col);
}

wxGridCellCoords CGridCtrl::GetFocusCell() const {
  if (GetNumberRows() == 0 || GetNumberCols() == 0) return wxGridCellCoords(-1, -1);
  return wxGridCellCoords(GetGridCursorRow(), GetGridCursorCol());
}

int CGridCtrl::GetFirstSelectedColumn() const {
  for (int col = 0; col < GetNumberCols(); ++col)
    for (int row = 0; row < GetNumberRows(); ++row)
      if (IsInSelection(row, col)) return col;
  return -1;
}

bool CGridCtrl::GetModified(int row, int col) const {
  return row >= 0 && row < int(cellModified_.size()) && col >= 0 && col < int(cellModified_[row].size()) &&
         cellModified_[row][col];
}

void CGridCtrl::SetModified(bool modified, int row, int col) {
  if (row < 0) {
    modified_ = modified;
    if (!modified)
      for (auto& cells : cellModified_) std::fill(cells.begin(), cells.end(), false);
    return;
  }
  if (row < int(cellModified_.size()) && col >= 0 && col < int(cellModified_[row].size()))
    cellModified_[row][col] = modified;
  if (modified) modified_ = true;
}

wxString CGridCtrl::CopyText() const {
  wxString text;
  bool any = false;
  for (int row = 0; row < GetNumberRows(); ++row) {
    wxString line;
    bool inRow = false;
    for (int col = 0; col < GetNumberCols(); ++col) {
      if (!IsInSelection(row, col)) continue;
      if (inRow) line += '\t';
      line += GetCellValue(row, col);
      inRow = true;
    }
    if (!inRow) continue;
    if (any) text += "\r\n";
    text += line;
    any = true;
  }
  if (!any) {
    const wxGridCellCoords focus = GetFocusCell();
    if (focus.GetRow() >= 0) text = GetCellValue(focus.GetRow(), focus.GetCol());
  }
  return text;
}

void CGridCtrl::CutSelectedText() {
  for (int row = 1; row < GetNumberRows(); ++row)
    for (int col = 0; col < GetNumberCols(); ++col)
      if (IsInSelection(row, col) || (row == GetGridCursorRow() && col == GetGridCursorCol()))
        EditCell(row, col, wxString());
}

void CGridCtrl::PasteText(const wxString& text) {
  if (GetNumberRows() < 2 || GetNumberCols() == 0) return;
  wxString line = text.BeforeFirst('\n');
  if (line.EndsWith("\r")) line.RemoveLast();
  int col = std::max(0, GetGridCursorCol());
  wxStringTokenizer values(line, "\t", wxTOKEN_RET_EMPTY_ALL);
  while (values.HasMoreTokens() && col < GetNumberCols()) EditCell(1, col++, values.GetNextToken());
}

void CGridCtrl::EditCell(int row, int col, const wxString& text) {
  if (GetCellValue(row, col) == text) return;
  SetCellValue(row, col, text);
  SetModified(true, row, col);
  if (endEdit_) endEdit_(row, col);
}

void CGridCtrl::Copy() {
  if (!wxTheClipboard->Open()) return;
  wxTheClipboard->SetData(new wxTextDataObject(CopyText()));
  wxTheClipboard->Close();
}

void CGridCtrl::Cut() {
  Copy();
  CutSelectedText();
}

void CGridCtrl::Paste() {
  if (!wxTheClipboard->Open()) return;
  wxTextDataObject data;
  const bool got = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data);
  wxTheClipboard->Close();
  if (got) PasteText(data.GetText());
}

void CGridCtrl::OnEditorShown(wxGridEvent& event) {
  if (event.GetRow() == 0)
    event.Veto();  // the header changes only through its owner
  else
    event.Skip();
}

// wxGrid reports a change only when the text differs from what the cell held.
void CGridCtrl::OnCellChanged(wxGridEvent& event) {
  SetModified(true, event.GetRow(), event.GetCol());
  if (endEdit_) endEdit_(event.GetRow(), event.GetCol());
}

void CGridCtrl::OnDoubleClick(wxGridEvent& event) {
  if (doubleClick_) doubleClick_(event.GetRow(), event.GetCol());
  if (event.GetRow() != 0) event.Skip();
}

void CGridCtrl::OnKey(wxKeyEvent& event) {
  if (event.ControlDown()) {
    switch (event.GetKeyCode()) {
      case 'C': Copy(); return;
      case 'X': Cut(); return;
      case 'V': Paste(); return;
      case 'A': SelectAllCells(); return;
    }
  }
  event.Skip();
}
