#include <gtest/gtest.h>
#include <json/value.h>
#include <json/writer.h>

#include <string>

#include "platform/base/json_text.h"

namespace {

std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

}  // namespace

TEST(JsonRead, TakesOneValueAndRefusesWhatElseOutsideTextMayHold) {
  struct Case {
    const char* what;
    std::string text;
    bool ok;
  } cases[] = {
      {"object", R"({"a":[1,"x",null]})", true},
      {"scalar at the root", "42", true},
      {"white space after the value", "{} \r\n\t", true},
      {"text after the value", "{} {}", false},
      {"comment", "{} // note", false},
      {"duplicate key", R"({"a":1,"a":2})", false},
      {"single quotes", "{'a':1}", false},
      {"empty text", "", false},
      {"nesting at the limit", Nested(kJsonDepthLimit), true},
      {"nesting past the limit", Nested(kJsonDepthLimit + 1), false},
      {"nesting far past the limit", Nested(100000), false},
  };
  for (const Case& c : cases) {
    Json::Value value;
    std::string error;
    EXPECT_EQ(ParseJson(c.text, &value, &error), c.ok) << c.what;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.what;
      EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
  }
  Json::Value value;
  EXPECT_TRUE(ParseJsonObject(R"({"a":1})", &value));
  std::string error;
  EXPECT_FALSE(ParseJsonObject("[1]", &value, &error));
  EXPECT_EQ(error, "the text is not a JSON object");
}

// Requests to the service were quoted by the compact writer, bridge commands by an escaper of
// their own that agreed with it: both keep their bytes. (The service's replies wrote \b and \f
// as \u0008 and \u000c, the same JSON.)
TEST(JsonEscape, WritesWhatTheCompactWriterWrites) {
  Json::StreamWriterBuilder compact;
  compact["indentation"] = "";
  compact["emitUTF8"] = true;
  const std::string texts[] = {"",
                               "plain ascii",
                               "quote \" backslash \\ slash /",
                               "\b\f\n\r\t",
                               std::string("\x00\x01\x1f\x20\x7f", 5),
                               "\xe4\xb8\xad\xe6\x96\x87 \xc3\xa9 \xf0\x9f\x98\x80"};
  for (const std::string& text : texts) {
    std::string escaped;
    AppendJsonString(&escaped, text);
    EXPECT_EQ(escaped, Json::writeString(compact, Json::Value(text))) << text;
  }
}

TEST(JsonEscape, WideTextKeepsItsCharacters) {
  struct Case {
    std::wstring text, escaped;
  } cases[] = {
      {L"", L"\"\""},
      {L"a\"b\\c", L"\"a\\\"b\\\\c\""},
      {L"\b\f\n\r\t", L"\"\\b\\f\\n\\r\\t\""},
      {std::wstring(L"\x01\x1f", 2), L"\"\\u0001\\u001f\""},
      {L"\u4e2d\U0001F600", L"\"\u4e2d\U0001F600\""},
  };
  for (const Case& c : cases) {
    std::wstring escaped = L"prefix ";
    AppendJsonString(&escaped, c.text);
    EXPECT_EQ(escaped, L"prefix " + c.escaped);
  }
}
