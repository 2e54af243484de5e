#include <gtest/gtest.h>

#include "client/common/regexcommon/regexcommon.h"
#include "platform/base/wide.h"

namespace {

TEST(Regex, IsMatchSemantics) {
  struct {
    const wchar_t* text;
    const wchar_t* pattern;
    bool match;
  } cases[] = {
      {L"a+b", L"a+b", true},                // equal texts match whatever the pattern means
      {L"Login", L"login", false},           // case-sensitive
      {L"user Login page", L"Login", true},  // unanchored
      {L"anything", L"", true},
      {L"", L"", true},
      {L"Login page", L"^page", false},
      {L"line\n", L"line$", false},  // "$" only at the very end
      {L"line", L"line$", true},
      {L"价格：100元", L"\\d+元$", true},
      {L"中", L"\\u4E2D", true},
      {L"A", L"\\x41", true},
      {L"a\nb", L"a.b", false},
      {L"é", L"\\w", false},  // \w is ASCII
  };
  for (auto& c : cases) {
    VARIANT_BOOL result = 7;
    EXPECT_EQ(RegexIsMatch(c.text, c.pattern, &result), S_OK) << WideToUtf8(c.pattern);
    EXPECT_EQ(result, c.match ? VARIANT_TRUE : VARIANT_FALSE) << WideToUtf8(c.text) << " / " << WideToUtf8(c.pattern);
  }
}

TEST(Regex, BadPatternsAndRunawayMatchesEndInErrors) {
  VARIANT_BOOL result = 7;
  for (const wchar_t* bad : {L"(", L"a**", L"[z-a]", L"(?<n>a)(?<n>b)"}) {
    EXPECT_EQ(RegexIsMatch(L"text", bad, &result), E_REGEX_SYNTAX) << WideToUtf8(bad);
    EXPECT_EQ(result, 7) << "the result is left alone";
  }
  std::wstring got = L"kept";
  EXPECT_EQ(RegexGetMatch(L"text", L"(", &got), E_REGEX_SYNTAX);
  EXPECT_EQ(got, L"kept");

  std::wstring runaway = std::wstring(40, L'a') + L"!";
  EXPECT_EQ(RegexIsMatch(runaway, L"(a+)+$", &result), E_REGEX_TOO_COMPLEX);
  std::wstring text = runaway;
  EXPECT_EQ(RegexReplace(&text, L"(a|aa)+$", L"x"), E_REGEX_TOO_COMPLEX);
  EXPECT_EQ(text, runaway);

  std::wstring longText(2000000, L'x');
  longText += L"needle";
  EXPECT_EQ(RegexIsMatch(longText, L"ne+dle$", &result), S_OK);
  EXPECT_EQ(result, VARIANT_TRUE);
  EXPECT_EQ(RegexIsMatch(L"x", L"x", nullptr), E_POINTER);
}

TEST(Regex, GetMatchAndReplaceTakeTheFirstMatch) {
  std::wstring got = L"kept";
  EXPECT_EQ(RegexGetMatch(L"id=12, id=34", L"\\d+", &got), S_OK);
  EXPECT_EQ(got, L"12");
  EXPECT_EQ(RegexGetMatch(L"none", L"\\d+", &got), S_FALSE);
  EXPECT_EQ(got, L"");

  struct {
    const wchar_t* text;
    const wchar_t* pattern;
    const wchar_t* replacement;
    const wchar_t* result;
  } cases[] = {
      {L"a1b22c", L"\\d+", L"#", L"a#b22c"},
      {L"John Smith", L"(\\w+) (\\w+)", L"$2, $1", L"Smith, John"},
      {L"cost 5", L"\\d", L"[$&]$$", L"cost [5]$"},
      {L"abc", L"b", L"<$`|$'>", L"a<a|c>c"},
      {L"abc", L"(b)", L"$2$0$", L"a$2$0$c"},
      {L"abc", L"(b)", L"$10", L"ab0c"},
      {L"abc", L"x", L"y", L"abc"},
      {L"abc", L"", L"^", L"^abc"},
  };
  for (auto& c : cases) {
    std::wstring text = c.text;
    EXPECT_EQ(RegexReplace(&text, c.pattern, c.replacement), S_OK);
    EXPECT_EQ(text, c.result) << WideToUtf8(c.pattern) << " -> " << WideToUtf8(c.replacement);
  }
}

TEST(Regex, RenumberLowersEveryMatch) {
  struct {
    const wchar_t* text;
    const wchar_t* pattern;
    const wchar_t* marker;
    int offset;
    const wchar_t* result;
  } cases[] = {
      {L"a[3]b[1]", L"\\[\\d+\\]", L"[", 1, L"a[2]b[1]"},
      {L"x[5]y[7]z[5]", L"\\[\\d+\\]", L"[", 2, L"x[3]y[5]z[3]"},
      {L"div2[3]/div2[4]", L"div\\d*\\[\\d+\\]", L"[", 1, L"div2[2]/div2[3]"},
      {L"td12", L"td\\d+", L"[", 2, L"td10"},  // no marker: the whole match
      {L"abc", L"x*", L"[", 1, L"abc"},        // empty matches end
      {L"n[99999999999999]", L"\\[\\d+\\]", L"[", 1, L"n[99999999999999]"},
  };
  for (auto& c : cases) {
    std::wstring text = c.text;
    EXPECT_EQ(RegexRenumber(&text, c.pattern, c.marker, c.offset), S_OK);
    EXPECT_EQ(text, c.result) << WideToUtf8(c.text);
  }
}

}  // namespace
