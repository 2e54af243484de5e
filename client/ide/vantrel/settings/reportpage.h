#pragma once
// The report options page: whether the IE pages close when an error occurs (1259) and after
// a case has run (1250). The page shows the boxes and stores nothing; the Settings sheet
// does not hold it.
#include "client/ide/vantrel/resourceids.h"
#include "client/ide/vantrel/settings/settingspage.h"

class CReportConfigPage : public CSettingsPage {
 public:
  enum : int { kCloseOnErrorBox = 1259, kCloseAfterRunBox = 1250 };

  explicit CReportConfigPage(const SettingsContext& context) : CSettingsPage(context, IDD_REPORT_PAGE) {}
  BOOL OnInitDialog() override;

  // The two boxes, bound when the page's window is made; null before that.
  wxWindow* CloseOnErrorBox() const { return m_closeOnError; }
  wxWindow* CloseAfterRunBox() const { return m_closeAfterRun; }

 private:
  wxWindow* m_closeOnError = nullptr;
  wxWindow* m_closeAfterRun = nullptr;
};
