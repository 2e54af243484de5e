#pragma once
// What the editions of the web package differ in. The package's start-up sets it once,
// before any test object exists; the objects, finders and actions only read it.
#include <string>

#include "client/web/ferrund/app/ferrundapp.h"

struct PackageEdition {
  // Step statuses go to the runner's window and the service; without them a failed check
  // is the method's failure.
  bool reportSteps = true;
  // Step ids, run-time values and check values are asked of the service.
  bool serviceRequests = true;
  // Set, KeyInput, Select, Open and Sleep take their text as it stands, an empty one too.
  bool literalValues = false;
  // Scripts call the forms of Open, Sleep, Set, Select and KeyInput that take the value
  // itself, KeyInput with a flag and a count (objects/idirectforms.h).
  bool directForms = false;
  // The browser the objects act in; null: the web package's application decides.
  BrowserType (*browserType)() = nullptr;
  // Why Chrome cannot be driven (the bridge failed at start-up); empty or null: it can.
  std::wstring (*chromeUnavailable)() = nullptr;
};

void SetPackageEdition(const PackageEdition& edition);
const PackageEdition& CurrentEdition();
BrowserType CurrentBrowserType();
// TRUE with the cause when the edition knows Chrome cannot be driven.
BOOL ChromeUnavailable(std::wstring* why);
