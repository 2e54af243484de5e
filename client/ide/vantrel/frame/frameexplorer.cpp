// The main frame's side of the case and module panes: what they read of the application, the
// documents they open, the run they start, and New Case / New Module from the toolbar.
#include "client/ide/vantrel/app/vantrelapp.h"
#include "client/ide/vantrel/caseview/caseview.h"
#include "client/ide/vantrel/explorer/explorerhost.h"
#include "client/ide/vantrel/explorer/modulepane.h"
#include "client/ide/vantrel/explorer/projectpane.h"
#include "client/ide/vantrel/frame/mainframe.h"

SExplorerHost CMainFrame::ExplorerHost() {
  SExplorerHost host;
  host.projectId = [] { return CVantrelApp::GetProjectId(); };
  host.projectName = [] { return CVantrelApp::GetProjectName(); };
  host.userId = [] { return CVantrelApp::GetUserId(); };
  host.documents = [this] { return m_mdi; };
  host.openCase = [this](const std::wstring& id, const std::wstring& name) -> CDocument* {
    CCaseView* view = OpenCaseDocument(id, name);
    return view ? view->GetDocument() : nullptr;
  };
  host.openModule = [this](const std::wstring& id, const std::wstring& name) { return OpenActionDocument(id, name); };
  host.runJson = [this](const std::wstring& request, int runFlag) { return RunJson(request, runFlag); };
  host.modulePane = [this] { return m_modulePane; };
  return host;
}

// With a case open, New adds a test flow to it; otherwise it makes a case in the case tree.
void CMainFrame::OnNewCase() {
  if (CCaseView* view = GetActiveCaseView())
    view->OnNewTestFlow();
  else if (m_projectPane)
    m_projectPane->OnNewCase();
}

void CMainFrame::OnNewModule() {
  if (m_modulePane) m_modulePane->NewModule();
}
