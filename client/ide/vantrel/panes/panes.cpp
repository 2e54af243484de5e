#include "client/ide/vantrel/panes/panes.h"

#include <wx/sizer.h>

#include "client/ide/vantrel/controls/objectview.h"

CActiveScreenPane::CActiveScreenPane(wxWindow* parent)
    : wxPanel(parent, wxID_ANY), m_view(new CObjectView(this, 1001)) {
  SetBackgroundColour(*wxWHITE);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_view, 1, wxEXPAND);
  SetSizer(sizer);
}

void CActiveScreenPane::ShowImage(const std::string& path) { m_view->LoadImage(path); }
