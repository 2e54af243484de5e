#pragma once
// The form of the client key the service and its clients share: seven upper-case letters,
// "-" and 32 ASCII letters and digits.
#include <string>

bool IsWellFormedClientKey(const std::string& key);
