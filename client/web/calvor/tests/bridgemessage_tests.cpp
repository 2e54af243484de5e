#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "client/web/calvor/bridgemessage.h"
#include "client/web/webcommon/chrome/bridgeprotocol.h"

TEST(BridgeMessage, TagsObjectsAndLeavesOtherTextAlone) {
  struct Case {
    const char* request;
    bool tagged;
    const char* sent;
  } cases[] = {
      {R"({"call":"Click","args":{"layers":["//a"]}})", true, R"({"tag":7,"call":"Click","args":{"layers":["//a"]}})"},
      {R"(  {"call":"GetCurrentTabInfo","args":{}})", true, R"(  {"tag":7,"call":"GetCurrentTabInfo","args":{}})"},
      {"{}", true, R"({"tag":7})"},
      {"", false, ""},
      {"[1,2]", false, "[1,2]"},
      {"not json", false, "not json"},
  };
  for (const Case& c : cases) {
    bool tagged = !c.tagged;
    EXPECT_EQ(TagRequest(c.request, 7, &tagged), c.sent) << c.request;
    EXPECT_EQ(tagged, c.tagged) << c.request;
  }
}

TEST(BridgeMessage, TellsRepliesFromEventsByTheirOwnMembers) {
  struct Case {
    const char* text;
    BridgeMessage::Kind kind;
    bool tagged;
    uint64_t tag;
    const char* event;
  } cases[] = {
      {R"({"tag":12,"code":0,"message":"","resp":{}})", BridgeMessage::kReply, true, 12, ""},
      {R"({"code":0,"tag":13,"resp":{}})", BridgeMessage::kReply, true, 13, ""},
      {R"({"code":0,"message":"","resp":{}})", BridgeMessage::kReply, false, 0, ""},
      {R"({"event":"JavascriptDialogClosed","code":0})", BridgeMessage::kEvent, false, 0, "JavascriptDialogClosed"},
      {R"({"code":0,"event":"KeepAlive"})", BridgeMessage::kEvent, false, 0, "KeepAlive"},
      // A page text that holds the event's name is still a reply.
      {R"({"tag":3,"code":0,"resp":{"outertext":"JavascriptDialogClosed"}})", BridgeMessage::kReply, true, 3, ""},
      {"not json", BridgeMessage::kReply, false, 0, ""},
  };
  for (const Case& c : cases) {
    BridgeMessage message = ClassifyMessage(c.text);
    EXPECT_EQ(message.kind, c.kind) << c.text;
    EXPECT_EQ(message.tagged, c.tagged) << c.text;
    EXPECT_EQ(message.tag, c.tag) << c.text;
    EXPECT_EQ(message.event, c.event) << c.text;
  }
}

// The extension's COMMANDS table answers the commands of bridgeprotocol.h, and no other.
TEST(BridgeProtocol, ExtensionTableMirrorsTheCommands) {
  std::ifstream file(VL_SOURCE_DIR "/client/web/vl_chrome_extention/extension/background.js");
  std::stringstream source;
  source << file.rdbuf();
  const std::string text = source.str();
  size_t begin = text.find("\nconst COMMANDS = {\n");
  ASSERT_NE(begin, std::string::npos);
  size_t end = text.find("\n};\n", begin);
  ASSERT_NE(end, std::string::npos);
  const std::string table = text.substr(begin, end - begin);
  // Each entry opens a line of the table at two spaces: "  Name: ..." or "  async Name(".
  static const std::regex kEntry(R"(\n  (?:async )?([A-Za-z]+)(?:\(|:))");
  std::set<std::string> answered;
  for (std::sregex_iterator it(table.begin(), table.end(), kEntry), none; it != none; ++it) answered.insert((*it)[1]);
  std::set<std::string> sent(std::begin(kBridgeCommandNames), std::end(kBridgeCommandNames));
  EXPECT_EQ(answered, sent);
  EXPECT_NE(text.find("const BRIDGE_URL = 'ws://127.0.0.1:" + std::to_string(kBridgePort) + "'"), std::string::npos);
  // And the handshake's labels and wait are the bridge's.
  EXPECT_NE(text.find(std::string("const BRIDGE_PROOF_LABEL = '") + kBridgeProofLabel + "'"), std::string::npos);
  EXPECT_NE(text.find(std::string("const EXTENSION_PROOF_LABEL = '") + kExtensionProofLabel + "'"), std::string::npos);
  EXPECT_NE(text.find("const PROOF_WAIT_MS = " + std::to_string(kProofWaitMs) + ";"), std::string::npos);
}
