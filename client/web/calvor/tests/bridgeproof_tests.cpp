#include <gtest/gtest.h>
#include <json/json.h>

#include <set>
#include <string>

#include "client/web/calvor/bridgeproof.h"
#include "client/web/webcommon/chrome/bridgeprotocol.h"
#include "client/web/webcommon/chrome/chromejson.h"

namespace {

const std::string kSecret = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
const std::string kOtherSecret(64, '7');

std::string Hello(const std::string& nonce) {
  Json::Value hello;
  hello[kHandshakeMember] = "hello";
  hello["nonce"] = nonce;
  return WriteJsonText(hello);
}

std::string ProofMessage(const std::string& proof) {
  Json::Value message;
  message[kHandshakeMember] = "proof";
  message["proof"] = proof;
  return WriteJsonText(message);
}

// The bridge's answer to a hello, parsed.
Json::Value Answer(BridgeHandshake& bridge, const std::string& nonce) {
  std::string text;
  EXPECT_EQ(bridge.Take(Hello(nonce), &text), BridgeHandshake::Step::kAnswer);
  Json::Value answer;
  EXPECT_TRUE(ParseJsonObject(text, &answer)) << text;
  return answer;
}

// HMAC-SHA256 as any other implementation computes it (the extension's WebCrypto among them).
TEST(BridgeProof, IsHmacSha256OfLabelAndNonce) {
  std::string ab;
  for (int i = 0; i < 32; ++i) ab += "ab";
  EXPECT_EQ(BridgeProof(kSecret, kBridgeProofLabel, ab),
            "f594a446ccd4b9d702f4f2f74bffceb11c90640487e1e7d2d6b84eed025b81be");
  EXPECT_EQ(BridgeProof(kSecret, kExtensionProofLabel, ab),
            "3caa10ecee7ce46ca3d779c5e290f56aa431d1d12cf00cb5839534143e696074");
  EXPECT_EQ(BridgeProof("not a secret", kBridgeProofLabel, ab), "");
}

TEST(BridgeProof, NoncesAreFreshAndWellFormed) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    std::string nonce = NewBridgeNonce();
    EXPECT_TRUE(IsWellFormedBridgeNonce(nonce)) << nonce;
    EXPECT_TRUE(seen.insert(nonce).second) << nonce;
  }
}

TEST(BridgeProof, OnlyTheWholeProofMatches) {
  const std::string proof(64, 'a');
  EXPECT_TRUE(SameBridgeProof(proof, proof));
  for (const std::string& presented : {std::string(), proof.substr(1), proof + "a", std::string(63, 'a') + "b"})
    EXPECT_FALSE(SameBridgeProof(presented, proof)) << presented;
  EXPECT_FALSE(SameBridgeProof("", ""));  // nothing to compare with: nothing matches
}

// The extension's side of a good handshake: the bridge's proof checks, and the bridge
// takes the extension's.
TEST(BridgeHandshake, ProvesBothWays) {
  BridgeHandshake bridge(kSecret);
  const std::string nonce = NewBridgeNonce();
  Json::Value answer = Answer(bridge, nonce);
  EXPECT_EQ(answer[kHandshakeMember].asString(), "proof");
  EXPECT_TRUE(SameBridgeProof(answer["proof"].asString(), BridgeProof(kSecret, kBridgeProofLabel, nonce)));
  EXPECT_TRUE(IsWellFormedBridgeNonce(answer["nonce"].asString()));
  EXPECT_FALSE(bridge.proven());
  std::string none;
  EXPECT_EQ(bridge.Take(ProofMessage(BridgeProof(kSecret, kExtensionProofLabel, answer["nonce"].asString())), &none),
            BridgeHandshake::Step::kProven);
  EXPECT_TRUE(bridge.proven());
  EXPECT_EQ(answer.toStyledString().find(kSecret), std::string::npos);
}

// Everything but the right message at the right time ends the handshake.
TEST(BridgeHandshake, RefusesAnythingElse) {
  const std::string nonce = NewBridgeNonce();
  struct Case {
    const char* name;
    bool after_hello;     // sent as the second message, after a good hello
    std::string message;  // for after_hello: "{proof}" stands for the right proof's place
  } cases[] = {
      {"a request instead of hello", false, R"({"tag":1,"code":0,"message":"","resp":{}})"},
      {"not JSON", false, "hello"},
      {"no nonce", false, R"({"handshake":"hello"})"},
      {"short nonce", false, Hello(nonce.substr(2))},
      {"upper-case nonce", false, Hello(std::string(64, 'A'))},
      {"a proof first", false, ProofMessage(std::string(64, '0'))},
      {"a long message", false, Hello(nonce).insert(1, std::string(600, ' '))},
      {"hello twice", true, Hello(nonce)},
      {"the proof under the other secret", true, "other"},
      {"the bridge's own label", true, "reflected"},
      {"no proof", true, R"({"handshake":"proof"})"},
  };
  for (const Case& c : cases) {
    BridgeHandshake bridge(kSecret);
    std::string message = c.message, text;
    if (c.after_hello) {
      const std::string bridge_nonce = Answer(bridge, nonce)["nonce"].asString();
      if (message == "other") message = ProofMessage(BridgeProof(kOtherSecret, kExtensionProofLabel, bridge_nonce));
      // What a second connection's hello with this nonce gets back from the bridge.
      if (message == "reflected") message = ProofMessage(BridgeProof(kSecret, kBridgeProofLabel, bridge_nonce));
    }
    EXPECT_EQ(bridge.Take(message, &text), BridgeHandshake::Step::kRefused) << c.name;
    EXPECT_FALSE(bridge.proven()) << c.name;
    // Refused once, refused for good.
    EXPECT_EQ(bridge.Take(Hello(nonce), &text), BridgeHandshake::Step::kRefused) << c.name;
  }
}

}  // namespace
