#include "client/ide/vantrel/app/switches.h"

#include <cwchar>
#include <cwctype>

namespace {

std::wstring Trimmed(const std::wstring& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::iswspace(text[begin])) ++begin;
  while (end > begin && std::iswspace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Leading white space, a sign and decimal digits, as atoll reads them (clamped to 64 bits);
// 0 without digits.
long long DecimalValue(const std::wstring& text) { return std::wcstoll(text.c_str(), nullptr, 10); }

struct SSwitch {
  const wchar_t* name;
  long long CmdRunRequest::*field;
  const wchar_t* error;
};

const SSwitch kSwitches[] = {
    {L"-p", &CmdRunRequest::project, L"命令行参数错误，未找到项目ID!"},
    {L"-c", &CmdRunRequest::caseId, L"命令行参数错误，未找到用例ID!"},
    {L"-r", &CmdRunRequest::run, L"命令行参数错误，未找到Run ID!"},
    {L"-u", &CmdRunRequest::user, L"命令行参数错误，未找到User ID!"},
    {L"-b", &CmdRunRequest::runFlag, L"命令行参数错误，未找到Run Flag!"},
};

}  // namespace

void GetSwitchValue(const std::vector<std::wstring>& args, const std::wstring& name, std::wstring* value) {
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (Trimmed(args[i]) == name) {
      *value = args[i + 1];
      return;
    }
  }
}

BOOL ReadRunSwitches(const std::vector<std::wstring>& args, CmdRunRequest* request, std::wstring* error) {
  CmdRunRequest read;
  for (const SSwitch& entry : kSwitches) {
    std::wstring value;
    GetSwitchValue(args, entry.name, &value);
    long long number = DecimalValue(value);
    bool valid = !value.empty() && (entry.field != &CmdRunRequest::project || number > 0);
    if (!valid) {
      *error = entry.error;
      return FALSE;
    }
    read.*entry.field = number;
  }
  *request = read;
  return TRUE;
}
