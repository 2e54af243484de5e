// Request texts and reply reading of the service's JSON.
#include "client/common/interfmanager/serverjson.h"

#include <gtest/gtest.h>
#include <json/writer.h>

#include "client/common/interfmanager/testing/testenv.h"

namespace {

TEST(ServerJson, ValuesCannotChangeTheShapeOfARequest) {
  std::wstring request = MakeServerRequest(
      "ADD_STEP", CJsonObjectText().Add("name", L"a\"b\\c\n\u6d4b").AddNumberText("position", -3).Add("x", "1"));
  EXPECT_EQ(
      L"{\"head\":{\"application\":\"ADD_STEP\"},\"body\":{\"name\":\"a\\\"b\\\\c\\n\u6d4b\",\"position\":\"-3\","
      L"\"x\":\"1\"}}",
      request);
  Json::Value parsed;
  ASSERT_TRUE(ParseJsonText(request, &parsed));
  EXPECT_EQ(3u, parsed["body"].size());
  EXPECT_EQ("a\"b\\c\n\xE6\xB5\x8B", parsed["body"]["name"].asString());
}

TEST(ServerJson, QuotedTextIsWhatTheWriterMakesOfIt) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  writer["emitUTF8"] = true;
  const std::string texts[] = {"",        "GET_STEP_ID", "a b/c~12", "tab\there", std::string("nul\0x", 5),
                               "\x1f",    "\x7f",        "quote\"",  "back\\",    "\xE6\xB5\x8B",
                               "\xFF bad"};
  for (const std::string& text : texts)
    EXPECT_EQ(Json::writeString(writer, Json::Value(text)), JsonQuote(text)) << text;
}

TEST(ServerJson, ReplyCodesAreReadAsTheSendersReadThem) {
  struct SCase {
    const wchar_t* reply;
    BOOL parses;
    BOOL readable;
    int code;
  };
  const SCase cases[] = {
      {L"{\"head\":{\"code\":0,\"msg\":\"\"},\"body\":[]}", TRUE, TRUE, 0},
      {L"{\"head\":{\"msg\":\"x\"}}", TRUE, TRUE, 0},  // missing code
      {L"{\"head\":{\"code\":null}}", TRUE, TRUE, 0},
      {L"{\"body\":{}}", TRUE, TRUE, 0},  // no head
      {L"{\"head\":{\"code\":true}}", TRUE, TRUE, 1},
      {L"{\"head\":{\"code\":-2}}", TRUE, TRUE, -2},
      {L"{\"head\":{\"code\":\"0\"}}", TRUE, FALSE, 0},
      {L"{\"head\":{\"code\":4294967296}}", TRUE, FALSE, 0},
      {L"{\"head\":{\"code\":1.5}}", TRUE, FALSE, 0},
      {L"{\"head\":7}", TRUE, FALSE, 0},
      {L"", FALSE, FALSE, 0},
      {L"[1,2]", FALSE, FALSE, 0},
      {L"{\"head\":", FALSE, FALSE, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.reply, c.reply + wcslen(c.reply)));
    CServerReply reply;
    ASSERT_EQ(c.parses, reply.Parse(c.reply));
    if (!c.parses) continue;
    int code = 99;
    EXPECT_EQ(c.readable, reply.ReadCode(&code));
    if (c.readable) {
      EXPECT_EQ(c.code, code);
    }
  }
}

TEST(ServerJson, JudgeLogsTheRefusalMessageAsText) {
  CTestLog log;
  CServerReply reply;
  EXPECT_FALSE(reply.Judge(L"{\"head\":{\"code\":1,\"msg\":\"x %s %n\"},\"body\":{}}"));
  EXPECT_EQ(1, log.Count("x %s %n"));
  EXPECT_TRUE(reply.Judge(L"{\"head\":{\"code\":0},\"body\":{\"a\":\"b\"}}"));
  EXPECT_EQ("b", reply.GetBody()["a"].asString());
}

TEST(ServerJson, ValueTextAndNumbers) {
  Json::Value v;
  ASSERT_TRUE(ParseJsonText(L"{\"s\":\"12abc\",\"n\":42,\"neg\":\" -7\",\"none\":null,\"big\":\"99999999999\"}", &v));
  EXPECT_EQ(L"12abc", JsonValueText(v["s"]));
  EXPECT_EQ(L"42", JsonValueText(v["n"]));
  EXPECT_EQ(L"", JsonValueText(v["none"]));
  EXPECT_EQ(L"", JsonValueText(v["missing"]));
  EXPECT_EQ(12, JsonValueInt(v["s"]));
  EXPECT_EQ(42, JsonValueInt(v["n"]));
  EXPECT_EQ(-7, JsonValueInt(v["neg"]));
  EXPECT_EQ(0, JsonValueInt(v["none"]));
  EXPECT_EQ(2147483647, JsonValueInt(v["big"]));
}

}  // namespace
