#include "client/ide/vantrel/htmlwnd/registerdlg.h"

#include "client/common/log/log.h"
#include "client/ide/vantrel/account/signedrequest.h"
#include "client/ide/vantrel/htmlwnd/pagepath.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/ui/module.h"

namespace {

const int kCountDownSeconds = 60;
const char kCountingColour[] = "#999999";
const char kButtonColour[] = "#2088F2";
const wchar_t kWrongAccount[] = L"Please input the correct format mobile or email.";
const wchar_t kWrongCode[] = L"Please input the correct format verify code.";

bool IsMobile(const std::wstring& account) { return account.size() == 11; }
bool IsAccount(const std::wstring& account) { return IsMobile(account) || account.find(L'@') != std::wstring::npos; }

// The service's word on a refusal; an unanswered request shows nothing.
void ShowRefusal(const SAccountReply& reply) {
  if (reply.answered && reply.code != 0) AfxMessageBox(reply.message, MB_OK);
}

}  // namespace

CRegisterLayoutWnd::CRegisterLayoutWnd() = default;

CRegisterLayoutWnd::~CRegisterLayoutWnd() {
  if (m_timer) m_timer->Stop();
}

BOOL CRegisterLayoutWnd::VerifyCode() {
  VL_LOG_ENTER();
  std::wstring account;
  if (!FindElementValue(L"mobile", &account)) {
    VL_LOG_ERROR("Get Element Mobile Failed.");
    return FALSE;
  }
  if (IsMobile(account)) {
    SendVerifyMobile(account);
    return TRUE;
  }
  if (account.find(L'@') == std::wstring::npos) {
    AfxMessageBox(kWrongAccount, MB_OK);
    return FALSE;
  }
  SendVerifyEmail(account);
  return TRUE;
}

void CRegisterLayoutWnd::SendVerifyMobile(const std::wstring& mobile) {
  VL_LOG_ENTER_AS("CRegisterLayoutWnd::SendVerify");
  SAccountReply reply;
  if (!CAccountRequests::SendVerifyCode(mobile, &reply)) ShowRefusal(reply);
}

void CRegisterLayoutWnd::SendVerifyEmail(const std::wstring& mail) {
  VL_LOG_ENTER_AS("CRegisterLayoutWnd::SendVerify");
  SAccountReply reply;
  if (!CAccountRequests::SendEmailVerifyCode(mail, &reply)) ShowRefusal(reply);
}

BOOL CRegisterLayoutWnd::Login(const std::wstring& account, const std::wstring& code) {
  VL_LOG_ENTER();
  SAccountReply reply;
  if (CAccountRequests::Login(account, code, &reply)) return TRUE;
  ShowRefusal(reply);
  return FALSE;
}

void CRegisterLayoutWnd::OnBnClickedOk() {
  VL_LOG_ENTER();
  std::wstring account, code;
  if (!FindElementValue(L"mobile", &account)) {
    VL_LOG_ERROR("Get Element Mobile Failed.");
    return;
  }
  if (!IsAccount(account)) {
    AfxMessageBox(kWrongAccount, MB_OK);
    return;
  }
  if (!FindElementValue(L"verifyCode", &code) || code.empty()) {
    AfxMessageBox(kWrongCode, MB_OK);
    return;
  }
  // A second click while the request runs, or after it succeeded, sends nothing.
  if (m_busy || m_signedIn) return;
  m_busy = true;
  const BOOL signedIn = Login(account, code);
  m_busy = false;
  if (!signedIn) return;
  m_signedIn = true;
  m_account = account;
  m_code = code;
  if (GetDialog()) GetDialog()->PostOk();
}

bool CRegisterLayoutWnd::OnBehaviorEvent(const SPageEvent& event) {
  if (event.type != kButtonClick) return false;
  if (event.name == L"verifyBtn") {
    if (IsCountingDown()) return true;  // one code per count-down
    const std::wstring text = event.value;
    if (VerifyCode()) StartCountDown(text);
    return true;
  }
  if (event.name == L"regBtn") {
    OnBnClickedOk();
    return true;
  }
  return HandleFrameButton(event.name);
}

void CRegisterLayoutWnd::StartCountDown(const std::wstring& buttonText) {
  m_buttonText = buttonText;
  m_remaining = kCountDownSeconds - 1;
  SetElementStyle("name", L"verifyBtn", "background-color", kCountingColour);
  ShowRemaining();
  if (!m_timer) {
    m_timer = std::make_unique<wxTimer>();
    m_timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnCountDownTick(); });
  }
  m_timer->Start(1000);
}

void CRegisterLayoutWnd::OnCountDownTick() {
  if (m_remaining <= 0) {
    StopCountDown();
    return;
  }
  --m_remaining;
  ShowRemaining();
}

void CRegisterLayoutWnd::ShowRemaining() {
  SetElementText("name", L"verifyBtn", L"ReSend(" + std::to_wstring(m_remaining) + L")");
}

void CRegisterLayoutWnd::StopCountDown() {
  if (!IsCountingDown()) return;
  if (m_timer) m_timer->Stop();
  m_remaining = -1;
  SetElementStyle("name", L"verifyBtn", "background-color", kButtonColour);
  SetElementText("name", L"verifyBtn", m_buttonText);
}

CRegisterDlg::CRegisterDlg(wxWindow* parent) : CHtmlDlg(IDD_REGISTER, m_page, parent) {}

BOOL CRegisterDlg::OnInitDialog() {
  VL_LOG_ENTER_AS("CRegisterDlg::OnCreate");
  return CHtmlDlg::OnInitDialog();
}

BOOL CRegisterDlg::GetPagePath(std::string* path) { return ScaledPagePath("register", path); }

void CRegisterDlg::OnOK() {
  VL_LOG_ENTER_AS("CRegisterDlg::OnBnClickedOk");
  m_page.StopCountDown();
  CHtmlDlg::OnOK();
}

void CRegisterDlg::OnCancel() {
  m_page.StopCountDown();
  CHtmlDlg::OnCancel();
}
