#pragma once
// CMD5: the MD5 message digest (RFC 1321). Bytes may be added after a digest was taken: the
// next digest covers everything added so far.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class CMD5 {
 public:
  CMD5() { Reset(); }

  void Reset();
  void Update(const void* bytes, size_t length);
  void Update(const std::string& text) { Update(text.data(), text.size()); }
  // The 16 digest bytes of everything added since Reset.
  std::array<uint8_t, 16> Digest();
  // The digest as 32 lower-case hexadecimal characters.
  std::string HexDigest();

 private:
  void Transform(const uint8_t block[64]);

  uint32_t m_state[4];
  uint32_t m_count[2];  // bits added, low word first
  uint8_t m_buffer[64];
  std::array<uint8_t, 16> m_digest;
  bool m_finished;
};
