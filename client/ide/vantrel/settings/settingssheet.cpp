#include "client/ide/vantrel/settings/settingssheet.h"
#include "client/ide/vantrel/resourceids.h"

#include <wx/app.h>

#include "client/ide/vantrel/settings/browserpage.h"
#include "client/ide/vantrel/settings/languagepage.h"
#include "client/ide/vantrel/settings/recordpage.h"
#include "client/ide/vantrel/settings/runpage.h"
#include "platform/ui/module.h"

namespace {
const UINT kSettingsCaption = IDS_SETTINGS;
const UINT kNotStored = IDS_SETTINGS_NOT_STORED;
const int kPageAreaDialogUnits = 250;
}  // namespace

int RunSettingsSheet(const SettingsContext& context, std::function<void(CPropertySheet&)> onShown) {
  CLanguageConfigPage language(context);
  CBrowserConfigPage browser(context);
  CRecordConfigPage record(context);
  CRunConfigPage run(context);
  CSettingsPage* pages[] = {&language, &browser, &record, &run};

  CPropertySheet sheet(AfxLoadString(kSettingsCaption));
  for (CSettingsPage* page : pages) sheet.AddPage(page);
  sheet.SetPageSize(kPageAreaDialogUnits, kPageAreaDialogUnits);
  if (onShown && wxTheApp) wxTheApp->CallAfter([&sheet, onShown] { onShown(sheet); });
  const int result = sheet.DoModal();
  if (result != IDOK) return result;

  std::wstring failed;
  for (CSettingsPage* page : pages)
    if (!page->Stored()) failed += (failed.empty() ? L"" : L", ") + page->Caption();
  if (!failed.empty()) {
    std::wstring text = AfxLoadString(kNotStored);
    const size_t at = text.find(L"%s");
    text = at == std::wstring::npos ? text + L" " + failed : text.replace(at, 2, failed);
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
  }
  return IDOK;
}
