// The main frame and open test cases: the case document template, opening a case by its id,
// running the ticked flows of the open case, and what the case view asks of the frame.
#include "client/common/config/config.h"
#include "client/common/interfmanager/intercommon.h"
#include "client/common/log/log.h"
#include "client/ide/vantrel/app/vantrelapp.h"
#include "client/ide/vantrel/caseview/caseview.h"
#include "client/ide/vantrel/caseview/caseviewhost.h"
#include "client/ide/vantrel/frame/mainframe.h"
#include "client/ide/vantrel/run/runrequest.h"
#include "platform/base/wide.h"
#include "platform/ui/mdi.h"
#include "platform/ui/module.h"

void CMainFrame::RegisterCaseTemplate() {
  m_caseTemplate = new CDocTemplate(
      CCaseDoc::kTemplateId, [] { return new CCaseDoc; },
      [](CDocument* document, wxWindow* parent) -> wxWindow* {
        auto* caseDoc = static_cast<CCaseDoc*>(document);
        caseDoc->SetCaseId(document->GetPathName());
        return new CCaseView(parent, caseDoc);
      });
  m_mdi->AddTemplate(m_caseTemplate);
  SCaseViewHost& host = CaseViewHost();
  host.userId = [] { return VantrelApp().GetUserId(); };
  host.runJson = [this](const std::wstring& request, int runFlag) { return RunJson(request, runFlag); };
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

std::wstring CMainFrame::BuildCaseRunJson(CCaseView* view) {
  std::vector<TestFlowInfo*> checked;
  view->GetCheckedFlows(&checked);
  if (checked.empty()) {
    AfxMessageBox(AfxLoadString(441), MB_OK | MB_ICONWARNING);
    return std::wstring();
  }
  SCaseRun run{view->GetDocument()->GetCaseId(), {}};
  for (const TestFlowInfo* flow : checked) {
    SFlowRun played{flow->id, {}};
    if (!GetFlowNodeIds(flow->id, played.nodeIds)) {
      AfxMessageBox(L"The nodes of test flow \"" + flow->name + L"\" cannot be read; nothing runs.",
                    MB_OK | MB_ICONWARNING);
      return std::wstring();
    }
    if (!played.nodeIds.empty()) run.flows.push_back(played);
  }
  if (run.flows.empty()) {
    AfxMessageBox(AfxLoadString(442), MB_OK | MB_ICONWARNING);
    return std::wstring();
  }
  const std::wstring requestId = NewRequestId();
  std::wstring browser, path;
  CConfig::GetInstance()->GetRuntimeBrowser(browser, path);
  CVantrelApp& app = VantrelApp();
  std::wstring request =
      Utf8ToWide(BuildRunRequest(app.GetProjectId(), requestId, app.GetUserId(), requestId, &browser, {run}));
  VL_LOG_INFO(request);
  return request;
}

void CMainFrame::RunOpenCase(CCaseView* view) {
  const std::wstring request = BuildCaseRunJson(view);
  if (!request.empty()) RunJson(request, 0);
}
