// The main frame's window messages: show and hide from the web plug-in, the command-line
// run request, text handed over by another program, and the few it answers without acting.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "client/common/interfmanager/intercommon.h"
#include "client/common/log/log.h"
#include "client/common/report/reportcommon.h"
#include "client/ide/vantrel/app/switches.h"
#include "client/ide/vantrel/app/vantrelapp.h"
#include "client/ide/vantrel/frame/copiedtext.h"
#include "client/ide/vantrel/frame/mainframe.h"
#include "client/ide/vantrel/run/runrequest.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"
#include "platform/user/winuser.h"

namespace {

const ULONG_PTR kCopiedTextCode = 1248;
const int kEnvironmentCommand = 18241;  // posted for the environment step; nothing handles it

}  // namespace

BOOL CMainFrame::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_VL_SHOWFRAME:
      ShowFrame();
      *result = 0;
      return TRUE;
    case WM_VL_HIDEFRAME:
      HideFrame();
      *result = 0;
      return TRUE;
    case WM_VL_CMDRUN:
      OnCmdRunRequest(reinterpret_cast<CmdRunRequest*>(lParam));
      *result = 0;
      return TRUE;
    case WM_COPYDATA:
      OnCopyData(reinterpret_cast<HWND>(wParam), reinterpret_cast<const void*>(lParam));
      *result = 1;
      return TRUE;
    case WM_VL_COPIEDTEXT: {
      std::unique_ptr<std::wstring> text(reinterpret_cast<std::wstring*>(lParam));
      if (!text) text.reset(new std::wstring);
      PostMessage(m_hwnd, WM_COMMAND, kEnvironmentCommand, 0);
      text->erase(std::remove(text->begin(), text->end(), L'"'), text->end());
      // The environment-preparation step ("Android环境准备") takes the text and does nothing more.
      VL_LOG_INFO(L"Android环境准备: a text of " + std::to_wstring(text->size()) + L" characters");
      *result = 0;
      return TRUE;
    }
    case WM_USER + 204:
    case WM_USER + 205: *result = 1; return TRUE;
    case WM_USER + 215:
    case WM_USER + 225:
    case WM_USER + 9310: *result = 0; return TRUE;
    case WM_COMMAND: {
      // A command posted or sent by handle runs as the toolbar's would.
      if (LOWORD(wParam) != kEnvironmentCommand) {
        wxCommandEvent command(wxEVT_MENU, LOWORD(wParam));
        command.SetEventObject(this);
        ProcessWindowEvent(command);
      }
      *result = 0;
      return TRUE;
    }
    default: return FALSE;
  }
}

void CMainFrame::OnCopyData(HWND, const void* copyData) {
  auto* block = static_cast<const COPYDATASTRUCT*>(copyData);
  if (!block || block->dwData != kCopiedTextCode) return;
  // Posted, so the sender is released before the text is handled.
  auto* text = new std::wstring(CopiedText(block->lpData, block->cbData));
  if (!PostMessage(m_hwnd, WM_VL_COPIEDTEXT, 0, reinterpret_cast<LPARAM>(text))) delete text;
}

void CMainFrame::OnCmdRunRequest(CmdRunRequest* posted) {
  VL_LOG_ENTER();
  std::unique_ptr<CmdRunRequest> request(posted);
  if (!request) return;
  CVantrelApp::SetRunOutcome(static_cast<EExitCode>(PlayCommandLineRun(*request)));
  PostMessage(m_hwnd, WM_CLOSE, 0, 0);
}

int CMainFrame::PlayCommandLineRun(const CmdRunRequest& request) {
  const std::wstring project = std::to_wstring(request.project), caseId = std::to_wstring(request.caseId);
  const std::wstring run = std::to_wstring(request.run), user = std::to_wstring(request.user);
  auto noRun = [](const std::wstring& why) {
    AfxMessageBox(why + L"; nothing was played.", MB_OK | MB_ICONERROR);
    return kExitNoRun;
  };
  std::wstring owner;
  if (!GetCaseProjectId(caseId, &owner)) return noRun(L"Case " + caseId + L" cannot be read from the service");
  if (owner != project)
    return noRun(L"Case " + caseId + L" belongs to project " + owner + L", not to project " + project);
  SCaseRun caseRun;
  if (!CollectCaseRun(caseId, &caseRun))
    return noRun(L"The flows and nodes of case " + caseId + L" cannot be read from the service");
  if (std::none_of(caseRun.flows.begin(), caseRun.flows.end(), [](const SFlowRun& f) { return !f.nodeIds.empty(); }))
    return noRun(L"Case " + caseId + L" has no flow node to play (is it a folder?)");
  std::wstring text = Utf8ToWide(BuildRunRequest(project, run, user, NewRequestId(), nullptr, {caseRun}));
  VL_LOG_INFO(text);
  std::wstring address;
  if (!RunJson(text, request.runFlag != 0, &address)) return kExitNoRun;  // RunJson said why
  if (address.empty()) return kExitPassed;                                // no report asked for: the run took place
  SReportSteps steps;
  if (!CReportCommon::CountReportSteps(address, &steps)) {
    AfxMessageBox(L"The report " + address + L" cannot be read: the steps' results are unknown.", MB_OK | MB_ICONERROR);
    return kExitNoRun;
  }
  std::printf("%d of %d steps passed\nreport: %s\n", steps.passed, steps.total, WideToUtf8(address).c_str());
  std::fflush(stdout);
  return steps.passed == steps.total ? kExitPassed : kExitStepsFailed;
}
