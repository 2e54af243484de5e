#include "client/common/stepaction/stepactiontable.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/base/wide.h"

namespace {

TEST(StepActionTable, RowsAreUniqueBothWaysAndLookupsAreExact) {
  const auto& table = StepActionTable();
  ASSERT_EQ(26u, table.size());
  std::set<std::wstring> names, displays;
  for (const auto& row : table) {
    EXPECT_TRUE(names.insert(row.methodName).second) << row.methodName;
    EXPECT_TRUE(displays.insert(row.displayName).second);
    std::wstring back;
    EXPECT_TRUE(GetMethodName(row.displayName, back));
    EXPECT_EQ(row.methodName, back);
  }

  std::wstring out = L"kept";
  EXPECT_TRUE(GetMethodDisplayName(L"Set", out));
  EXPECT_EQ(L"Js输入", out);
  out = L"kept";
  EXPECT_FALSE(GetMethodDisplayName(L"set", out));
  EXPECT_EQ(L"kept", out);
  EXPECT_TRUE(GetMethodName(L"检查存在", out));
  EXPECT_EQ(L"CheckExist", out);
  EXPECT_FALSE(GetMethodName(L"", out));
  EXPECT_EQ(L"CheckExist", out);

  out = L"x";
  EXPECT_TRUE(GetMethodDescription(L"长按", out));
  EXPECT_EQ(L"", out);
  EXPECT_TRUE(GetMethodDescription(L"等待", out));
  EXPECT_EQ(L"时间等待，以秒为单位", out);
  EXPECT_FALSE(GetMethodDescription(L"Sleep", out));
}

TEST(StepActionTable, MethodChoicesFollowTheFamilyAndAppend) {
  struct SCase {
    const wchar_t* cls;
    const wchar_t* display;
    std::vector<std::wstring> choices;
  };
  const SCase cases[] = {
      {L"WebButton", L"模拟右击", {L"Js点击", L"模拟点击", L"模拟右击", L"模拟双击"}},
      {L"WebEdit", L"Js输入", {L"Js输入", L"模拟输入"}},
      {L"WebDialog", L"模拟点击", {L"模拟点击"}},
      {L"WebEdit", L"检查值", {L"检查值"}},
      {L"WebEdit", L"", {L""}},
  };
  for (const SCase& c : cases) {
    std::vector<std::wstring> choices;
    FillMethodChoices(c.cls, c.display, choices);
    EXPECT_EQ(c.choices, choices);
  }
  std::vector<std::wstring> filled = {L"earlier"};
  FillMethodChoices(L"WebEdit", L"模拟输入", filled);
  EXPECT_EQ((std::vector<std::wstring>{L"earlier", L"Js输入", L"模拟输入"}), filled);
  EXPECT_TRUE(IsClickKind(L"Js点击"));
  EXPECT_FALSE(IsClickKind(L"Js输入"));
  EXPECT_TRUE(IsInputKind(L"模拟输入"));
}

// The runner and the node's step dialog both read a method's parameters from here; the
// recorder's names arrive in any case.
TEST(StepActionTable, AMethodsParametersAreFoundWithoutCase) {
  const std::pair<const wchar_t*, EStepParams> cases[] = {{L"Set", EStepParams::kInput},
                                                          {L"keyinput", EStepParams::kInput},
                                                          {L"SLEEP", EStepParams::kWait},
                                                          {L"Output", EStepParams::kOutput},
                                                          {L"checkProperty", EStepParams::kCheck},
                                                          {L"CheckExist", EStepParams::kExist},
                                                          {L"Close", EStepParams::kClose},
                                                          {L"key", EStepParams::kKey},
                                                          {L"SimuClick", EStepParams::kRecorded},
                                                          {L"Keys", EStepParams::kRecorded},
                                                          {L"", EStepParams::kRecorded}};
  for (const auto& [method, params] : cases) EXPECT_EQ(StepParamsOf(method), params) << WideToUtf8(method);
}

}  // namespace
