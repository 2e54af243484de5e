#include "platform/base/request_signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <chrono>

namespace {

std::string Hex(const unsigned char* bytes, size_t size) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
  return out;
}

}  // namespace

CSha256::CSha256() : context_(EVP_MD_CTX_new()) {
  failed_ = !context_ || EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) != 1;
}

CSha256::~CSha256() { EVP_MD_CTX_free(context_); }

void CSha256::Update(const void* bytes, size_t size) {
  if (!failed_ && size > 0) failed_ = EVP_DigestUpdate(context_, bytes, size) != 1;
}

std::string CSha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (failed_ || EVP_DigestFinal_ex(context_, digest, &size) != 1) {
    failed_ = true;
    return std::string();
  }
  failed_ = true;  // finished
  return Hex(digest, size);
}

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) return std::string();
  return Hex(digest, size);
}

std::string HmacSha256Hex(std::string_view key, std::string_view text) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
            text.size(), mac, &size))
    return std::string();
  return Hex(mac, size);
}

std::string RequestSignatureText(std::string_view method, std::string_view path, std::string_view request_id,
                                 std::string_view timestamp, std::string_view body_digest) {
  std::string text = "vl-request-1\n";
  for (std::string_view part : {method, path, request_id, timestamp, body_digest}) {
    text += part;
    text += '\n';
  }
  return text;
}

std::vector<std::pair<std::string, std::string>> SignRequest(const std::string& client_key, std::string_view method,
                                                             std::string_view path, std::string_view body_digest) {
  using namespace request_signature;
  unsigned char random[16] = {};
  RAND_bytes(random, sizeof random);  // on failure the id is refused as a repeat, never taken twice
  std::string id = Hex(random, sizeof random);
  std::string stamp = std::to_string(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
  std::string signature = HmacSha256Hex(client_key, RequestSignatureText(method, path, id, stamp, body_digest));
  return {{kRequestIdHeader, id},
          {kTimestampHeader, stamp},
          {kDigestHeader, std::string(body_digest)},
          {kSignatureHeader, signature}};
}

std::string UrlPath(std::string_view url) {
  size_t start = 0;
  size_t scheme = url.find("://");
  if (scheme != std::string_view::npos && url.find_first_of("/?#") > scheme) {
    start = url.find('/', scheme + 3);
    if (start == std::string_view::npos) return "/";
  }
  std::string_view path = url.substr(start);
  path = path.substr(0, path.find_first_of("?#"));
  return path.empty() ? std::string("/") : std::string(path);
}

bool SameSecret(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
