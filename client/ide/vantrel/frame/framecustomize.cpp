// Customising the toolbar and the shortcut keys (command 35001). Nothing is stored: the next
// start has the library's bar and table.
#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>

#include "client/ide/vantrel/frame/commandbar.h"
#include "client/ide/vantrel/frame/customizesheet.h"
#include "client/ide/vantrel/frame/mainframe.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"

void CMainFrame::OnCustomize() {
  SCustomizeHost host;
  ToolbarTemplate buttons;
  if (LoadToolbarTemplate(AfxGetResourceHandle(), m_sizeClass.toolbarId, &buttons))
    host.toolbarCommands = buttons.buttons;
  for (int command : host.toolbarCommands)
    if (command) host.allCommands.emplace_back(command, wxStripMenuCodes(AfxLoadString(command)).ToStdWstring());
  // The documents' commands, from the tab strip's menu.
  MenuTemplate menu;
  if (LoadMenuTemplate(AfxGetResourceHandle(), IDR_TAB_MENU, &menu))
    for (const MenuItemTemplate& popup : menu.items)
      for (const MenuItemTemplate& item : popup.items)
        if (item.id && !item.popup) host.allCommands.emplace_back(item.id, wxStripMenuCodes(item.text).ToStdWstring());
  host.dropCommand = [this, &host](int command, const wxPoint& screen) {
    for (const auto& [id, text] : host.allCommands)
      if (id == command) return DropCommand(command, text, screen);
    return false;
  };
  host.dragButton = [this](const wxPoint& pressed, const wxPoint& released) { return DragButton(pressed, released); };
  host.shortcuts = &m_shortcuts;
  host.shortcutsChanged = [this] {
    SetAcceleratorTable(BuildAcceleratorTable(m_shortcuts.Table()));
    SetScreenTips(m_screenTips, m_shortcutTips);
  };
  host.screenTips = m_screenTips;
  host.shortcutTips = m_shortcutTips;
  host.tipsChanged = [this](bool screenTips, bool shortcutTips) { SetScreenTips(screenTips, shortcutTips); };
  CCustomizeSheet sheet(&host);
  sheet.DoModal();
}

bool CMainFrame::DropCommand(int command, const wxString& label, const wxPoint& screen) {
  CCommandBar* bar = static_cast<CCommandBar*>(GetCommandBar());
  if (!bar || !command || !bar->GetScreenRect().Contains(screen)) return false;
  const size_t at = bar->DropIndex(bar->ScreenToClient(screen));
  // The button looks as the command's button on the bar does, if there is one.
  wxBitmap face(bar->GetToolBitmapSize().x, bar->GetToolBitmapSize().y, 32);
  face.UseAlpha();
  wxAuiToolBarItem* same = bar->FindTool(command);
  if (same && same->GetBitmapBundle().IsOk()) face = same->GetBitmapBundle().GetBitmapFor(bar);
  const wxBitmapBundle hover = same ? same->GetHoverBitmapBundle() : wxBitmapBundle();
  wxAuiToolBarItem* item = bar->AddTool(command, label, face);
  if (hover.IsOk()) item->SetHoverBitmap(hover);
  bar->MoveItem(bar->GetToolCount() - 1, at);
  BarChanged();
  return true;
}

bool CMainFrame::DragButton(const wxPoint& pressed, const wxPoint& released) {
  CCommandBar* bar = static_cast<CCommandBar*>(GetCommandBar());
  const wxRect onScreen = bar ? bar->GetScreenRect() : wxRect();
  if (!onScreen.Contains(pressed)) return false;
  const int index = bar->ButtonIndexAt(bar->ScreenToClient(pressed));
  if (index < 0) return false;
  if (!onScreen.Contains(released)) {
    bar->DeleteByIndex(index);
  } else {
    size_t to = bar->DropIndex(bar->ScreenToClient(released));
    if (to > static_cast<size_t>(index)) --to;  // counted with the button still in its place
    if (to == static_cast<size_t>(index)) return false;
    bar->MoveItem(index, to);
  }
  BarChanged();
  return true;
}

void CMainFrame::BarChanged() {
  CCommandBar* bar = static_cast<CCommandBar*>(GetCommandBar());
  bar->Realize();
  SetScreenTips(m_screenTips, m_shortcutTips);
  wxAuiPaneInfo& pane = m_panes->GetPane(bar);
  pane.BestSize(bar->GetBestSize()).MinSize(wxSize(-1, bar->GetBestSize().y));
  m_panes->Update();
  bar->Refresh();
}

void CMainFrame::SetScreenTips(bool screenTips, bool shortcutTips) {
  m_screenTips = screenTips;
  m_shortcutTips = shortcutTips;
  wxAuiToolBar* bar = GetCommandBar();
  for (size_t i = 0; bar && i < bar->GetToolCount(); ++i) {
    wxAuiToolBarItem* item = bar->FindToolByIndex(static_cast<int>(i));
    if (item->GetKind() != wxITEM_NORMAL) continue;
    wxString tip;
    if (screenTips) {
      tip = item->GetLabel();
      const std::vector<AcceleratorEntry> keys = m_shortcuts.KeysOf(item->GetId());
      if (shortcutTips && !keys.empty()) tip += L" (" + CShortcutTable::KeyText(keys.front()) + L")";
    }
    item->SetShortHelp(tip);
  }
}
