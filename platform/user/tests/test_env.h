#pragma once
// Each test program talks to a broker of its own, in a private runtime folder, so
// that tests of several checkouts running at once never meet.
#include <string>

const std::string& TestRuntimeDir();
