#pragma once
// The proof by which the bridge and the extension know each other without the secret
// ever travelling (the handshake of bridgeprotocol.h): each side sends a fresh nonce and
// answers the other's with an HMAC-SHA256 of it under the installation's secret, a
// different label for each direction, so that no answer can be turned back on its sender.
#include <string>
#include <string_view>

// 32 random bytes as 64 lowercase hexadecimal digits; empty when the system has none.
std::string NewBridgeNonce();
bool IsWellFormedBridgeNonce(std::string_view text);
// HMAC-SHA256 of `label` + `nonce` under the secret's 32 bytes (`secret` is its 64
// hexadecimal digits), as 64 hexadecimal digits; empty for a malformed secret.
std::string BridgeProof(std::string_view secret, std::string_view label, std::string_view nonce);
// Compares two proofs in a time that does not depend on where they differ.
bool SameBridgeProof(std::string_view presented, std::string_view expected);

// The bridge's side of the handshake on one connection. Not thread-safe: a connection's
// messages arrive one after the other on the server's thread.
class BridgeHandshake {
 public:
  enum class Step {
    kAnswer,   // send `answer` and wait for the next message
    kProven,   // the peer proved that it holds the secret
    kRefused,  // anything else: close the connection
  };

  explicit BridgeHandshake(std::string secret) : m_secret(std::move(secret)) {}
  // Takes the peer's next message; `answer` receives the text to send for kAnswer.
  Step Take(std::string_view text, std::string* answer);
  bool proven() const { return m_stage == Stage::kProven; }

 private:
  enum class Stage { kHello, kProof, kProven, kRefused };

  std::string m_secret;
  std::string m_nonce;  // ours, sent with our proof
  Stage m_stage = Stage::kHello;
};
