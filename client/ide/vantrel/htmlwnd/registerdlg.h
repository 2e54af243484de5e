#pragma once
// The sign-in window (template 418): the user enters a mobile number or an e-mail address,
// asks for a verification code, enters it and signs in. It ends with IDOK after a successful
// sign-in and with IDCANCEL when closed.
//
// The send-code button counts down 60 seconds ("ReSend(59)" … "ReSend(0)") on a timer; clicks
// on it are ignored meanwhile, and closing the dialog or signing in stops the count-down,
// giving the button back its colour and text first.
#include <wx/timer.h>

#include <memory>
#include <string>

#include "client/ide/vantrel/htmlwnd/htmlayoutwnd.h"
#include "client/ide/vantrel/htmlwnd/htmldlg.h"

class CRegisterLayoutWnd : public CHtmlayoutWnd {
 public:
  CRegisterLayoutWnd();
  ~CRegisterLayoutWnd() override;

  std::wstring GetAccount() const { return m_account; }
  void SetAccount(const std::wstring& account) { m_account = account; }
  std::wstring GetCode() const { return m_code; }
  void SetCode(const std::wstring& code) { m_code = code; }

  // Validates the account field and sends the code request; TRUE when it was sent.
  BOOL VerifyCode();
  void SendVerifyMobile(const std::wstring& mobile);
  void SendVerifyEmail(const std::wstring& mail);
  BOOL Login(const std::wstring& account, const std::wstring& code);
  // Validates both fields, signs in and, on success, ends the dialog with IDOK.
  void OnBnClickedOk();

  bool IsCountingDown() const { return m_remaining >= 0; }
  // Ends a running count-down: the button gets its colour and text back.
  void StopCountDown();

 protected:
  bool OnBehaviorEvent(const SPageEvent& event) override;

 private:
  void StartCountDown(const std::wstring& buttonText);
  void OnCountDownTick();
  void ShowRemaining();

  std::wstring m_account, m_code;
  bool m_busy = false;      // a sign-in request runs
  bool m_signedIn = false;  // the dialog is ending with IDOK
  std::unique_ptr<wxTimer> m_timer;
  int m_remaining = -1;  // seconds left to show; -1 while no count-down runs
  std::wstring m_buttonText;
};

class CRegisterDlg : public CHtmlDlg {
 public:
  explicit CRegisterDlg(wxWindow* parent = nullptr);

  std::wstring GetAccount() const { return m_page.GetAccount(); }
  std::wstring GetCode() const { return m_page.GetCode(); }
  CRegisterLayoutWnd& Page() { return m_page; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  BOOL GetPagePath(std::string* path) override;

 private:
  CRegisterLayoutWnd m_page;
};
