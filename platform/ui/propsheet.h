#pragma once
// Property sheets (includes wxWidgets: for window code only): pages built from child dialog
// templates, either shown one after another in a wxWizard (wizard mode) or picked from a list
// of their captions beside OK and Cancel (sheet mode, the default).
//
//   class CMyPage : public CPropertyPage {
//    public:
//     CMyPage() : CPropertyPage(AfxGetResourceHandle(), 1007) {}
//     BOOL OnSetActive() override { GetSheet()->SetWizardButtons(PSWIZB_NEXT); return TRUE; }
//     LRESULT OnWizardNext() override { return ready ? 0 : -1; }   // -1 stays
//   };
//   CPropertySheet sheet(L"Title");
//   sheet.AddPage(&first); sheet.AddPage(&second); sheet.SetWizardMode();
//   if (sheet.DoModal() == ID_WIZFINISH) ...
//
// In sheet mode a page's controls are made when it is first selected (then OnInitDialog
// runs); OK asks every made page OnKillActive, selects the first that refuses and stays,
// else runs their OnOK in page order and ends with IDOK. Pages never selected take no part.
//   CPropertySheet sheet(L"Settings");
//   sheet.AddPage(&language); sheet.AddPage(&browser); sheet.SetPageSize(250, 250);
//   if (sheet.DoModal() == IDOK) ...
//
// The sheet has a message-system handle; PSM_SETWIZBUTTONS sent or posted to it sets the
// buttons, PSM_SETCURSEL shows a sheet's page by its index (wParam), WM_COMMAND presses a wizard button (ID_WIZBACK,
// ID_WIZNEXT, ID_WIZFINISH, IDCANCEL), a sheet's IDOK or IDCANCEL, or runs the active page's command, and every other
// message goes to the handlers the active page bound with OnMessage. The sheet stays on top; Esc and Enter neither end
// nor advance it.
#include <wx/wizard.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/dialogwx.h"

class wxPropertySheetDialog;

#define PSM_SETWIZBUTTONS 1136  // lParam: PSWIZB_* flags
#define PSM_SETCURSEL 1125      // wParam: the page's index; TRUE when a sheet has it
#define PSWIZB_BACK 0x1
#define PSWIZB_NEXT 0x2
#define PSWIZB_FINISH 0x4
#define PSWIZB_DISABLEDFINISH 0x8
#define PSH_WIZARD 0x20
#define ID_WIZBACK 12323
#define ID_WIZNEXT 12324
#define ID_WIZFINISH 12325
// Texts of the wizard's buttons, from the first page's language library; a library
// without them leaves the toolkit's own.
#define IDS_WIZARD_BACK 0xEF20
#define IDS_WIZARD_NEXT 0xEF21
#define IDS_WIZARD_FINISH 0xEF22
#define IDS_WIZARD_CANCEL 0xEF23
#define IDS_SHEET_OK 0xEF24  // the sheet's OK; its Cancel is IDS_WIZARD_CANCEL

class CPropertySheet;

// A page is no window itself: the sheet makes its window (a wizard page holding the
// template's controls) when it runs and destroys it when it ends, so pages can live on
// the caller's stack.
class CPropertyPage : public CTemplateCommands {
 public:
  CPropertyPage(HINSTANCE resources, UINT templateId) : m_resources(resources), m_templateId(templateId) {}

  // A page that goes before its sheet (a member of a sheet's subclass) leaves the sheet's list.
  virtual ~CPropertyPage();
  virtual BOOL OnInitDialog() { return TRUE; }
  // Each time the page is shown.
  virtual BOOL OnSetActive() { return TRUE; }
  // 0 moves on, -1 stays.
  virtual LRESULT OnWizardNext() { return 0; }
  virtual LRESULT OnWizardBack() { return 0; }
  // FALSE stays.
  virtual BOOL OnWizardFinish() { return TRUE; }
  // Before the page's windows go (the sheet ends).
  virtual void OnDestroyPage() {}
  // Sheet mode, on OK: FALSE refuses (the page is selected and the sheet stays).
  virtual BOOL OnKillActive() { return TRUE; }
  // Sheet mode: OK accepted; commit the page's choices.
  virtual void OnOK() {}

  // The page's window while the sheet runs, else null.
  wxPanel* GetWindow() const { return m_window; }
  // Sheet mode: whether the page's controls were made (it was selected).
  BOOL IsBuilt() const { return m_built; }
  wxWindow* GetDlgItem(int id) const { return m_window && id != wxID_ANY ? m_window->FindWindow(id) : nullptr; }
  template <class T>
  T* GetDlgItem(int id) const {
    return dynamic_cast<T*>(GetDlgItem(id));
  }
  std::wstring GetDlgItemText(int id) const { return GetControlText(GetDlgItem(id)); }
  void SetDlgItemText(int id, const std::wstring& text) { SetControlText(GetDlgItem(id), text); }
  CPropertySheet* GetSheet() const { return m_sheet; }
  // The sheet's handle: messages for the page are sent or posted there.
  HWND GetSafeHwnd() const;
  void OnMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler) {
    m_messageHandlers[message] = std::move(handler);
  }
  BOOL HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  const DialogTemplate& Template() const { return m_template; }

 private:
  friend class CPropertySheet;
  BOOL CreatePage(CPropertySheet* sheet, wxWizard* wizard);
  BOOL LoadTemplate();
  // Sheet mode: the page's place in the book now, its controls when first selected.
  void CreatePlaceholder(CPropertySheet* sheet, wxWindow* book);
  void BuildControls();
  void DestroyPage();

  HINSTANCE m_resources;
  UINT m_templateId;
  DialogTemplate m_template;
  CPropertySheet* m_owner = nullptr;  // the sheet the page was added to
  CPropertySheet* m_sheet = nullptr;  // the sheet running the page
  wxPanel* m_window = nullptr;
  BOOL m_built = FALSE;
  std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> m_messageHandlers;
};

class CPropertySheet {
 public:
  explicit CPropertySheet(const std::wstring& caption) : m_caption(caption) {}
  virtual ~CPropertySheet();

  void AddPage(CPropertyPage* page) {
    m_pages.push_back(page);
    page->m_owner = this;
  }
  void SetWizardMode() { m_flags |= PSH_WIZARD; }
  // Sheet mode: the page area in dialog units of the first page's template font.
  void SetPageSize(int cx, int cy) { m_pageSize = wxSize(cx, cy); }
  // Runs the pages modally: wizard mode ID_WIZFINISH when finished, sheet mode IDOK when
  // accepted; IDCANCEL when given up; -1 when a page's template cannot be loaded or there
  // is no display.
  int DoModal();
  // Sheet mode: shows the page, making its controls the first time.
  void SetActivePage(int index);
  int GetActiveIndex() const;
  wxPropertySheetDialog* GetSheetDialog() const { return m_dialog; }
  // PSWIZB_* flags: which of Back, Next and Finish can be pressed.
  void SetWizardButtons(DWORD flags);
  // Presses a button as the user would: wizard ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH,
  // IDCANCEL; sheet IDOK, IDCANCEL.
  void PressButton(int id);
  HWND GetSafeHwnd() const { return m_hwnd; }
  wxWizard* GetWizard() const { return m_wizard; }
  CPropertyPage* GetActivePage() const;

 private:
  friend class CPropertyPage;
  void ForgetPage(CPropertyPage* page);
  int DoModalWizard();
  int DoModalSheet();
  void OnSheetOk();
  void OnPageChanging(wxWizardEvent& event);
  // After the toolkit labelled the buttons for the page shown.
  void SetButtonTexts();
  BOOL OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  std::wstring m_caption;
  DWORD m_flags = 0;
  std::vector<CPropertyPage*> m_pages;
  wxSize m_pageSize;
  wxWizard* m_wizard = nullptr;
  wxPropertySheetDialog* m_dialog = nullptr;
  HWND m_hwnd = nullptr;
};
