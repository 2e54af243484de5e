#include "platform/ui/propsheet.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/propdlg.h>
#include <algorithm>

#include "platform/ui/app.h"
#include "platform/ui/msgwindow.h"
#include "platform/ui/reslib.h"
#include "platform/ui/uilog.h"
#include "platform/user/winuser.h"

HWND CPropertyPage::GetSafeHwnd() const { return m_sheet ? m_sheet->GetSafeHwnd() : nullptr; }

BOOL CPropertyPage::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto it = m_messageHandlers.find(message);
  if (it == m_messageHandlers.end()) return FALSE;
  *result = it->second(wParam, lParam);
  return TRUE;
}

BOOL CPropertyPage::LoadTemplate() {
  return LoadDialogTemplate(m_resources, m_templateId, &m_template);  // a missing one is logged
}

BOOL CPropertyPage::CreatePage(CPropertySheet* sheet, wxWizard* wizard) {
  if (!LoadTemplate()) return FALSE;
  m_sheet = sheet;
  m_window = new wxWizardPageSimple(wizard);
  BuildControls();
  wizard->GetPageAreaSizer()->Add(m_window);
  return TRUE;
}

void CPropertyPage::CreatePlaceholder(CPropertySheet* sheet, wxWindow* book) {
  m_sheet = sheet;
  m_window = new wxPanel(book);
  m_window->SetName("#32770");
}

void CPropertyPage::BuildControls() {
  const wxSize size = CreateTemplateControls(m_window, m_template, m_resources);
  if (!m_sheet || !m_sheet->GetSheetDialog()) {
    m_window->SetMinSize(size);
    m_window->SetSize(size);
  }
  for (wxEventType type : {wxEVT_BUTTON, wxEVT_CHECKBOX, wxEVT_RADIOBUTTON, wxEVT_MENU})
    m_window->Bind(wxEventTypeTag<wxCommandEvent>(type), [this](wxCommandEvent& e) {
      if (m_handlers.count(e.GetId()))
        ExecuteCommand(e.GetId());
      else
        e.Skip();
    });
  m_built = TRUE;
}

void CPropertyPage::DestroyPage() {
  if (!m_window) return;
  OnDestroyPage();
  m_window = nullptr;  // the wizard or the book owns the window
  m_sheet = nullptr;
  m_built = FALSE;
}

CPropertyPage::~CPropertyPage() {
  if (m_owner) m_owner->ForgetPage(this);
}

void CPropertySheet::ForgetPage(CPropertyPage* page) {
  m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), page), m_pages.end());
}

CPropertySheet::~CPropertySheet() {
  for (CPropertyPage* page : m_pages) {
    page->DestroyPage();
    page->m_owner = nullptr;
  }
  delete m_wizard;
  delete m_dialog;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  const int index = GetActiveIndex();
  return index >= 0 ? m_pages[index] : nullptr;
}

int CPropertySheet::GetActiveIndex() const {
  wxWindow* current = nullptr;
  if (m_wizard)
    current = m_wizard->GetCurrentPage();
  else if (m_dialog)
    current = m_dialog->GetBookCtrl()->GetCurrentPage();
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (current && m_pages[i]->GetWindow() == current) return static_cast<int>(i);
  return -1;
}

void CPropertySheet::SetActivePage(int index) {
  if (!m_dialog || index < 0 || index >= static_cast<int>(m_pages.size())) return;
  CPropertyPage* page = m_pages[index];
  if (!page->IsBuilt()) {
    page->BuildControls();
    page->OnInitDialog();
  }
  wxBookCtrlBase* book = m_dialog->GetBookCtrl();
  if (book->GetSelection() != index) book->ChangeSelection(index);
  page->OnSetActive();
}

void CPropertySheet::OnSheetOk() {
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i]->IsBuilt() && !m_pages[i]->OnKillActive()) {
      SetActivePage(static_cast<int>(i));
      return;
    }
  for (CPropertyPage* page : m_pages)
    if (page->IsBuilt()) page->OnOK();
  m_dialog->EndModal(IDOK);
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
  if (!m_wizard) return;
  if (wxWindow* back = m_wizard->FindWindow(wxID_BACKWARD)) back->Enable((flags & PSWIZB_BACK) != 0);
  if (wxWindow* forward = m_wizard->FindWindow(wxID_FORWARD))
    forward->Enable((flags & (PSWIZB_NEXT | PSWIZB_FINISH)) != 0 && !(flags & PSWIZB_DISABLEDFINISH));
}

void CPropertySheet::PressButton(int id) {
  if (m_dialog) {
    wxWindow* button = m_dialog->FindWindow(id == IDOK ? wxID_OK : wxID_CANCEL);
    if (!button || !button->IsEnabled()) return;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    return;
  }
  if (!m_wizard) return;
  const int wxId = id == ID_WIZBACK ? wxID_BACKWARD : id == IDCANCEL ? wxID_CANCEL : wxID_FORWARD;
  wxWindow* button = m_wizard->FindWindow(wxId);
  if (!button || !button->IsEnabled()) return;
  wxCommandEvent click(wxEVT_BUTTON, wxId);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

namespace {

struct SButtonText {
  int button;
  UINT text;
};

// The buttons' labels from the pages' language library; a missing text keeps the toolkit's.
void LabelButtons(wxWindow* window, HINSTANCE library, std::initializer_list<SButtonText> labels) {
  for (const SButtonText& label : labels) {
    std::wstring text;
    wxWindow* button = window->FindWindow(label.button);
    if (button && LoadResString(library, label.text, &text) && !text.empty()) button->SetLabel(wxString(text.c_str()));
  }
  window->Layout();
}

}  // namespace

void CPropertySheet::SetButtonTexts() {
  if (m_pages.empty()) return;
  const HINSTANCE library = m_pages.front()->m_resources;
  if (m_dialog) {
    LabelButtons(m_dialog, library, {{wxID_OK, IDS_SHEET_OK}, {wxID_CANCEL, IDS_WIZARD_CANCEL}});
    return;
  }
  if (!m_wizard) return;
  wxWizardPage* current = m_wizard->GetCurrentPage();
  LabelButtons(m_wizard, library,
               {{wxID_BACKWARD, IDS_WIZARD_BACK},
                {wxID_FORWARD, current && current->GetNext() ? UINT(IDS_WIZARD_NEXT) : UINT(IDS_WIZARD_FINISH)},
                {wxID_CANCEL, IDS_WIZARD_CANCEL}});
}

void CPropertySheet::OnPageChanging(wxWizardEvent& event) {
  CPropertyPage* page = nullptr;
  for (CPropertyPage* candidate : m_pages)
    if (candidate->GetWindow() == event.GetPage()) page = candidate;
  if (!page) return;
  if (!event.GetDirection()) {
    if (page->OnWizardBack() == -1) event.Veto();
  } else if (event.GetPage()->GetNext()) {
    if (page->OnWizardNext() == -1) event.Veto();
  } else if (!page->OnWizardFinish()) {
    event.Veto();
  }
}

BOOL CPropertySheet::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  if (message == PSM_SETWIZBUTTONS) {
    SetWizardButtons(static_cast<DWORD>(lParam));
    return TRUE;
  }
  if (message == PSM_SETCURSEL) {
    *result = m_dialog && wParam < m_pages.size();
    SetActivePage(static_cast<int>(wParam));
    return TRUE;
  }
  if (message == WM_COMMAND) {
    // The wizard's buttons, or a command of the active page (its button clicked).
    const int id = LOWORD(wParam);
    if (id == ID_WIZBACK || id == ID_WIZNEXT || id == ID_WIZFINISH || id == IDCANCEL || (m_dialog && id == IDOK))
      PressButton(id);
    else if (CPropertyPage* page = GetActivePage())
      page->ExecuteCommand(id);
    return TRUE;
  }
  if (CPropertyPage* page = GetActivePage()) return page->HandleWindowMessage(message, wParam, lParam, result);
  return FALSE;
}

int CPropertySheet::DoModal() {
  if (m_pages.empty() || m_wizard || m_dialog || !UiEnsureApp()) return -1;
  return (m_flags & PSH_WIZARD) ? DoModalWizard() : DoModalSheet();
}

int CPropertySheet::DoModalSheet() {
  for (CPropertyPage* page : m_pages)
    if (!page->LoadTemplate()) return -1;
  m_dialog = new wxPropertySheetDialog;
  m_dialog->SetSheetStyle(wxPROPSHEET_LISTBOOK);
  m_dialog->Create(nullptr, wxID_ANY, wxString(m_caption.c_str()));
  m_dialog->SetName("#32770");
  m_dialog->CreateButtons(wxOK | wxCANCEL);
  SetButtonTexts();
  wxBookCtrlBase* book = m_dialog->GetBookCtrl();
  for (CPropertyPage* page : m_pages) {
    page->CreatePlaceholder(this, book);
    book->AddPage(page->GetWindow(), wxString(page->Template().caption.c_str()));
  }
  const DialogTemplate& first = m_pages.front()->Template();
  if (m_pageSize.x > 0 && m_pageSize.y > 0) {
    const wxRect area =
        DialogUnitsToPixels(DialogBaseUnits(m_dialog, TemplateFont(first)), 0, 0, m_pageSize.x, m_pageSize.y);
    for (CPropertyPage* page : m_pages) page->GetWindow()->SetMinSize(area.GetSize());
  }
  book->Bind(wxEVT_LISTBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    if (event.GetEventObject() == m_dialog->GetBookCtrl()) SetActivePage(event.GetSelection());
    event.Skip();
  });
  m_dialog->Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnSheetOk(); }, wxID_OK);
  m_hwnd =
      UiAttachWindowHandle(m_dialog, L"#32770", [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        return OnWindowMessage(message, wParam, lParam, result);
      });
  SetActivePage(0);
  m_dialog->LayoutDialog();
  m_dialog->CentreOnScreen();
  const int result = m_dialog->ShowModal() == IDOK ? IDOK : IDCANCEL;
  for (CPropertyPage* page : m_pages) page->DestroyPage();
  UiDetachWindowHandle(m_dialog);
  delete m_dialog;
  m_dialog = nullptr;
  m_hwnd = nullptr;
  return result;
}

int CPropertySheet::DoModalWizard() {
  m_wizard = new wxWizard(nullptr, wxID_ANY, wxString(m_caption.c_str()), wxNullBitmap, wxDefaultPosition,
                          wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP);
  m_wizard->SetName("#32770");
  for (CPropertyPage* page : m_pages)
    if (!page->CreatePage(this, m_wizard)) {
      for (CPropertyPage* made : m_pages) made->DestroyPage();
      delete m_wizard;
      m_wizard = nullptr;
      return -1;
    }
  auto wizardPage = [](CPropertyPage* page) { return static_cast<wxWizardPageSimple*>(page->GetWindow()); };
  for (size_t i = 1; i < m_pages.size(); ++i)
    wxWizardPageSimple::Chain(wizardPage(m_pages[i - 1]), wizardPage(m_pages[i]));
  m_wizard->Bind(wxEVT_WIZARD_PAGE_CHANGING, &CPropertySheet::OnPageChanging, this);
  m_wizard->Bind(wxEVT_WIZARD_PAGE_CHANGED, [this](wxWizardEvent& event) {
    SetButtonTexts();
    for (CPropertyPage* page : m_pages)
      if (page->GetWindow() == event.GetPage()) page->OnSetActive();
  });
  // Neither key ends nor advances the wizard: only its buttons and its close box do.
  m_wizard->Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
    const int key = e.GetKeyCode();
    if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER) return;
    e.Skip();
  });
  m_hwnd =
      UiAttachWindowHandle(m_wizard, L"#32770", [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        return OnWindowMessage(message, wParam, lParam, result);
      });
  for (CPropertyPage* page : m_pages) page->OnInitDialog();
  m_wizard->FitToPage(wizardPage(m_pages.front()));
  m_wizard->CentreOnScreen();
  const bool finished = m_wizard->RunWizard(wizardPage(m_pages.front()));
  for (CPropertyPage* page : m_pages) page->DestroyPage();
  UiDetachWindowHandle(m_wizard);
  delete m_wizard;
  m_wizard = nullptr;
  m_hwnd = nullptr;
  return finished ? ID_WIZFINISH : IDCANCEL;
}
