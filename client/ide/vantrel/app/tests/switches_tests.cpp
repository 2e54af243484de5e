// The command-line run's switches: matching, values and the first failed check.
#include <gtest/gtest.h>

#include "client/ide/vantrel/app/switches.h"
#include "platform/base/wide.h"

namespace {

std::vector<std::wstring> Args(std::initializer_list<const wchar_t*> list) {
  std::vector<std::wstring> args = {L"/opt/vl/Vantrel"};
  for (const wchar_t* a : list) args.push_back(a);
  return args;
}

const wchar_t kProject[] = L"命令行参数错误，未找到项目ID!";
const wchar_t kCase[] = L"命令行参数错误，未找到用例ID!";
const wchar_t kRun[] = L"命令行参数错误，未找到Run ID!";
const wchar_t kUser[] = L"命令行参数错误，未找到User ID!";
const wchar_t kFlag[] = L"命令行参数错误，未找到Run Flag!";

TEST(RunSwitches, FirstFailedCheckInTableOrder) {
  struct {
    std::vector<std::wstring> args;
    const wchar_t* error;
  } cases[] = {
      {Args({L"-c", L"2", L"-r", L"5", L"-u", L"1", L"-b", L"0"}), kProject},
      {Args({L"-p", L"0", L"-c", L"2", L"-r", L"5", L"-u", L"1", L"-b", L"0"}), kProject},
      {Args({L"-p", L"abc", L"-c", L"2", L"-r", L"5", L"-u", L"1", L"-b", L"0"}), kProject},
      {Args({L"-P", L"1", L"-c", L"2", L"-r", L"5", L"-u", L"1", L"-b", L"0"}), kProject},  // case-sensitive
      {Args({L"-p", L"1", L"-r", L"5", L"-u", L"1", L"-b", L"0"}), kCase},
      {Args({L"-p", L"1", L"-c", L"", L"-r", L"5", L"-u", L"1", L"-b", L"0"}), kCase},
      {Args({L"-p", L"1", L"-c", L"2", L"-u", L"1", L"-b", L"0"}), kRun},
      {Args({L"-p", L"1", L"-c", L"2", L"-r", L"5", L"-b", L"0"}), kUser},
      {Args({L"-p", L"1", L"-c", L"2", L"-r", L"5", L"-u", L"1", L"-b"}), kFlag},  // last argument: no value
      {Args({L"anything"}), kProject},
  };
  for (const auto& c : cases) {
    CmdRunRequest request;
    std::wstring error;
    EXPECT_FALSE(ReadRunSwitches(c.args, &request, &error)) << WideToUtf8(c.error);
    EXPECT_EQ(c.error, error);
  }
}

TEST(RunSwitches, ValuesTrimmedMatchFirstOccurrenceAndDecimalConversion) {
  CmdRunRequest request;
  std::wstring error;
  ASSERT_TRUE(ReadRunSwitches(
      Args({L" -p ", L"12x", L"-c", L"abc", L"-r", L"20261217093015", L"-r", L"999", L"-u", L"7", L"-b", L"1"}),
      &request, &error));
  EXPECT_EQ(12, request.project);
  EXPECT_EQ(0, request.caseId);              // no digits: case 0, still a run
  EXPECT_EQ(20261217093015LL, request.run);  // a date and time fits
  EXPECT_EQ(7, request.user);
  EXPECT_EQ(1, request.runFlag);

  std::wstring value = L"kept";
  GetSwitchValue(Args({L"-p"}), L"-p", &value);
  EXPECT_EQ(L"kept", value);
  GetSwitchValue(Args({L"-x", L" -p"}), L"-x", &value);
  EXPECT_EQ(L" -p", value);  // the value as it stands
}

}  // namespace
