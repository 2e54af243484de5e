// The main frame's side of the case and module panes: what they read of the application, the
// documents they open, the run they start, and New Case / New Module from the toolbar.
#include "client/ide/vantrel/app/vantrelapp.h"
#include "client/ide/vantrel/caseview/caseview.h"
#include "client/ide/vantrel/dialogs/newitemdlgs.h"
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

// New makes a case in the case tree or, with a case open, may add a test flow to that case.
void CMainFrame::OnNewCase() {
  CCaseView* view = GetActiveCaseView();
  CNewTestDlg dialog(this, view);
  dialog.SetCaseEnabled(1);
  dialog.SetFlowEnabled(view ? 1 : 0);
  if (dialog.DoModal() != IDOK) return;
  if (dialog.GetChoice() == CNewTestDlg::kTestFlow) {
    if (view) view->AddTestFlow(dialog.GetNewName());
  } else if (m_projectPane) {
    m_projectPane->NewCase(dialog.GetNewName());
  }
}

void CMainFrame::OnNewModule() {
  if (m_modulePane) m_modulePane->NewModule();
}
