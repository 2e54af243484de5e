#include "client/web/lumbrel/record/recordconfigwebdlg.h"

#include <wx/combobox.h>
#include <wx/radiobut.h>

#include "client/common/config/recordrunoptions.h"
#include "client/common/text/stringutil.h"
#include "client/web/lumbrel/app/lumbrelapp.h"
#include "platform/ui/module.h"

CRecordConfigWebDlg::CRecordConfigWebDlg() : CDialog(AfxGetResourceHandle(), IDD_RECORD_CONFIG_WEB) {}

BOOL CRecordConfigWebDlg::OnInitDialog() {
  CRecordRunOptions* options = CRecordRunOptions::GetInstance();
  options->Load();
  auto* url = GetDlgItem<wxComboBox>(IDC_RECORD_URL);
  if (url) {
    for (const std::wstring& entry : options->GetHistory()) url->Append(entry);
    url->SetValue(options->GetCurrentUrl());
    url->Bind(wxEVT_COMBOBOX, [url](wxCommandEvent& event) {
      CRecordRunOptions::GetInstance()->SetCurrentUrl(url->GetString(event.GetSelection()).ToStdWstring());
    });
    url->Bind(wxEVT_TEXT, [url](wxCommandEvent&) {
      CRecordRunOptions::GetInstance()->SetCurrentUrl(url->GetValue().ToStdWstring());
    });
  }
  auto* onOpenPage = GetDlgItem<wxRadioButton>(IDC_RECORD_ON_OPEN_PAGE);
  auto* openUrl = GetDlgItem<wxRadioButton>(IDC_RECORD_OPEN_URL);
  if (options->GetRecordOnAny()) {
    if (onOpenPage) onOpenPage->SetValue(true);
    if (url) url->Disable();
  } else if (openUrl) {
    openUrl->SetValue(true);
  }
  OnCommand(IDC_RECORD_ON_OPEN_PAGE, [this] { OnRecordOnOpenPage(); });
  OnCommand(IDC_RECORD_OPEN_URL, [this] { OnOpenUrlFirst(); });
  OnCommand(IDC_RECORD_OK, [this] { OnOK(); });
  OnCommand(IDC_RECORD_CANCEL, [this] { OnCancel(); });
  // Grey with black text, blue with white text under the pointer.
  for (CButtonST* button : {&m_ok, &m_cancel}) {
    button->SubclassDlgItem(button == &m_ok ? IDC_RECORD_OK : IDC_RECORD_CANCEL, this);
    for (int out : {CButtonST::kBackgroundOut, CButtonST::kBackgroundFocus}) {
      button->SetColor(out, RGB(240, 240, 240), FALSE);
      button->SetColor(out + 1, RGB(0, 0, 0), FALSE);
    }
    button->SetColor(CButtonST::kBackgroundOver, RGB(0, 123, 238), FALSE);
    button->SetColor(CButtonST::kTextOver, RGB(255, 255, 255));
  }

  const int browser = LumbrelApp().GetBrowserType();
  if (m_browserNote.SubclassWindow(GetDlgItem(IDC_RECORD_BROWSER_NOTE))) {
    m_browserNote.SetTextColor(RGB(105, 105, 105), CColorStatic::kAllStates);
    m_browserNote.SetWindowText(browser == 1   ? AfxLoadString(IDS_BROWSER_NOTE_CHROME)
                                : browser == 0 ? AfxLoadString(IDS_BROWSER_NOTE_IE)
                                               : std::wstring());
  }
  return TRUE;
}

void CRecordConfigWebDlg::OnRecordOnOpenPage() {
  CRecordRunOptions::GetInstance()->SetRecordOnAny(1);
  if (wxWindow* url = GetDlgItem(IDC_RECORD_URL)) url->Disable();
}

void CRecordConfigWebDlg::OnOpenUrlFirst() {
  CRecordRunOptions::GetInstance()->SetRecordOnAny(0);
  if (wxWindow* url = GetDlgItem(IDC_RECORD_URL)) url->Enable();
}

void CRecordConfigWebDlg::OnOK() {
  CRecordRunOptions* options = CRecordRunOptions::GetInstance();
  const std::wstring url = CTextUtil::Trim(GetDlgItemText(IDC_RECORD_URL));
  options->SetCurrentUrl(url);
  options->AddHistory(url);
  auto* onOpenPage = GetDlgItem<wxRadioButton>(IDC_RECORD_ON_OPEN_PAGE);
  options->SetRecordOnAny(onOpenPage && onOpenPage->GetValue() ? 1 : 0);
  if (!options->Save()) {
    MessageBox(GetSafeHwnd(), AfxLoadString(IDS_RECORD_SAVE_FAILED) + L"\n" + CRecordRunOptions::DefaultPath(),
               AfxLoadString(323), MB_OK | MB_ICONERROR);
    return;
  }
  CDialog::OnOK();
}
