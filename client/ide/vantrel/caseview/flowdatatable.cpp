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
  if (!m_grid || m_grid->GetRowCount() == 0) return false;
  for (int col = 0; col < m_grid->GetColumnCount(); ++col)
    if (m_grid->GetItemText(0, col).ToStdWstring() == name) return true;
  return false;
}

std::vector<KeyValueItem> CCaseFlow::GetDataTable() const {
  std::vector<KeyValueItem> table;
  if (m_grid->GetRowCount() < 2) return table;
  for (int col = 0; col < m_grid->GetColumnCount(); ++col)
    table.push_back({m_grid->GetItemText(0, col).ToStdWstring(), m_grid->GetItemText(1, col).ToStdWstring()});
  return table;
}

void CCaseFlow::RenameColumn(int col) {
  if (!m_tableLoaded || col < 0 || col >= m_grid->GetColumnCount()) return;
  const std::wstring oldName = m_grid->GetItemText(0, col).ToStdWstring();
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
  m_grid->SetItemText(0, col, newName);
  m_grid->ForceRefresh();
}

void CCaseFlow::OnValueEdited(int row, int col) {
  if (row != 1 || !m_tableLoaded) return;
  const std::wstring name = m_grid->GetItemText(0, col).ToStdWstring();
  SFlowReply reply = UpdateColumnValue(m_flow->id, name, m_grid->GetItemText(1, col).ToStdWstring());
  if (!reply.ok) {
    ShowFailure(reply);  // the value stays marked unsaved
    return;
  }
  m_grid->SetModified(false, 1, col);
}

bool CCaseFlow::SaveDataTable() {
  if (!m_grid || !m_tableLoaded || m_grid->GetRowCount() < 2) return true;
  bool saved = true;
  for (int col = 0; col < m_grid->GetColumnCount(); ++col) {
    if (!m_grid->GetModified(1, col)) continue;
    SFlowReply reply = UpdateColumnValue(m_flow->id, m_grid->GetItemText(0, col).ToStdWstring(),
                                         m_grid->GetItemText(1, col).ToStdWstring());
    if (reply.ok) {
      m_grid->SetModified(false, 1, col);
    } else {
      LogFailure("UPDATE_DATATABLE_COLUMN_VALUE", reply);
      saved = false;
    }
  }
  if (saved) m_grid->SetModified(false);
  return saved;
}

void CCaseFlow::SetColumnValue(const std::wstring& name, const std::wstring& value) {
  if (m_grid->GetRowCount() < 2) return;
  for (int col = 0; col < m_grid->GetColumnCount(); ++col) {
    if (m_grid->GetItemText(0, col).ToStdWstring() != name) continue;
    m_grid->SetItemText(1, col, value);
    m_grid->SetModified(true, 1, col);
  }
  m_grid->SetModified(true);
  m_grid->ForceRefresh();
}

void CCaseFlow::MarkColumnValue(const std::wstring& name) {
  if (m_grid->GetRowCount() < 2) return;
  for (int col = 0; col < m_grid->GetColumnCount(); ++col)
    if (m_grid->GetItemText(0, col).ToStdWstring() == name)
      m_grid->SetItemFgColour(1, col, wxColour(kMarkedColour & 0xFF, (kMarkedColour >> 8) & 0xFF, kMarkedColour >> 16));
  m_grid->ForceRefresh();
}

std::wstring CCaseFlow::UniqueColumnName() const {
  std::wstring name = kNewColumn;
  for (int n = 2; HasColumnName(name); ++n) name = std::wstring(kNewColumn) + L" " + std::to_wstring(n);
  return name;
}

void CCaseFlow::InsertColumn() {
  if (!m_tableLoaded || m_grid->GetColumnCount() == 0) return;
  int col = m_grid->GetFirstSelectedColumn();
  if (col < 0) col = m_grid->GetColumnCount();
  const std::wstring name = UniqueColumnName();
  SFlowReply reply = AddFlowDataTable(m_flow->id, {name, std::wstring()}, col);
  if (!reply.ok) {
    ShowFailure(reply);
    return;
  }
  m_grid->InsertColumn(name, col);
  for (int i = 0; i < m_grid->GetColumnCount(); ++i)
    if (m_grid->GetColumnWidth(i) < kMinColumnWidth) m_grid->SetColumnWidth(i, kMinColumnWidth);
  m_grid->ForceRefresh();
}

void CCaseFlow::DeleteColumn() {
  if (!m_tableLoaded) return;
  const wxGridCellCoords focus = m_grid->GetFocusCell();
  if (focus.GetCol() < 0) return;
  SFlowReply reply = ::DeleteColumn(m_flow->id, m_grid->GetItemText(0, focus.GetCol()).ToStdWstring());
  if (!reply.ok) {
    ShowFailure(reply);
    return;
  }
  m_grid->DeleteColumn(focus.GetCol());
  m_grid->ForceRefresh();
}

bool CCaseFlow::GridHasFocus() const {
  for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
    if (focus == m_grid) return true;
  return false;
}
