#pragma once
// The Settings sheet's recording page: whether a click into an input box is recorded as a
// step (click_record of //root/web/webedit in <program folder>/Config/Record.xml).
#include "client/ide/vantrel/resourceids.h"
#include "client/ide/vantrel/settings/settingspage.h"

class CRecordConfigPage : public CSettingsPage {
 public:
  explicit CRecordConfigPage(const SettingsContext& context) : CSettingsPage(context, IDD_RECORD_PAGE) {}
  BOOL OnInitDialog() override;
  void OnOK() override;

  // 0 also when the file or its element is missing (logged).
  int GetClickRecord() const;
  // FALSE when the file or its element is missing (logged; nothing is created) or the save
  // fails.
  BOOL SetClickRecord(int value) const;

 private:
  std::wstring RecordFile() const;
};
