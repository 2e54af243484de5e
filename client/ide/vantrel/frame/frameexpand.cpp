// The toolbar's expand button: its menu lists the buttons that do not fit, then, after a line,
// "Customize..." (command 35001). The menu numbers its entries itself: the toolkit's menus take
// no ids from 0x7FFF on, and most of the bar's commands lie there.
#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/menu.h>

#include <vector>

#include "client/ide/vantrel/frame/mainframe.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/ui/module.h"

wxAuiToolBar* CMainFrame::GetCommandBar() const {
  if (!m_panes) return nullptr;
  wxAuiPaneInfoArray& panes = m_panes->GetAllPanes();
  for (size_t i = 0; i < panes.GetCount(); ++i)
    if (auto* bar = wxDynamicCast(panes.Item(i).window, wxAuiToolBar)) return bar;
  return nullptr;
}

void CMainFrame::AddExpandMenu(wxAuiToolBar* bar) {
  bar->Bind(wxEVT_AUITOOLBAR_OVERFLOW_CLICK, [this, bar](wxAuiToolBarEvent&) {
    wxMenu menu;
    std::vector<int> commands;  // entry n runs commands[n - 1]
    auto add = [&](int command, const wxString& label) {
      commands.push_back(command);
      menu.Append(static_cast<int>(commands.size()), label);
    };
    auto line = [&] {
      const size_t count = menu.GetMenuItemCount();
      if (count && !menu.FindItemByPosition(count - 1)->IsSeparator()) menu.AppendSeparator();
    };
    for (size_t i = 0; i < bar->GetToolCount(); ++i) {
      if (bar->GetToolFitsByIndex(static_cast<int>(i))) continue;
      const wxAuiToolBarItem* item = bar->FindToolByIndex(static_cast<int>(i));
      if (item->GetKind() == wxITEM_SEPARATOR)
        line();
      else if (item->GetKind() == wxITEM_NORMAL)
        add(item->GetId(), item->GetLabel());
    }
    line();
    add(IDS_CUSTOMIZE, AfxLoadString(IDS_CUSTOMIZE));
    const wxRect client = bar->GetClientRect();
    const int chosen = bar->GetPopupMenuSelectionFromUser(menu, wxPoint(client.GetRight() - 13, client.GetBottom()));
    if (chosen < 1 || chosen > static_cast<int>(commands.size())) return;
    wxCommandEvent command(wxEVT_MENU, commands[chosen - 1]);
    command.SetEventObject(bar);
    ProcessWindowEvent(command);
  });
}
