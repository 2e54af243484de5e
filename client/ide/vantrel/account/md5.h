#pragma once
// CMD5: the MD5 message digest (RFC 1321), computed by libcrypto as the service computes it.
// Bytes may be added after a digest was taken: the next digest covers everything added so far.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct evp_md_ctx_st;

class CMD5 {
 public:
  CMD5();
  ~CMD5();
  CMD5(const CMD5&) = delete;
  CMD5& operator=(const CMD5&) = delete;

  void Reset();
  void Update(const void* bytes, size_t length);
  void Update(const std::string& text) { Update(text.data(), text.size()); }
  // The 16 digest bytes of everything added since Reset (all zero if libcrypto failed).
  std::array<uint8_t, 16> Digest();
  // The digest as 32 lower-case hexadecimal characters; empty if libcrypto failed.
  std::string HexDigest();

 private:
  evp_md_ctx_st* m_context;
  bool m_failed = false;
};
