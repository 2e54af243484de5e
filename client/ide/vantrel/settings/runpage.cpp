#include "client/ide/vantrel/settings/runpage.h"
#include "client/ide/vantrel/resourceids.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>

#include <iterator>

#include "client/common/config/config.h"
#include "client/common/config/runconfig.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"

namespace {

enum : int { kViewResultBox = 1250, kSyncTimeOutBox = 1254, kErrorHandlingList = 1289 };
const UINT kBadSyncTimeOut = IDS_BAD_SYNC_TIMEOUT;
const wchar_t* const kErrorHandlings[] = {L"定位解决错误", L"或略错误，并继续运行下一步骤",
                                          L"关闭浏览器，跳到下个用例运行"};

}  // namespace

int CRunConfigPage::ParseSyncTimeOut(const std::wstring& text) {
  const std::wstring_view digits = TrimWide(text);
  if (digits.empty() || digits.size() > 4) return 0;
  int value = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return 0;
    value = value * 10 + (c - L'0');
  }
  return value >= 1 && value <= kMaxSyncTimeOut ? value : 0;
}

BOOL CRunConfigPage::OnInitDialog() {
  CRunConfig* options = CRunConfig::GetInstance();
  m_optionsLoaded =
      (options->IsLoaded() && options->GetProjectId() == m_context.projectId) || options->Load(m_context.projectId);
  auto* viewResult = GetDlgItem<wxCheckBox>(kViewResultBox);
  wxWindow* syncTimeOut = GetDlgItem(kSyncTimeOutBox);
  if (viewResult) {
    viewResult->SetValue(m_optionsLoaded && options->GetViewResult() != 0);
    viewResult->Enable(m_optionsLoaded != FALSE);
  }
  if (syncTimeOut) {
    SetDlgItemText(kSyncTimeOutBox, m_optionsLoaded ? std::to_wstring(options->GetSyncTimeOut()) : std::wstring());
    syncTimeOut->Enable(m_optionsLoaded != FALSE);
  }
  if (auto* list = GetDlgItem<wxComboBox>(kErrorHandlingList)) {
    list->Clear();
    for (const wchar_t* item : kErrorHandlings) list->Append(item);
    const int value = m_context.Config().GetErrorHandling();
    if (value >= 0 && value < static_cast<int>(std::size(kErrorHandlings))) list->SetSelection(value);
  }
  return TRUE;
}

BOOL CRunConfigPage::OnKillActive() {
  if (!m_optionsLoaded || ParseSyncTimeOut(GetDlgItemText(kSyncTimeOutBox)) != 0) return TRUE;
  AfxMessageBox(AfxLoadString(kBadSyncTimeOut), MB_OK | MB_ICONWARNING);
  if (wxWindow* box = GetDlgItem(kSyncTimeOutBox)) box->SetFocus();
  return FALSE;
}

void CRunConfigPage::OnOK() {
  if (m_optionsLoaded) {
    CRunConfig* options = CRunConfig::GetInstance();
    auto* viewResult = GetDlgItem<wxCheckBox>(kViewResultBox);
    const int oldViewResult = options->GetViewResult(), oldSyncTimeOut = options->GetSyncTimeOut();
    options->SetViewResult(viewResult && viewResult->GetValue() ? 1 : 0);
    options->SetSyncTimeOut(ParseSyncTimeOut(GetDlgItemText(kSyncTimeOutBox)));
    if (!options->Save(m_context.projectId)) {
      // The service keeps its options: so does this process.
      options->SetViewResult(oldViewResult);
      options->SetSyncTimeOut(oldSyncTimeOut);
      NoteStore(FALSE);
    }
  }
  // No choice (the stored value was none of the list's) stores nothing.
  if (auto* list = GetDlgItem<wxComboBox>(kErrorHandlingList))
    if (list->GetSelection() != wxNOT_FOUND) NoteStore(m_context.Config().SetErrorHandling(list->GetSelection()));
}
