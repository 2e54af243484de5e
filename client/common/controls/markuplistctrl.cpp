#include "client/common/controls/markuplistctrl.h"

#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "client/common/report/openpage.h"
#include "platform/ui/windowmap.h"

const wxColour CMarkupListCtrl::kSelectedColour(166, 175, 201);

CMarkupListCtrl::CMarkupListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 Build build)
    : wxVListBox(parent, id, pos, size, style), m_build(build) {
  Bind(wxEVT_SIZE, &CMarkupListCtrl::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &CMarkupListCtrl::OnLeftDown, this);
  if (m_build == Build::kIde) Bind(wxEVT_MOTION, &CMarkupListCtrl::OnMotion, this);
}

CMarkupListCtrl* CMarkupListCtrl::ReplaceDlgItem(wxWindow* control, Build build) {
  if (!control) return nullptr;
  long style = control->HasFlag(wxLB_MULTIPLE) || control->HasFlag(wxLB_EXTENDED) ? wxLB_MULTIPLE : 0;
  auto* list = new CMarkupListCtrl(control->GetParent(), control->GetId(), control->GetPosition(), control->GetSize(),
                                   style | wxBORDER_THEME, build);
  list->SetFont(control->GetFont());
  list->MoveAfterInTabOrder(control);
  list->Show(control->IsShown());
  control->Destroy();
  return list;
}

int CMarkupListCtrl::AddItem(const std::wstring& markup, const std::wstring& link, int number) {
  auto item = std::make_unique<MarkupListItem>();
  item->number = number;
  item->text = markup;
  item->link = link;
  item->element = ParseMarkup(markup, &m_pictures);
  m_items.push_back(std::move(item));
  SetItemCount(m_items.size());
  return static_cast<int>(m_items.size()) - 1;
}

void CMarkupListCtrl::ResetContent() {
  SetItemCount(0);
  m_items.clear();
  Refresh();
}

void CMarkupListCtrl::Layout(MarkupListItem& item) const {
  const int width = GetClientSize().GetWidth();
  if (!item.element || item.measuredWidth == width) return;
  wxClientDC dc(const_cast<CMarkupListCtrl*>(this));
  item.height = item.element->Measure(dc, width).GetHeight();
  item.measuredWidth = width;
}

wxCoord CMarkupListCtrl::OnMeasureItem(size_t n) const {
  MarkupListItem& item = *m_items.at(n);
  if (!item.element) return GetCharHeight() + 4;
  Layout(item);
  return std::max(1, item.height);
}

void CMarkupListCtrl::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const {
  if (!m_items.at(n)->element) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(IsSelected(n) ? kSelectedColour : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
  dc.DrawRectangle(rect);
}

void CMarkupListCtrl::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  MarkupListItem& item = *m_items.at(n);
  if (!item.element) return;
  Layout(item);
  item.element->Arrange(rect);
  item.element->Render(dc);
  if (HasFocus() && IsCurrent(n)) wxRendererNative::Get().DrawFocusRect(const_cast<CMarkupListCtrl*>(this), dc, rect);
}

void CMarkupListCtrl::OnSize(wxSizeEvent& event) {
  event.Skip();
  RefreshAll();  // heights are asked again, each item laid out for the new width
}

void CMarkupListCtrl::OnLeftDown(wxMouseEvent& event) {
  event.Skip();
  if (m_build != Build::kIde) return;
  int n = VirtualHitTest(event.GetY());
  if (n == wxNOT_FOUND || static_cast<size_t>(n) >= m_items.size()) return;
  // Only http and https addresses are opened, never a file or a program.
  const std::wstring& link = m_items[n]->link;
  if (!link.empty()) OpenPageOrTell(UiHandleOfWindow(wxGetTopLevelParent(this)), link);
}

void CMarkupListCtrl::OnMotion(wxMouseEvent& event) {
  event.Skip();
  int n = VirtualHitTest(event.GetY());
  if (n != wxNOT_FOUND && HasMultipleSelection() && !IsSelected(n)) Select(n, true);
}
