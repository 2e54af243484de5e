#include "client/ide/vantrel/frame/commandbar.h"

#include <algorithm>

void CCommandBar::MoveItem(size_t from, size_t to) {
  if (from >= m_items.GetCount()) return;
  const wxAuiToolBarItem item = m_items[from];
  m_items.RemoveAt(from);
  m_items.Insert(item, std::min(to, m_items.GetCount()));
}

size_t CCommandBar::DropIndex(const wxPoint& client) const {
  for (size_t i = 0; i < m_items.GetCount(); ++i) {
    if (!GetToolFitsByIndex(static_cast<int>(i))) break;  // hidden behind the expand button
    const wxAuiToolBarItem& item = m_items[i];
    const wxRect rect = item.GetSizerItem() ? item.GetSizerItem()->GetRect() : wxRect();
    if (!rect.IsEmpty() && rect.x + rect.width / 2 > client.x) return i;
  }
  return m_items.GetCount();
}

int CCommandBar::ButtonIndexAt(const wxPoint& client) const {
  const wxAuiToolBarItem* item = FindToolByPosition(client.x, client.y);
  if (!item || item->GetKind() != wxITEM_NORMAL) return -1;
  for (size_t i = 0; i < m_items.GetCount(); ++i)
    if (&m_items[i] == item) return static_cast<int>(i);
  return -1;
}
