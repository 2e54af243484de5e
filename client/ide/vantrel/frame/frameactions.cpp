// The action documents of the main frame: their template (icon 380), opening a module's action, the
// active-screen pane that an active action tab shows, and running the open action alone.
#include <wx/aui/auibook.h>

#include "client/common/log/log.h"
#include "client/ide/vantrel/action/actiondoc.h"
#include "client/ide/vantrel/action/actionview.h"
#include "client/ide/vantrel/app/vantrelapp.h"
#include "client/ide/vantrel/explorer/explorerhost.h"
#include "client/ide/vantrel/frame/mainframe.h"
#include "client/ide/vantrel/panes/panes.h"
#include "client/ide/vantrel/resourceids.h"
#include "client/ide/vantrel/run/modulerun.h"
#include "client/ide/vantrel/run/runrequest.h"
#include "platform/ui/mdi.h"
#include "platform/ui/module.h"

void CMainFrame::RegisterActionTemplate() {
  m_actionTemplate = std::make_unique<CDocTemplate>(
      kActionTemplateId, [] { return new CActionDoc; },
      [this](CDocument* document, wxWindow* parent) -> wxWindow* {
        return new CActionView(parent, static_cast<CActionDoc*>(document), m_activeScreenPane,
                               CVantrelApp::GetAppPath());
      });
  m_mdi->AddTemplate(m_actionTemplate.get());
  // An action tab shows the active-screen pane, any other tab closes it; either way the
  // picture of the previous tab goes.
  m_tabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [this](wxAuiNotebookEvent& event) {
    event.Skip();
    if (IsBeingDeleted()) return;  // the frame goes: its documents are closed already
    CDocument* active = m_mdi->GetActiveDocument();
    if (m_activeScreenPane) m_activeScreenPane->ShowImage(std::string());
    ShowPane(kActiveScreenPaneId, dynamic_cast<CActionDoc*>(active) != nullptr);
  });
}

CDocument* CMainFrame::OpenActionDocument(const std::wstring& moduleId, const std::wstring& name) {
  if (m_actionTemplate->FindDocument(moduleId)) return m_actionTemplate->OpenDocument(moduleId, name);
  auto* document = static_cast<CActionDoc*>(m_actionTemplate->OpenDocument(moduleId, name));
  if (!document) return nullptr;
  document->SetModuleId(moduleId);
  if (CActionView* view = document->GetActionView()) view->LoadSteps();
  return document;
}

CActionView* CMainFrame::ActiveActionView() const {
  auto* document = dynamic_cast<CActionDoc*>(m_mdi->GetActiveDocument());
  return document ? document->GetActionView() : nullptr;
}

// The service plays cases, never a module: a throw-away case holds the module as its only
// node for the length of the run.
void CMainFrame::RunOpenAction(CActionDoc* document) {
  CActionView* view = document->GetActionView();
  if (!view) {
    AfxMessageBox(AfxLoadString(IDS_NOT_CASE_VIEW), MB_OK | MB_ICONWARNING);
    return;
  }
  if (view->GetStepCount() < 1) {
    AfxMessageBox(AfxLoadString(IDS_NO_RECORDED_STEPS), MB_OK | MB_ICONWARNING);
    return;
  }
  SModuleRunIds ids;
  if (!PrepareModuleRun(CVantrelApp::GetProjectId(), document->GetModuleId(), &ids)) return;  // logged there
  SCaseRun run{ids.caseId, {SFlowRun{ids.flowId, {ids.nodeId}}}};
  const std::wstring request = BuildIdeRunRequest(CVantrelApp::GetProjectId(), CVantrelApp::GetUserId(), run);
  if (!request.empty()) {
    VL_LOG_INFO(request);
    RunJson(request, 0);
  }
  CleanupModuleRun(ids);
}
