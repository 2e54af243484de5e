#pragma once
// The signature every request to the local service carries (the account requests sign their
// own members instead). The client proves that it holds the installation's client key by an
// HMAC-SHA256 under that key over the request's method, path, a new request id, the time it
// was made and the SHA-256 of its body; the service takes each request id once and only
// within a short time of its stamp. The four parts travel as the headers below.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace request_signature {
constexpr const char* kRequestIdHeader = "X-VL-Request-Id";
constexpr const char* kTimestampHeader = "X-VL-Timestamp";  // milliseconds since 1970
constexpr const char* kDigestHeader = "X-VL-Body-Digest";   // SHA-256 of the body, lower-case hex
constexpr const char* kSignatureHeader = "X-VL-Signature";  // HMAC-SHA256, lower-case hex
}  // namespace request_signature

struct evp_md_ctx_st;

// SHA-256 of bytes that arrive in pieces (an uploaded file).
class CSha256 {
 public:
  CSha256();
  ~CSha256();
  CSha256(const CSha256&) = delete;
  CSha256& operator=(const CSha256&) = delete;
  void Update(const void* bytes, size_t size);
  // Lower-case hexadecimal of everything added; empty if libcrypto failed. Ends the digest.
  std::string HexDigest();

 private:
  evp_md_ctx_st* context_;
  bool failed_;
};

// SHA-256 of the bytes and HMAC-SHA256 of a text under a key, as lower-case hexadecimal;
// empty if libcrypto failed.
std::string Sha256Hex(std::string_view bytes);
std::string HmacSha256Hex(std::string_view key, std::string_view text);
// The text that is signed: one line each for the method, the path (without query), the
// request id, the stamp and the body's digest, after a line naming the scheme.
std::string RequestSignatureText(std::string_view method, std::string_view path, std::string_view request_id,
                                 std::string_view timestamp, std::string_view body_digest);
// The four headers (name, value) of a new request: a fresh random request id, the current
// time, and the signature under `client_key`. `body_digest` is Sha256Hex of what is signed
// as the body.
std::vector<std::pair<std::string, std::string>> SignRequest(const std::string& client_key, std::string_view method,
                                                             std::string_view path, std::string_view body_digest);
// The path of an address ("http://host:port/a/b?q" gives "/a/b"; "/" when it has none).
std::string UrlPath(std::string_view url);
// Equal texts, compared in a time that does not depend on where they differ.
bool SameSecret(std::string_view a, std::string_view b);
