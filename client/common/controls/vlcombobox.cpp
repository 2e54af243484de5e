#include "client/common/controls/vlcombobox.h"

#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/dcclient.h>

const wxColour CVLComboBox::kSelectedColour(0, 128, 238);

CVLComboBox::CVLComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxOwnerDrawnComboBox(parent, id, wxString(), pos, size, 0, nullptr, wxCB_READONLY) {}

CVLComboBox* CVLComboBox::ReplaceDlgItem(wxWindow* control) {
  if (!control) return nullptr;
  if (auto* self = dynamic_cast<CVLComboBox*>(control)) return self;
  auto* combo = new CVLComboBox(control->GetParent(), control->GetId(), control->GetPosition(), control->GetSize());
  combo->SetFont(control->GetFont());
  if (auto* items = dynamic_cast<wxItemContainer*>(control)) {
    for (unsigned i = 0; i < items->GetCount(); ++i) combo->Append(items->GetString(i));
    if (auto* old = dynamic_cast<wxComboBox*>(control)) combo->SetSelection(old->GetSelection());
  }
  combo->MoveAfterInTabOrder(control);
  combo->Enable(control->IsEnabled());
  combo->Show(control->IsShown());
  control->Destroy();
  return combo;
}

int CVLComboBox::DropDownWidth() const {
  int width = 10;
  wxClientDC dc(const_cast<CVLComboBox*>(this));
  dc.SetFont(GetFont());
  for (unsigned i = 0; i < GetCount(); ++i) width = std::max(width, dc.GetTextExtent(GetString(i)).GetWidth());
  return width + 10;
}

void CVLComboBox::ShowPopup() {
  SetPopupMinWidth(DropDownWidth());
  wxOwnerDrawnComboBox::ShowPopup();
}

void CVLComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
  if (item == wxNOT_FOUND) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  if (IsEnabled()) {
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(rect);
  }
  if (flags & wxODCB_PAINTING_SELECTED) {
    dc.SetBrush(wxBrush(kSelectedColour));
    dc.DrawRectangle(rect);
  }
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetFont(GetFont());
  wxString text = GetString(item);
  text.Replace("\n", " ");
  dc.DrawLabel(text, rect, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

// The item draws its own background.
void CVLComboBox::OnDrawBackground(wxDC&, const wxRect&, int, int) const {}
