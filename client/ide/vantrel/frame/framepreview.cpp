// Preview mode: the frame without its toolbar, tab strip and docking panes.
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>

#include <algorithm>

#include "client/ide/vantrel/frame/mainframe.h"

void CMainFrame::SetPreviewMode(bool preview) {
  if (preview == m_preview || !m_panes) return;
  m_preview = preview;
  wxAuiPaneInfoArray& panes = m_panes->GetAllPanes();
  if (preview) {
    m_shownBeforePreview.clear();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
      wxAuiPaneInfo& pane = panes.Item(i);
      if (pane.dock_direction == wxAUI_DOCK_CENTER || !pane.IsShown()) continue;
      m_shownBeforePreview.push_back(pane.name);
      pane.Hide();
    }
  } else {
    for (size_t i = 0; i < panes.GetCount(); ++i)
      if (wxAuiPaneInfo& pane = panes.Item(i);
          std::find(m_shownBeforePreview.begin(), m_shownBeforePreview.end(), pane.name) != m_shownBeforePreview.end())
        pane.Show();
    m_shownBeforePreview.clear();
  }
  // A tab strip of height 0 is not shown; -1 gives back the height that fits its tabs.
  if (m_tabs) m_tabs->SetTabCtrlHeight(preview ? 0 : -1);
  m_panes->Update();
}
