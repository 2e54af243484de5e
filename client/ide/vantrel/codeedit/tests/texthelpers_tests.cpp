// String helpers, property references and the copied-steps clipboard.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "client/ide/vantrel/codeedit/propertyapplier.h"
#include "client/ide/vantrel/codeedit/propertyset.h"
#include "client/ide/vantrel/codeedit/scintillactrl.h"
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
  struct {
    const char* text;
    bool number;
  } numbers[] = {{"+", true}, {".", false}, {"1.2.3", false}, {"-0.5", true}, {"12 ", false}, {"", false}};
  for (const auto& c : numbers) EXPECT_EQ(IsNumber(c.text), c.number) << c.text;
  struct {
    const char* text;
    int colour;
  } colours[] = {{"#FF0000", 255}, {"0x00FF00", 65280}, {"#F80", 0x800F00}, {"ABCDEF12", 0xEFCDAB}, {"zz0000", 0}};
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
  a.thumbnail = CPixelBitmap(2, 2);
  b.stepId = L"12";
  c->SetModuleId(L"m");
  for (const StepData& s : {a, b, a}) c->AddStep(s);
  a.stepId = L"changed";  // the held copies stay, with pictures of their own
  a.thumbnail = CPixelBitmap();
  std::vector<StepData> held;
  c->GetSteps(held);
  EXPECT_EQ(held[0].thumbnail.Width(), 2);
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

TEST(PropertySet, FilesKeepTheirLayoutAndValues) {
  const std::string path = ::testing::TempDir() + "/vl-props-" + std::to_string(::getpid()) + ".properties";
  const std::string longValue = std::string(60, 'a') + " " + std::string(60, 'b') + " " + std::string(30, 'c');
  {
    std::ofstream out(path, std::ios::binary);
    out << "# a comment  \n\nblank.end = x  \nno equals sign\nquoted = \"one\ntwo\n  three\"\n"
        << "cont = first \\\n   second\\\n third\nempty =\nlong = " << longValue << "\n";
  }
  PropertySet p;
  ASSERT_TRUE(p.ReadFile(path));
  EXPECT_EQ(p.Get("blank.end"), "x  ");
  EXPECT_EQ(p.Get("quoted"), "one\ntwo\n  three");
  EXPECT_EQ(p.Get("cont"), "first secondthird");
  EXPECT_TRUE(p.Exists("empty"));
  EXPECT_FALSE(p.Exists("no equals sign"));
  p.Set("added", "not written");
  ASSERT_TRUE(p.Save());
  std::ifstream in(path, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written.find("no equals"), std::string::npos);
  EXPECT_EQ(written.find("added"), std::string::npos);
  EXPECT_EQ(written.rfind("# a comment\n\nblank.end = x  \nquoted = \"one\ntwo\n  three\"\n", 0), 0u) << written;
  for (size_t at = 0, end; (end = written.find('\n', at)) != std::string::npos; at = end + 1) EXPECT_LE(end - at, 81u);
  PropertySet again;
  ASSERT_TRUE(again.ReadFile(path));
  for (const char* key : {"blank.end", "quoted", "cont", "long"}) EXPECT_EQ(again.Get(key), p.Get(key)) << key;
  EXPECT_EQ(again.Get("long"), longValue);

  EXPECT_FALSE(p.WriteFile("/nonexistent-folder/x.properties"));
  EXPECT_FALSE(PropertySet().ReadFile("/nonexistent-folder/x.properties"));
  EXPECT_FALSE(PropertySet().Save());
  std::remove(path.c_str());
}

TEST(PropertyApplier, TakesOnlyWholeOneCharacterXpmImages) {
  const std::vector<std::string> good = {"3 2 2 1", ". c None", "#  c #FF0000", ".#.", "#.#"};
  EXPECT_TRUE(PropertyApplier::IsValidXpm(good));
  struct Case {
    const char* why;
    std::vector<std::string> lines;
  } bad[] = {
      {"no lines", {}},
      {"three numbers", {"3 2 2", ". c None", "# c #FF0000", ".#.", "#.#"}},
      {"two characters per pixel", {"3 2 2 2", ". c None", "# c #FF0000", ".#.", "#.#"}},
      {"a row too short", {"3 2 2 1", ". c None", "# c #FF0000", ".#", "#.#"}},
      {"an unknown character", {"3 2 2 1", ". c None", "# c #FF0000", ".x.", "#.#"}},
      {"a row missing", {"3 2 2 1", ". c None", "# c #FF0000", ".#."}},
      {"a colour line without c", {"3 2 2 1", ". x None", "# c #FF0000", ".#.", "#.#"}},
      {"a huge height", {"3 99999999999 2 1", ". c None", "# c #FF0000", ".#.", "#.#"}},
      {"a negative width", {"-3 2 2 1", ". c None", "# c #FF0000", ".#.", "#.#"}},
  };
  for (const Case& c : bad) EXPECT_FALSE(PropertyApplier::IsValidXpm(c.lines)) << c.why;
}

TEST(UserLanguage, KeywordQuotingGroupsWords) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a b", "a b"},  // outside quotes everything stays
      {"\"a b\" 'c d'",
       "a\x0B"
       "b c\x08"
       "d"},              // grouped words keep a marked blank
      {"\" x\"", "x"},    // no mark before the first printable
      {"\"ab \"", "ab"},  // nor before a closing quote
      {"\"a  b\"",
       "a\x0B"
       "b"},                               // of two blanks the second
      {"e\\\"f g\\'h\\\\", "e\"f g'h\\"},  // escapes
      {"\"open b",
       "open\x0B"
       "b"},  // an open quote runs to the end
  };
  for (const auto& c : cases) EXPECT_EQ(CScintillaCtrl::QuoteUserKeywords(c.in), c.out) << c.in;
}
