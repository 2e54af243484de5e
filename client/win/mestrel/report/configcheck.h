#pragma once
// The package's look at Config.xml: the first of the addresses it expects that is empty is
// logged once, with the file, the first time the package talks to the service or the
// Windows object server. The run goes on: the requests that need it fail on their own.
void CheckPackageConfig();
