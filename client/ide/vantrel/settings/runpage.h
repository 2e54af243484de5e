#pragma once
// The Settings sheet's run page: the project's run options on the service (the test report
// after a run, the synchronisation time-out) and what a run does on a step error
// (error_handling of //root/RUN in Config.xml). Without the project's options the two
// service controls are disabled and nothing is sent.
#include "client/ide/vantrel/resourceids.h"
#include "client/ide/vantrel/settings/settingspage.h"

class CRunConfigPage : public CSettingsPage {
 public:
  static constexpr int kMaxSyncTimeOut = 3600;

  explicit CRunConfigPage(const SettingsContext& context) : CSettingsPage(context, IDD_RUN_PAGE) {}
  BOOL OnInitDialog() override;
  // Refuses (with a box) a time-out that is not a whole number from 1 to kMaxSyncTimeOut.
  BOOL OnKillActive() override;
  void OnOK() override;

  // The time-out the text gives; 0 when it is not a whole number from 1 to kMaxSyncTimeOut.
  static int ParseSyncTimeOut(const std::wstring& text);

 private:
  BOOL m_optionsLoaded = FALSE;
};
