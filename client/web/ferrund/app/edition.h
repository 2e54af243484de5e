#pragma once
// What the editions of the web package differ in. The package's start-up sets it once,
// before any test object exists; the objects, finders and actions only read it.
#include "client/web/ferrund/app/ferrundapp.h"

struct PackageEdition {
  // Step statuses go to the runner's window and the service; without them a failed check
  // is the method's failure.
  bool reportSteps = true;
  // Step ids, run-time values and check values are asked of the service.
  bool serviceRequests = true;
  // Set, KeyInput, Select, Open and Sleep take their text as it stands, an empty one too.
  bool literalValues = false;
  // The browser the objects act in; null: the web package's application decides.
  BrowserType (*browserType)() = nullptr;
};

void SetPackageEdition(const PackageEdition& edition);
const PackageEdition& CurrentEdition();
BrowserType CurrentBrowserType();
