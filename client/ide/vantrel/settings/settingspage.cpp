#include "client/ide/vantrel/settings/settingspage.h"

#include <wx/combobox.h>

#include "client/common/config/config.h"
#include "platform/ui/module.h"

CConfig& SettingsContext::Config() const { return config ? *config : *CConfig::GetInstance(); }

CSettingsPage::CSettingsPage(const SettingsContext& context, UINT templateId)
    : CPropertyPage(AfxGetResourceHandle(), templateId), m_context(context) {}

std::wstring SelectedText(wxWindow* combo) {
  auto* box = dynamic_cast<wxComboBox*>(combo);
  if (!box || box->GetSelection() == wxNOT_FOUND) return std::wstring();
  return box->GetString(box->GetSelection()).ToStdWstring();
}
