#pragma once
// The name dialogs of new items: CNewActionDlg (228) for a module or a folder, CNewTestDlg
// (222) for a case or a test flow, whose two buttons choose which is meant. Both trim the
// name and keep the dialog open, with the text in place, until it is valid and at most 50
// characters long; neither talks to the service.
#include <wx/imaglist.h>

#include <memory>
#include <string>

#include "platform/ui/dialogwx.h"

// A window whose test flows a new flow's name must not repeat (the case view).
class IFlowNameOwner {
 public:
  virtual ~IFlowNameOwner() = default;
  virtual bool FlowNameExists(const std::wstring& name) const = 0;
};

class CNewActionDlg : public CDialog {
 public:
  explicit CNewActionDlg(wxWindow* parent = nullptr);
  CNewActionDlg(const std::wstring& title, wxWindow* parent = nullptr);
  // The accepted name (wxWindow::GetName is the window's own).
  std::wstring GetNewName() const { return m_name; }
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  std::wstring m_title, m_name;
};

class CNewTestDlg : public CDialog {
 public:
  enum EChoice { kCase = 0, kTestFlow = 1 };
  // `flows`: the window whose flows are checked for duplicates (may be null).
  explicit CNewTestDlg(wxWindow* parent = nullptr, const IFlowNameOwner* flows = nullptr);
  void SetTitle(const std::wstring& title) { m_title = title; }
  void SetCaseEnabled(int enabled) { m_caseEnabled = enabled != 0; }
  void SetFlowEnabled(int enabled) { m_flowEnabled = enabled != 0; }
  // The accepted name (wxWindow::GetName is the window's own).
  std::wstring GetNewName() const { return m_name; }
  int GetChoice() const { return m_choice; }
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void Choose(int choice);

  const IFlowNameOwner* m_flows;
  std::wstring m_title = L"新建";
  std::wstring m_name;
  bool m_caseEnabled = false, m_flowEnabled = false;
  int m_choice = kCase;
  std::unique_ptr<wxImageList> m_images;
};

// Shared by both dialogs and the trees' renames: true when the name may be used; otherwise
// the box for an invalid (59143) or too long (59142) name, and false.
bool CheckNewName(const std::wstring& name);
