#include "client/common/excepthandler/crashnotice.h"

#include "client/common/config/config.h"
#include "client/common/uihelpers/uihelpers.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"

void ShowCrashNotice() {
  if (!LoadLanguageLibraryFromConfig(*CConfig::GetInstance(), "Vantrel")) return;
  MessageBox(nullptr, AfxLoadString(429), AfxLoadString(119), MB_OK | MB_ICONERROR);
  AfxFreeLanguageLibrary();
}
