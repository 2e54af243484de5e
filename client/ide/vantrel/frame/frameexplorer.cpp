// The main frame's side of the case and module panes: what they read of the application, the
// documents they open, the run they start, and New Case / New Module from the toolbar.
#include "client/ide/vantrel/app/vantrelapp.h"
#include "client/ide/vantrel/explorer/explorerhost.h"
#include "client/ide/vantrel/explorer/modulepane.h"
#include "client/ide/vantrel/explorer/projectpane.h"
#include "client/ide/vantrel/frame/mainframe.h"

SExplorerHost CMainFrame::ExplorerHost() {
  SExplorerHost host;
  host.projectId = [] { return VantrelApp().GetProjectId(); };
  host.projectName = [] { return VantrelApp().GetProjectName(); };
  host.userId = [] { return VantrelApp().GetUserId(); };
  host.documents = [this] { return m_mdi; };
  // The case view and the action editor open their documents here once their templates exist.
  host.openCase = [this](const std::wstring& id, const std::wstring& name) {
    return OpenTreeDocument(m_mdi, kCaseTemplateId, id, name);
  };
  host.openModule = [this](const std::wstring& id, const std::wstring& name) {
    return OpenTreeDocument(m_mdi, kActionTemplateId, id, name);
  };
  host.runJson = [this](const std::wstring& request, int runFlag) { return RunJson(request, runFlag); };
  host.modulePane = [this] { return m_modulePane; };
  return host;
}

void CMainFrame::OnNewCase() {
  if (m_projectPane) m_projectPane->OnNewCase();
}

void CMainFrame::OnNewModule() {
  if (m_modulePane) m_modulePane->NewModule();
}
