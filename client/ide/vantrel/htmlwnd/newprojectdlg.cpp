#include "client/ide/vantrel/htmlwnd/newprojectdlg.h"
#include "client/ide/vantrel/resourceids.h"

#include "client/common/log/log.h"
#include "client/ide/vantrel/account/signedrequest.h"
#include "client/ide/vantrel/htmlwnd/pagepath.h"
#include "platform/ui/module.h"

namespace {
const UINT kWrongProjectName = IDS_WRONG_PROJECT_NAME;
}

void CNewProjectLayoutWnd::OnBnClickedOk() {
  VL_LOG_ENTER();
  if (m_busy || m_created) return;
  std::wstring name;
  if (!FindElementValue(L"projectName", &name)) {
    VL_LOG_ERROR("Get Element projectName Failed.");
    return;
  }
  if (name.empty()) {
    AfxMessageBox(AfxLoadString(kWrongProjectName), MB_OK);
    return;
  }
  std::wstring projectId;
  m_busy = true;
  const BOOL created = CreateProject(name, &projectId);
  m_busy = false;
  if (!created || projectId.empty()) return;
  m_created = true;
  m_projectId = projectId;
  m_projectName = name;
  if (GetDialog()) GetDialog()->PostOk();
}

BOOL CNewProjectLayoutWnd::CreateProject(const std::wstring& projectName, std::wstring* projectId) {
  VL_LOG_ENTER();
  SAccountReply reply;
  if (CAccountRequests::CreateProject(projectName, m_account, m_code, projectId, &reply)) return TRUE;
  if (reply.answered && reply.code != 0) AfxMessageBox(reply.message, MB_OK);
  return FALSE;
}

bool CNewProjectLayoutWnd::OnBehaviorEvent(const SPageEvent& event) {
  if (event.type != kButtonClick) return false;
  if (event.name == L"ok") {
    OnBnClickedOk();
    return true;
  }
  if (event.name == L"cancel") {
    if (GetDialog()) GetDialog()->PostClose();
    return true;
  }
  return HandleFrameButton(event.name);
}

CNewProjectDlg::CNewProjectDlg(wxWindow* parent) : CHtmlDlg(IDD_NEW_PROJECT, m_page, parent) {}

void CNewProjectDlg::SetAccount(const std::wstring& account) {
  m_account = account;
  m_page.SetAccount(account);
}

void CNewProjectDlg::SetCode(const std::wstring& code) {
  m_code = code;
  m_page.SetCode(code);
}

BOOL CNewProjectDlg::GetPagePath(std::string* path) { return ScaledPagePath("newproject", path); }
