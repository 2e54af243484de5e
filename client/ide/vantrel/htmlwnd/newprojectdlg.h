#pragma once
// The new-project window (template 420): after a sign-in whose account has no project, the
// user names one and it is created on the service with the sign-in's account and code. It ends
// with IDOK once the service gave the project an id, with IDCANCEL when closed.
//
// "ok" sends nothing while its request runs or after it succeeded, so a double click makes
// one project; after a refusal the next click sends afresh.
#include <string>

#include "client/ide/vantrel/htmlwnd/htmlayoutwnd.h"
#include "client/ide/vantrel/htmlwnd/htmldlg.h"

class CNewProjectLayoutWnd : public CHtmlayoutWnd {
 public:
  std::wstring GetAccount() const { return m_account; }
  void SetAccount(const std::wstring& account) { m_account = account; }
  std::wstring GetCode() const { return m_code; }
  void SetCode(const std::wstring& code) { m_code = code; }
  std::wstring GetProjectId() const { return m_projectId; }
  void SetProjectId(const std::wstring& id) { m_projectId = id; }
  std::wstring GetProjectName() const { return m_projectName; }
  void SetProjectName(const std::wstring& name) { m_projectName = name; }

  // Reads the name and creates the project; on success the dialog ends with IDOK.
  void OnBnClickedOk();
  BOOL CreateProject(const std::wstring& projectName, std::wstring* projectId);

 protected:
  bool OnBehaviorEvent(const SPageEvent& event) override;

 private:
  std::wstring m_account, m_code, m_projectId, m_projectName;
  bool m_busy = false;     // a create request runs
  bool m_created = false;  // the dialog is ending with IDOK
};

class CNewProjectDlg : public CHtmlDlg {
 public:
  explicit CNewProjectDlg(wxWindow* parent = nullptr);

  void SetAccount(const std::wstring& account);
  void SetCode(const std::wstring& code);
  std::wstring GetProjectId() const { return m_page.GetProjectId(); }
  std::wstring GetProjectName() const { return m_page.GetProjectName(); }
  CNewProjectLayoutWnd& Page() { return m_page; }

 protected:
  BOOL GetPagePath(std::string* path) override;

 private:
  CNewProjectLayoutWnd m_page;
  std::wstring m_account, m_code;
};
