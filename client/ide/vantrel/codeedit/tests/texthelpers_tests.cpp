// String helpers, property references and the copied-steps clipboard.
#include <gtest/gtest.h>

#include "client/ide/vantrel/codeedit/propertyset.h"
#include "client/ide/vantrel/codeedit/stepclipboard.h"
#include "client/ide/vantrel/codeedit/texthelpers.h"

TEST(TextHelpers, TrimSplitJoinWrap) {
  EXPECT_EQ(Trim("  x  "), "x");
  EXPECT_EQ(Trim(", x ,", ','), " x ");  // only that character
  std::vector<std::string> f;
  EXPECT_EQ(Split(f, "a,,b,", ','), 3);
  EXPECT_EQ(f, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Split(f, "  a   b\t\nc "), 3);
  EXPECT_EQ(f, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SplitByString(f, "", ","), 0);
  EXPECT_EQ(SplitByString(f, "", ""), 1);
  EXPECT_EQ(SplitByString(f, "a::b::", "::"), 2);
  EXPECT_EQ(JoinWithString({"a", "b"}, ", "), "a, b");
  EXPECT_EQ(WrapText("short", "\\", 80), "short");
  EXPECT_EQ(WrapText("abcdefghij", "\\", 4), "abcd\\\nefgh\\\nij");
  EXPECT_EQ(WrapText("ab cd ef", "\\", 4), "ab \\\ncd \\\nef");
}

TEST(TextHelpers, CaseNumbersAndColours) {
  EXPECT_EQ(Capitalize("hello_world foo"), "Hello_world Foo");
  EXPECT_EQ(SwapCase("aB1"), "Ab1");
  struct { const char* text; bool number; } numbers[] = {
      {"+", true}, {".", false}, {"1.2.3", false}, {"-0.5", true}, {"12 ", false}, {"", false}};
  for (const auto& c : numbers) EXPECT_EQ(IsNumber(c.text), c.number) << c.text;
  struct { const char* text; int colour; } colours[] = {
      {"#FF0000", 255}, {"0x00FF00", 65280}, {"#F80", 0x800F00}, {"ABCDEF12", 0xEFCDAB}, {"zz0000", 0}};
  for (const auto& c : colours) EXPECT_EQ(ParseColour(c.text), c.colour) << c.text;
}

TEST(PropertySet, ExpandsReferencesWithinBudget) {
  PropertySet p;
  p.Set("one", "1");
  p.Set("two", "2");
  p.Set("both", "$(one)$(two)");
  p.Set("self", "a$(self)b");
  p.Set("nested", "$(t$(one))");
  p.Set("t1", "deep");
  p.Set("open", "x$(one");
  EXPECT_EQ(p.GetExpanded("both"), "12");
  EXPECT_EQ(p.GetExpanded("self"), "ab");
  EXPECT_EQ(p.GetExpanded("nested"), "deep");
  EXPECT_EQ(p.GetExpanded("open"), "x$(one");
  EXPECT_EQ(p.GetExpanded("missing"), "");
  for (int i = 0; i <= 101; ++i) p.Set("c" + std::to_string(i), "$(c" + std::to_string(i + 1) + ")");
  p.Set("c102", "end");
  EXPECT_EQ(p.GetExpanded("c0"), "$(c101)");  // 100 substitutions, then it stops

  p.Set("n", "12.7");
  p.Set("blank", "5  ");
  p.Set("neg", "-3");
  EXPECT_EQ(p.GetInt("n"), 12);
  EXPECT_EQ(p.GetInt("blank", 9), 9);
  EXPECT_EQ(p.GetInt("neg"), -3);
  EXPECT_EQ(p.GetInt("missing", 7), 7);

  std::map<std::string, std::string> styles;
  EXPECT_EQ(ParseStyleList(" fore : #FF0000 ,, bold , :x", styles), 2);
  EXPECT_EQ(styles["fore"], "#FF0000");
  EXPECT_EQ(styles.count("bold"), 1u);
}

TEST(StepClipboard, HoldsCopiesAndRemovesByWholeId) {
  StepClipboard::Release();
  StepClipboard* c = StepClipboard::GetInstance();
  EXPECT_TRUE(c->IsEmpty());
  StepData a, b;
  a.stepId = L"1";
  b.stepId = L"12";
  c->SetModuleId(L"m");
  for (const StepData& s : {a, b, a}) c->AddStep(s);
  a.stepId = L"changed";  // the held copy stays
  c->RemoveStep(L"1");
  std::vector<StepData> steps;
  c->GetSteps(steps);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].stepId, L"12");
  c->GetSteps(steps);
  EXPECT_EQ(c->GetCount(), 1);  // reading leaves them
  c->Clear();
  EXPECT_EQ(c->GetModuleId(), L"m");
  StepClipboard::Release();
  EXPECT_TRUE(StepClipboard::GetInstance()->GetModuleId().empty());
}
