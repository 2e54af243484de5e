// The data table of a test flow: loading, renaming a column, storing values, inserting and
// deleting columns, and the values other windows set or mark.
#include <wx/utils.h>

#include <algorithm>

#include "client/common/log/log.h"
#include "client/ide/vantrel/caseview/caseflow.h"
#include "client/ide/vantrel/caseview/caseview.h"
#include "client/ide/vantrel/caseview/flowrequests.h"
#include "platform/ui/gridctrl.h"
#include "platform/ui/module.h"

namespace {
const int kMinColumnWidth = 80, kMaxColumnWidth = 400, kRowHeight = 30;
const wchar_t kNewColumn[] = L"New Column";
const int kMarkedColour = 0x222222;

// 20 pixels a character when either text is longer than 4, else 80; at most 400 (longer
// texts are ellipsized).
int ColumnWidth(const std::wstring& key, const std::wstring& value) {
  const size_t n = std::max(key.size(), value.size());
  return n > 4 ? std::min<int>(kMaxColumnWidth, int(20 * n)) : kMinColumnWidth;
}
}  // namespace

void CCaseFlow::SetUpGrid() {
  m_grid = new CGridCtrl(this, kGridId);
  m_grid->SetDefaultCellFont(GetParent()->GetFont());
  m_grid->SetDefaultCellFitMode(wxGridFitMode::Ellipsize());
  m_grid->SetDefaultCellBackgroundColour(*wxWHITE);
  m_grid->SetBackgroundColour(wxColour(0xF0, 0xF0, 0xF0));
  m_grid->SetEndEditHandler([this](int row, int col) { OnValueEdited(row, col); });
  m_grid->SetDoubleClickHandler([this](int row, int col) {
    if (row == 0) RenameColumn(col);
  });
}

void CCaseFlow::FillDataTable(const SFlowContents& contents) {
  const SFlowReply& reply = contents.tableReply;
  const std::vector<KeyValueItem>& table = contents.table;
  m_tableLoaded = reply.ok;
  wxFont light = m_grid->GetDefaultCellFont();
  light.SetWeight(wxFONTWEIGHT_LIGHT);
  m_grid->SetRowFont(0, m_grid->GetDefaultCellFont().Bold());
  m_grid->SetRowFont(1, light);
  if (!reply.ok) {
    // Placeholder columns, read-only: nothing typed there could be stored.
    LogFailure("GET_FLOW_DATA", reply);
    m_grid->SetGridSize(2, 10);
    for (int i = 0; i < 10; ++i) {
      m_grid->SetItemText(0, i, wxString(wxUniChar(L'A' + i)));
      m_grid->SetColumnWidth(i, kMinColumnWidth);
      m_grid->SetReadOnly(1, i);
    }
    m_grid->SetRowSize(0, kRowHeight);
    return;
  }
  m_grid->SetGridSize(2, static_cast<int>(table.size()));
  for (size_t i = 0; i < table.size(); ++i) {
    const int col = static_cast<int>(i);
    m_grid->SetItemText(0, col, table[i].key);
    m_grid->SetItemText(1, col, table[i].value);
    m_grid->SetColumnWidth(col, ColumnWidth(table[i].key, table[i].value));
  }
  if (m_grid->GetRowCount() > 0) m_grid->SetRowSize(0, kRowHeight);
}

bool CCaseFlow::HasColumnName(const std::wstring& name) const {
  if (GetGrid()->GetRowCount() == 0) return false;
  for (int col = 0; col < GetGrid()->GetColumnCount(); ++col)
    if (GetGrid()->GetItemText(0, col).ToStdWstring() == name) return true;
  return false;
}

std::vector<KeyValueItem> CCaseFlow::GetDataTable() const {
  std::vector<KeyValueItem> table;
  if (GetGrid()->GetRowCount() < 2) return table;
  for (int col = 0; col < GetGrid()->GetColumnCount(); ++col)
    table.push_back({GetGrid()->GetItemText(0, col).ToStdWstring(), GetGrid()->GetItemText(1, col).ToStdWstring()});
  return table;
}

void CCaseFlow::RenameColumn(int col) {
  if (!m_tableLoaded || col < 0 || col >= GetGrid()->GetColumnCount()) return;
  const std::wstring oldName = GetGrid()->GetItemText(0, col).ToStdWstring();
  CParamNameDlg dialog(this);
  dialog.SetOwner(this);
  dialog.SetName(oldName);
  if (dialog.DoModal() != IDOK) return;
  const std::wstring newName = dialog.GetParamName();
  SFlowReply reply = UpdateColumnName(m_flow->id, oldName, newName);
  if (!reply.ok) {
    ShowFailure(reply);  // the header stays as stored
    return;
  }
  GetGrid()->SetItemText(0, col, newName);
  GetGrid()->ForceRefresh();
}

void CCaseFlow::OnValueEdited(int row, int col) {
  if (row != 1 || !m_tableLoaded) return;
  const std::wstring name = GetGrid()->GetItemText(0, col).ToStdWstring();
  SFlowReply reply = UpdateColumnValue(m_flow->id, name, GetGrid()->GetItemText(1, col).ToStdWstring());
  if (!reply.ok) {
    ShowFailure(reply);  // the value stays marked unsaved
    return;
  }
  GetGrid()->SetModified(false, 1, col);
}

bool CCaseFlow::SaveDataTable() {
  if (!m_grid || !m_tableLoaded || m_grid->GetRowCount() < 2) return true;  // nothing typed before it was built
  bool saved = true;
  for (int col = 0; col < GetGrid()->GetColumnCount(); ++col) {
    if (!GetGrid()->GetModified(1, col)) continue;
    SFlowReply reply = UpdateColumnValue(m_flow->id, GetGrid()->GetItemText(0, col).ToStdWstring(),
                                         GetGrid()->GetItemText(1, col).ToStdWstring());
    if (reply.ok) {
      GetGrid()->SetModified(false, 1, col);
    } else {
      LogFailure("UPDATE_DATATABLE_COLUMN_VALUE", reply);
      saved = false;
    }
  }
  if (saved) GetGrid()->SetModified(false);
  return saved;
}

void CCaseFlow::SetColumnValue(const std::wstring& name, const std::wstring& value) {
  if (GetGrid()->GetRowCount() < 2) return;
  for (int col = 0; col < GetGrid()->GetColumnCount(); ++col) {
    if (GetGrid()->GetItemText(0, col).ToStdWstring() != name) continue;
    GetGrid()->SetItemText(1, col, value);
    GetGrid()->SetModified(true, 1, col);
  }
  GetGrid()->SetModified(true);
  GetGrid()->ForceRefresh();
}

void CCaseFlow::MarkColumnValue(const std::wstring& name) {
  if (GetGrid()->GetRowCount() < 2) return;
  for (int col = 0; col < GetGrid()->GetColumnCount(); ++col)
    if (GetGrid()->GetItemText(0, col).ToStdWstring() == name)
      GetGrid()->SetItemFgColour(1, col,
                                 wxColour(kMarkedColour & 0xFF, (kMarkedColour >> 8) & 0xFF, kMarkedColour >> 16));
  GetGrid()->ForceRefresh();
}

std::wstring CCaseFlow::UniqueColumnName() const {
  std::wstring name = kNewColumn;
  for (int n = 2; HasColumnName(name); ++n) name = std::wstring(kNewColumn) + L" " + std::to_wstring(n);
  return name;
}

void CCaseFlow::InsertColumn() {
  if (!m_tableLoaded || GetGrid()->GetColumnCount() == 0) return;
  int col = GetGrid()->GetFirstSelectedColumn();
  if (col < 0) col = GetGrid()->GetColumnCount();
  const std::wstring name = UniqueColumnName();
  SFlowReply reply = AddFlowDataTable(m_flow->id, {name, std::wstring()}, col);
  if (!reply.ok) {
    ShowFailure(reply);
    return;
  }
  GetGrid()->InsertColumn(name, col);
  for (int i = 0; i < GetGrid()->GetColumnCount(); ++i)
    if (GetGrid()->GetColumnWidth(i) < kMinColumnWidth) GetGrid()->SetColumnWidth(i, kMinColumnWidth);
  GetGrid()->ForceRefresh();
}

void CCaseFlow::DeleteColumn() {
  if (!m_tableLoaded) return;
  const wxGridCellCoords focus = GetGrid()->GetFocusCell();
  if (focus.GetCol() < 0) return;
  SFlowReply reply = ::DeleteColumn(m_flow->id, GetGrid()->GetItemText(0, focus.GetCol()).ToStdWstring());
  if (!reply.ok) {
    ShowFailure(reply);
    return;
  }
  GetGrid()->DeleteColumn(focus.GetCol());
  GetGrid()->ForceRefresh();
}

bool CCaseFlow::GridHasFocus() const {
  for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
    if (focus == m_grid) return true;
  return false;
}
