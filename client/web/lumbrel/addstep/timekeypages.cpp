#include "client/web/lumbrel/addstep/timekeypages.h"

#include <wx/combobox.h>
#include <wx/radiobut.h>

#include "client/web/lumbrel/addstep/objectxml.h"
#include "client/web/lumbrel/addstep/stepframe.h"
#include "client/web/lumbrel/addstep/steptext.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/ui/module.h"

namespace {

enum {
  IDD_WAIT = 1008,
  IDD_KEY = 1025,
  IDC_WAIT_SECONDS = 1026,
  IDC_COMMON = 1042,
  IDC_SPECIAL = 1043,
  IDC_KEYS = 1044,
  IDC_CHARACTERS = 1128,
  IDS_INPUT_NULL = 332,
  IDS_KEY_NULL = 333,
};

const wchar_t kWaitPicture[] = L"wait_mini.png";
const wchar_t kKeyPicture[] = L"key_mini.png";

void FinishWithMarker(wxWindow* page, const wchar_t* picture, const std::wstring& stepText) {
  CopyMarkerPicture(picture);
  if (auto* frame = dynamic_cast<CStepFrame*>(page->GetParent()))
    frame->Finish(MakeMarkerXml(picture, CWebCommon::GUID_Generator()), stepText);
}

bool IsChecked(wxWindow* option) {
  auto* radio = dynamic_cast<wxRadioButton*>(option);
  return radio && radio->GetValue();
}

}  // namespace

COperationTime::COperationTime() : CChildDialog(AfxGetResourceHandle(), IDD_WAIT) {}

BOOL COperationTime::OnInitDialog() {
  SetControlText(GetDlgItem(IDC_WAIT_SECONDS), L"0");
  OnCommand(IDC_PAGE_OK, [this] { OnOk(); });
  return TRUE;
}

void COperationTime::OnOk() {
  int seconds = 0;
  if (!ParseStepSeconds(GetControlText(GetDlgItem(IDC_WAIT_SECONDS)), &seconds)) {
    SetControlText(GetDlgItem(IDC_WAIT_SECONDS), L"");
    return;
  }
  FinishWithMarker(this, kWaitPicture, SleepStepText(seconds));
}

COperationKeyPage::COperationKeyPage() : CChildDialog(AfxGetResourceHandle(), IDD_KEY) {}

BOOL COperationKeyPage::OnInitDialog() {
  LoadKeyConfig(KeyConfigPath(), &m_keys);
  if (auto* list = dynamic_cast<wxComboBox*>(GetDlgItem(IDC_KEYS)))
    for (const SpecialKey& key : m_keys) list->Append(key.name);
  if (auto* common = dynamic_cast<wxRadioButton*>(GetDlgItem(IDC_COMMON))) common->SetValue(true);
  OnModeChanged();
  OnCommand(IDC_COMMON, [this] { OnModeChanged(); });
  OnCommand(IDC_SPECIAL, [this] { OnModeChanged(); });
  OnCommand(IDC_PAGE_OK, [this] { OnOk(); });
  return TRUE;
}

void COperationKeyPage::OnModeChanged() {
  const bool common = IsChecked(GetDlgItem(IDC_COMMON));
  if (wxWindow* edit = GetDlgItem(IDC_CHARACTERS)) edit->Enable(common);
  if (wxWindow* list = GetDlgItem(IDC_KEYS)) list->Enable(!common);
}

void COperationKeyPage::OnOk() {
  std::wstring mode, value;
  if (IsChecked(GetDlgItem(IDC_COMMON))) {
    mode = L"normal";
    value = GetControlText(GetDlgItem(IDC_CHARACTERS));
    if (value.empty()) {
      AfxMessageBox(IDS_INPUT_NULL);
      if (wxWindow* edit = GetDlgItem(IDC_CHARACTERS)) edit->SetFocus();
      return;
    }
  } else {
    mode = L"spec";
    auto* list = dynamic_cast<wxComboBox*>(GetDlgItem(IDC_KEYS));
    if (!list || list->GetSelection() == wxNOT_FOUND) {
      AfxMessageBox(IDS_KEY_NULL);
      if (list) list->SetFocus();
      return;
    }
    value = SpecialKeyValue(m_keys, list->GetStringSelection().ToStdWstring());
  }
  FinishWithMarker(this, kKeyPicture, KeyStepText(mode, value));
}
