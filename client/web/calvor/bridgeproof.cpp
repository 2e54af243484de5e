#include "client/web/calvor/bridgeproof.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <json/json.h>

#include "client/web/calvor/bridgesecret.h"
#include "client/web/webcommon/chrome/bridgeprotocol.h"
#include "client/web/webcommon/chrome/chromejson.h"

namespace {

constexpr size_t kNonceBytes = 32;
// A handshake message is a few hundred bytes: a longer one is not read.
constexpr size_t kMaxHandshakeBytes = 512;

std::string Hex(const unsigned char* bytes, size_t count) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 15];
  }
  return text;
}

int HexDigit(char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; }

bool IsHexOfLength(std::string_view text, size_t digits) {
  if (text.size() != digits) return false;
  for (char c : text)
    if (HexDigit(c) < 0) return false;
  return true;
}

}  // namespace

std::string NewBridgeNonce() {
  unsigned char bytes[kNonceBytes];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return std::string();
  return Hex(bytes, sizeof bytes);
}

bool IsWellFormedBridgeNonce(std::string_view text) { return IsHexOfLength(text, 2 * kNonceBytes); }

std::string BridgeProof(std::string_view secret, std::string_view label, std::string_view nonce) {
  if (!IsWellFormedBridgeSecret(secret)) return std::string();
  unsigned char key[32];
  for (size_t i = 0; i < sizeof key; ++i)
    key[i] = static_cast<unsigned char>(HexDigit(secret[2 * i]) << 4 | HexDigit(secret[2 * i + 1]));
  std::string message = std::string(label) + std::string(nonce);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  const bool made = HMAC(EVP_sha256(), key, sizeof key, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), mac, &size) != nullptr;
  OPENSSL_cleanse(key, sizeof key);
  return made ? Hex(mac, size) : std::string();
}

bool SameBridgeProof(std::string_view presented, std::string_view expected) {
  return !expected.empty() && presented.size() == expected.size() &&
         CRYPTO_memcmp(presented.data(), expected.data(), expected.size()) == 0;
}

BridgeHandshake::Step BridgeHandshake::Take(std::string_view text, std::string* answer) {
  Json::Value message;
  const bool readable =
      text.size() <= kMaxHandshakeBytes && ParseJsonObject(text, &message) && message[kHandshakeMember].isString();
  const std::string kind = readable ? message[kHandshakeMember].asString() : std::string();
  if (m_stage == Stage::kHello && kind == "hello" && message["nonce"].isString() &&
      IsWellFormedBridgeNonce(message["nonce"].asString())) {
    m_nonce = NewBridgeNonce();
    std::string proof = BridgeProof(m_secret, kBridgeProofLabel, message["nonce"].asString());
    if (!m_nonce.empty() && !proof.empty()) {
      Json::Value reply;
      reply[kHandshakeMember] = "proof";
      reply["nonce"] = m_nonce;
      reply["proof"] = proof;
      *answer = WriteJsonText(reply);
      m_stage = Stage::kProof;
      return Step::kAnswer;
    }
  } else if (m_stage == Stage::kProof && kind == "proof" && message["proof"].isString() &&
             SameBridgeProof(message["proof"].asString(), BridgeProof(m_secret, kExtensionProofLabel, m_nonce))) {
    m_stage = Stage::kProven;
    return Step::kProven;
  }
  m_stage = Stage::kRefused;
  return Step::kRefused;
}
