// The main frame's commands: Record and Run, the hand-over of a run request to the web
// plug-in, reports, closing documents, and those whose windows come later.
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "client/common/config/config.h"
#include "client/common/config/runconfig.h"
#include "client/common/log/log.h"
#include "client/common/report/openpage.h"
#include "client/common/report/reportcommon.h"
#include "client/ide/vantrel/action/actiondoc.h"
#include "client/ide/vantrel/action/actionview.h"
#include "client/ide/vantrel/app/vantrelapp.h"
#include "client/ide/vantrel/caseview/caseview.h"
#include "client/ide/vantrel/explorer/modulepane.h"
#include "client/ide/vantrel/frame/mainframe.h"
#include "client/ide/vantrel/frame/testreportdlg.h"
#include "client/ide/vantrel/frame/waitdlg.h"
#include "client/ide/vantrel/htmlwnd/helpdlg.h"
#include "client/ide/vantrel/pluginmanager/pluginmanager.h"
#include "client/ide/vantrel/prompt/promptmanager.h"
#include "client/ide/vantrel/resourceids.h"
#include "client/ide/vantrel/run/runrequest.h"
#include "client/ide/vantrel/settings/settingssheet.h"
#include "platform/base/wide.h"
#include "platform/ui/mdi.h"
#include "platform/ui/module.h"

namespace {

enum : int {
  kNewCase = 18201,
  kNewModule = 18202,
  kRecord = 18203,
  kRun = 18204,
  kSettings = 18212,
  kReports = 32951,
  kExit = 57665,
  kHelp = 18218,
  kCloseDocument = 57602,
  kCloseAll = 33153,
  kCloseOthers = 33154,
  kSave = 10923,
  kSaveAll = 10924,
};

// The chosen browser's executable exists; the log line or the box (`missingText`) otherwise.
bool BrowserReady(const wchar_t* missingText) {
  std::wstring name, path;
  if (!CConfig::GetInstance()->GetRuntimeBrowser(name, path)) {
    VL_LOG_ERROR("failed to get webbrowser file");
    return false;
  }
  if (path.empty() || access(WideToUtf8(path).c_str(), X_OK) != 0) {
    AfxMessageBox(missingText, MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

}  // namespace

void CMainFrame::OnCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kNewCase: OnNewCase(); break;
    case kNewModule: OnNewModule(); break;
    case kRecord: OnBeginRecord(); break;
    case kRun: OnRun(); break;
    case kSettings: OnSettings(); break;
    case kReports: OnReports(); break;
    case kHelp: OnHelp(); break;
    case kExit: Close(); break;
    case IDS_CUSTOMIZE: OnCustomize(); break;
    case kCloseDocument:
      if (CDocument* active = m_mdi->GetActiveDocument()) active->GetDocTemplate()->CloseDocument(active, TRUE);
      break;
    case kCloseAll: OnCloseAllDocuments(); break;
    case kCloseOthers: OnCloseOtherDocuments(); break;
    case kSave: SaveIfModified(m_mdi->GetActiveDocument()); break;
    case kSaveAll:
      for (CDocTemplate* docTemplate : m_mdi->GetTemplates())
        for (CDocument* document : docTemplate->GetDocuments()) SaveIfModified(document);
      break;
    default:
      if (!RouteToCaseFlow(event.GetId())) event.Skip();
      break;
  }
}

void CMainFrame::OnBeginRecord() {
  VL_LOG_ENTER();
  // Recording goes into the open action; without one a new module is made first and Record
  // starts again once it is open.
  CActionView* view = ActiveActionView();
  if (!view) {
    if (!m_modulePane || !m_modulePane->NewModuleForRecording()) {
      VL_LOG_ERROR("new module for recording failed.");
      return;
    }
    m_recordTimer.StartOnce(500);
    return;
  }
  // Without the browser the plug-in's own dialogs would open, hide the IDE and fail there.
  if (!BrowserReady(L"您要录制的浏览器未找到，请在设置中进行浏览器设置！")) return;
  CPluginManager* plugins = CPluginManager::Instance();
  if (!plugins->IsLoaded()) {
    AfxMessageBox(AfxLoadString(IDS_PROGRAM_MISSING), MB_OK | MB_ICONWARNING);  // the plug-in is missing
    return;
  }
  CPromptManager::Instance()->ShowRecordPrompt();
  plugins->BeginRecord(view->GetSafeHwnd());
}

void CMainFrame::OnRecordTimer(wxTimerEvent&) {
  m_recordTimer.Stop();
  wxCommandEvent again(wxEVT_TOOL, kRecord);
  wxPostEvent(this, again);
}

void CMainFrame::OnRun() {
  VL_LOG_ENTER();
  if (!m_mdi->GetActiveDocument()) {
    AfxMessageBox(AfxLoadString(IDS_OPEN_CASE_FIRST), MB_OK | MB_ICONWARNING);
    return;
  }
  if (auto* action = dynamic_cast<CActionDoc*>(m_mdi->GetActiveDocument())) {
    RunOpenAction(action);
    return;
  }
  if (CCaseView* view = GetActiveCaseView()) RunOpenCase(view);
}

bool CMainFrame::RunJson(const std::wstring& request, int runFlag, std::wstring* reportAddress) {
  VL_LOG_ENTER_AT(LOG_LEVEL_INFO);
  if (!BrowserReady(L"您要回放的浏览器未找到，请在设置中进行浏览器设置！")) return false;
  CPluginManager* plugins = CPluginManager::Instance();
  if (!plugins->IsLoaded()) {
    AfxMessageBox(AfxLoadString(IDS_PROGRAM_MISSING), MB_OK | MB_ICONWARNING);
    return false;
  }
  CPromptManager::Instance()->ShowRunPrompt();
  HRESULT hr = plugins->RunCase(CVantrelApp::GetProjectId(), CVantrelApp::GetUserId(), request, runFlag);
  if (FAILED(hr)) {
    ShowRunWarning(kRunNotHandedOver, std::to_wstring(static_cast<unsigned>(hr)), MB_ICONERROR);
    return false;
  }
  ShowFrame();
  if (runFlag != 0 || !CRunConfig::GetInstance()->GetViewResult()) return true;
  std::wstring address;
  BOOL ended = RunWithWaitDlg(this, AfxLoadString(IDS_REPORT_GENERATING),
                              [&] { return CReportCommon::ReportEnd(request, &address) && !address.empty(); });
  if (!ended) {
    AfxMessageBox(AfxLoadString(IDS_REPORT_FAILED), MB_OK | MB_ICONERROR);
    return false;
  }
  if (reportAddress) {
    *reportAddress = address;
  } else if (IsUnattended()) {
    std::printf("report: %s\n", WideToUtf8(address).c_str());
    std::fflush(stdout);
  } else {
    OpenPageOrTell(GetSafeHwnd(), address);
  }
  return true;
}

// The plug-in reads the settings when it loads: after OK it is loaded afresh, once. Unloading
// handles the events still queued, which may hold another Settings command: that one opens once
// the reload is over, never in the middle of it.
void CMainFrame::OnSettings() {
  if (m_reloadingPlugin) {
    m_settingsAfterReload = true;
    return;
  }
  SettingsContext context;
  context.programFolder = Utf8ToWide(CVantrelApp::GetAppPath());
  context.projectId = CVantrelApp::GetProjectId();
  if (RunSettingsSheet(context) != IDOK) return;
  CPluginManager* plugins = CPluginManager::Instance();
  m_reloadingPlugin = true;
  plugins->Unload();
  if (plugins->Load()) plugins->SetMainWindow(m_hwnd);
  m_reloadingPlugin = false;
  if (std::exchange(m_settingsAfterReload, false)) CallAfter([this] { OnSettings(); });
}
void CMainFrame::OnHelp() {
  CHelpDlg dialog(CVantrelApp::GetVersion(), this);
  dialog.DoModal();
}

void CMainFrame::OnReports() {
  std::vector<ReportEntry> reports;
  GetTestReports(CVantrelApp::GetProjectId(), CVantrelApp::GetUserId(), 10, &reports);
  CTestReportDlg dialog(this, reports);
  dialog.DoModal();
}

// Templates are registered cases first, then actions: documents close in that order.
void CMainFrame::OnCloseAllDocuments() {
  for (CDocTemplate* docTemplate : m_mdi->GetTemplates()) docTemplate->CloseAllDocuments();
}

// Every change of an action or case is stored when it is made: a save only acts on a document
// something marked modified.
void CMainFrame::SaveIfModified(CDocument* document) {
  if (document && document->IsModified()) document->OnSaveDocument();
}

void CMainFrame::OnCloseOtherDocuments() {
  CDocument* current = m_mdi->GetActiveDocument();
  for (CDocTemplate* docTemplate : m_mdi->GetTemplates()) {
    std::vector<CDocument*> others = docTemplate->GetDocuments();
    for (CDocument* document : others)
      if (document != current) docTemplate->CloseDocument(document, FALSE);
  }
}
