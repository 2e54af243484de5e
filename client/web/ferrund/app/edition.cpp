#include "client/web/ferrund/app/edition.h"

namespace {

PackageEdition& Edition() {
  static PackageEdition edition;
  return edition;
}

}  // namespace

void SetPackageEdition(const PackageEdition& edition) { Edition() = edition; }

const PackageEdition& CurrentEdition() { return Edition(); }

BrowserType CurrentBrowserType() {
  return Edition().browserType ? Edition().browserType() : FerrundApp().GetBrowserType();
}

BOOL ChromeUnavailable(std::wstring* why) {
  if (!Edition().chromeUnavailable) return FALSE;
  *why = Edition().chromeUnavailable();
  return why->empty() ? FALSE : TRUE;
}
