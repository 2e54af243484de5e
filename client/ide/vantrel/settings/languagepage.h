#pragma once
// The Settings sheet's language page: the IDE's language ("ch", "en", "jp" in //root/RC
// of Config.xml), shown from the next start on.
#include "client/ide/vantrel/resourceids.h"
#include "client/ide/vantrel/settings/settingspage.h"

class CLanguageConfigPage : public CSettingsPage {
 public:
  explicit CLanguageConfigPage(const SettingsContext& context) : CSettingsPage(context, IDD_LANGUAGE_PAGE) {}
  BOOL OnInitDialog() override;
  // Stores the chosen language; without a choice nothing.
  void OnOK() override;
};
