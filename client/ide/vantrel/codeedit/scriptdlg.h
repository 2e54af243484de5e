#pragma once
// The script step dialog (template 397): a Python editor on the dialog's "Scintilla"
// control. On OK it hands back the object XML of the script step (class "Script", a new
// GUID as name) and the script.
//
//   RegisterScintillaControl();              // once, at start-up
//   CScriptDlg dlg;
//   dlg.SetScript(L"# comment");
//   if (dlg.DoModal() == IDOK) { dlg.GetObjectXml(); dlg.GetScript(); }
#include <string>

#include "client/ide/vantrel/codeedit/scintillactrl.h"
#include "platform/ui/dialogwx.h"

class wxStyledTextEvent;
class wxTimer;
class wxTimerEvent;

// Makes the dialog templates' "Scintilla" controls editor windows.
void RegisterScintillaControl();

// The host of the editor control: its one-time set-up for script editing and its text.
class CScintillaWnd {
 public:
  void Attach(wxStyledTextCtrl* window) { m_ctrl.Attach(window); }
  void InitEditor(wxWindow* tipOwner);
  void SetText(const std::wstring& text);
  std::wstring GetText() const;
  bool IsModified() const { return m_ctrl.GetModify(); }
  void ClearSelection() const { m_ctrl.Send(SCI_SETSEL, static_cast<uintptr_t>(-1), 0); }
  void ForwardNotify(const SciNotification& n) { m_ctrl.HandleNotification(n); }
  void SetFoldMarkerStyle(int folderMarkStyle);
  void ClearAll() const { m_ctrl.SendText(SCI_SETTEXT, 0, std::string()); }
  CScintillaCtrl& Ctrl() { return m_ctrl; }

 private:
  CScintillaCtrl m_ctrl;
};

class CScriptDlg : public CDialog {
 public:
  explicit CScriptDlg(wxWindow* parent = nullptr);
  ~CScriptDlg() override;

  void SetScript(const std::wstring& text) { m_script = text; }
  std::wstring GetScript() const { return m_script; }
  std::wstring GetObjectXml() const { return m_objectXml; }
  // The folder whose image/script.png goes into its cache/ on OK; by default the folder of
  // the module this code is linked into.
  void SetProgramFolder(const std::string& folder) { m_programFolder = folder; }
  CScintillaWnd& Editor() { return m_scintilla; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnEditorEvent(wxStyledTextEvent& e);

  CScintillaWnd m_scintilla;
  std::wstring m_objectXml;
  std::wstring m_script;
  std::string m_programFolder;
  wxTimer* m_timer = nullptr;
};
