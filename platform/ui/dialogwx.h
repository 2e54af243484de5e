#pragma once
// Windows built from dialog templates (includes wxWidgets: for window code only).
//
//   class CParamNameDlg : public CDialog {
//    public:
//     explicit CParamNameDlg(wxWindow* parent) : CDialog(AfxGetResourceHandle(), 178, parent) {}
//     BOOL OnInitDialog() override { OnCommand(1002, [this] { ... }); return TRUE; }
//     void OnOK() override { m_name = GetDlgItemText(33700); CDialog::OnOK(); }
//   };
//   if (dlg.DoModal() == IDOK) ...
//
// Each control of the template becomes the matching wx control at its place, with the
// template's id (GetDlgItem). Buttons and menu commands go to the handlers bound with
// OnCommand; IDOK (1) and IDCANCEL (2) default to OnOK and OnCancel, and so do Enter
// on the default button, Escape and the close box.
#include <wx/dialog.h>
#include <wx/panel.h>

#include <functional>
#include <map>
#include <string>

#include "platform/ui/msgbox.h"
#include "platform/ui/restypes.h"

// Dialog units to pixels for a template's font (the font's average character width / 4
// horizontally, its height / 8 vertically).
wxSize DialogBaseUnits(wxWindow* window, const wxFont& font);
wxRect DialogUnitsToPixels(const wxSize& baseUnits, int x, int y, int cx, int cy);
// The font a template names, mapped onto an installed face.
wxFont TemplateFont(const DialogTemplate& dlg);
wxString MapFontFace(const std::wstring& face, int charset);

// Creates the template's controls in `host` in template order (the tab order) and
// returns the client size the template asks for, in pixels.
wxSize CreateTemplateControls(wxWindow* host, const DialogTemplate& dlg, HINSTANCE resources);

// Controls of a class the toolkit does not have ("custom" with class=...): a factory
// makes the window; without one the control is a plain bordered window. A null
// factory removes the class's factory.
typedef std::function<wxWindow*(wxWindow* parent, const DialogControlTemplate& control, const wxRect& rect)>
    CustomControlFactory;
void RegisterCustomControl(const std::string& windowClass, CustomControlFactory factory);

// What CDialog and CChildDialog share: command routing and access by control id.
class CTemplateCommands {
 public:
  virtual ~CTemplateCommands() = default;
  void OnCommand(int id, std::function<void()> handler) { m_handlers[id] = std::move(handler); }
  // Runs the command as a button click or menu choice would.
  virtual void ExecuteCommand(int id);

 protected:
  std::map<int, std::function<void()>> m_handlers;
};

class CDialog : public wxDialog, public CTemplateCommands {
 public:
  CDialog(HINSTANCE resources, UINT templateId, wxWindow* parent = nullptr);

  // Builds the window, runs OnInitDialog and shows it modally; returns the code given
  // to EndDialog, or -1 when the template cannot be loaded.
  int DoModal();
  // Builds the window (hidden) without running it modally; FALSE without the template.
  BOOL Create();
  BOOL IsCreated() const { return m_created; }

  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  void EndDialog(int result);
  void ExecuteCommand(int id) override;

  wxWindow* GetDlgItem(int id) const;
  template <class T>
  T* GetDlgItem(int id) const {
    return dynamic_cast<T*>(GetDlgItem(id));
  }
  std::wstring GetDlgItemText(int id) const;
  void SetDlgItemText(int id, const std::wstring& text);

  // The dialog's message-system handle (null when the message system cannot be reached).
  // What is sent or posted to it is handled on the GUI thread: handlers bound with
  // OnMessage, WM_COMMAND as ExecuteCommand, WM_CLOSE as IDCANCEL.
  HWND GetSafeHwnd() const { return m_hwnd; }
  void OnMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler) {
    m_messageHandlers[message] = std::move(handler);
  }
  virtual BOOL OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  UINT GetTemplateId() const { return m_templateId; }
  const DialogTemplate& Template() const { return m_template; }
  HINSTANCE Resources() const { return m_resources; }

 private:
  HINSTANCE m_resources;
  UINT m_templateId;
  wxWindow* m_parent;
  DialogTemplate m_template;
  HWND m_hwnd = nullptr;
  std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> m_messageHandlers;
  bool m_created = false;
  bool m_initialising = false;
  bool m_endedEarly = false;
};

// A child template (a page or form placed inside another window).
class CChildDialog : public wxPanel, public CTemplateCommands {
 public:
  CChildDialog(HINSTANCE resources, UINT templateId) : m_resources(resources), m_templateId(templateId) {}
  BOOL Create(wxWindow* parent);
  virtual BOOL OnInitDialog() { return TRUE; }
  wxWindow* GetDlgItem(int id) const { return FindWindow(id); }
  const DialogTemplate& Template() const { return m_template; }

 private:
  HINSTANCE m_resources;
  UINT m_templateId;
  DialogTemplate m_template;
};

// The text of a control of any kind (label, edit, button, combo box ...).
std::wstring GetControlText(wxWindow* control);
void SetControlText(wxWindow* control, const std::wstring& text);
