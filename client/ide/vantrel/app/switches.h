#pragma once
// The switches of a command-line run: -p project, -c case, -r run, -u user, -b run flag,
// each followed by its value. Another program starts the IDE with them to play one case.
#include <string>
#include <vector>

#include "platform/base/types.h"

// What start-up hands the main frame (message 1278); the handler owns and frees it.
// 64-bit: run ids are often dates and times (YYYYMMDDhhmmss).
struct CmdRunRequest {
  long long project = 0;
  long long caseId = 0;
  long long run = 0;
  long long user = 0;
  long long runFlag = 0;
};

// Looks for `name` among args[0] .. args[size - 2]: an argument matches when, trimmed of
// white space at both ends, it equals the switch exactly. The value is the next argument as
// it stands; the first match wins. Without a match `value` stays as it was.
void GetSwitchValue(const std::vector<std::wstring>& args, const std::wstring& name, std::wstring* value);

// Reads and checks the five switches in the order -p -c -r -u -b. FALSE with the text of the
// first failed check (the project id must be a number above 0, the others present and not
// empty); the values are converted as the C library's 64-bit decimal conversion does.
BOOL ReadRunSwitches(const std::vector<std::wstring>& args, CmdRunRequest* request, std::wstring* error);
