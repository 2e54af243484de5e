// The main frame and open test cases: the case document template, opening a case by its id,
// running the ticked flows of the open case, and what the case view asks of the frame.
#include "client/ide/vantrel/app/vantrelapp.h"
#include "client/ide/vantrel/caseview/caseflow.h"
#include "client/ide/vantrel/caseview/caseview.h"
#include "client/ide/vantrel/caseview/caseviewhost.h"
#include "client/ide/vantrel/controls/xtreectrl.h"
#include "client/ide/vantrel/explorer/explorerhost.h"
#include "client/ide/vantrel/explorer/modulepane.h"
#include "client/ide/vantrel/frame/mainframe.h"
#include "client/ide/vantrel/stepparams/nodestepparams.h"
#include "platform/ui/mdi.h"
#include "platform/user/winuser.h"

void CMainFrame::RegisterCaseTemplate() {
  m_caseTemplate = new CDocTemplate(
      kCaseTemplateId, [] { return new CCaseDoc; },
      [](CDocument* document, wxWindow* parent) -> wxWindow* {
        auto* caseDoc = static_cast<CCaseDoc*>(document);
        caseDoc->SetCaseId(document->GetPathName());
        return new CCaseView(parent, caseDoc);
      });
  m_mdi->AddTemplate(m_caseTemplate);
  SCaseViewHost& host = CaseViewHost();
  host.userId = [] { return CVantrelApp::GetUserId(); };
  host.runJson = [this](const std::wstring& request, int runFlag) { return RunJson(request, runFlag); };
  host.locateModule = [this](const std::wstring& moduleId) {
    if (m_modulePane && m_modulePane->GetSafeHwnd())
      SendMessage(m_modulePane->GetSafeHwnd(), WM_LOCATE_MODULE, 0, reinterpret_cast<LPARAM>(moduleId.c_str()));
  };
  SetModuleDropHandler([](const SDroppedModule& dropped) {
    FlowNodeInfo entry;
    entry.module_id = dropped.moduleId;
    entry.name = dropped.name;
    entry.x = dropped.x;
    entry.y = dropped.y;
    CCaseFlow::AddNodeAtScreenPoint(entry);
  });
  host.openStepParams = [this](const std::wstring& nodeId, const std::wstring& moduleId, const std::wstring& flowId,
                               CCaseFlow* pane) { ShowNodeStepParams(this, nodeId, moduleId, flowId, pane); };
}

CCaseView* CMainFrame::OpenCaseDocument(const std::wstring& caseId, const std::wstring& caseName) {
  auto* document = dynamic_cast<CCaseDoc*>(m_caseTemplate->OpenDocument(caseId, caseName));
  if (!document) return nullptr;
  CCaseView* view = document->GetCaseView();
  if (view) view->LoadCase();
  return view;
}

CCaseView* CMainFrame::GetActiveCaseView() const {
  auto* document = dynamic_cast<CCaseDoc*>(m_mdi->GetActiveDocument());
  return document ? document->GetCaseView() : nullptr;
}

void CMainFrame::RunOpenCase(CCaseView* view) {
  const std::wstring request = view->BuildRunJson(CVantrelApp::GetProjectId(), CVantrelApp::GetUserId());
  if (!request.empty()) RunJson(request, 0);
}

// The edit commands act on the data table of the flow pane that holds the keyboard focus.
bool CMainFrame::RouteToCaseFlow(int id) {
  switch (id) {
    case CCaseFlow::kCut:
    case CCaseFlow::kCopy:
    case CCaseFlow::kPaste:
    case CCaseFlow::kSelectAllCells:
    case CCaseFlow::kInsertColumn:
    case CCaseFlow::kDeleteColumn: break;
    default: return false;
  }
  for (wxWindow* window = wxWindow::FindFocus(); window; window = window->GetParent()) {
    if (auto* pane = dynamic_cast<CCaseFlow*>(window)) {
      pane->ExecuteCommand(id);
      return true;
    }
  }
  return false;
}
