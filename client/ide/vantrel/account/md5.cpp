#include "client/ide/vantrel/account/md5.h"

#include <openssl/evp.h>

CMD5::CMD5() : m_context(EVP_MD_CTX_new()) { Reset(); }

CMD5::~CMD5() { EVP_MD_CTX_free(m_context); }

void CMD5::Reset() { m_failed = !m_context || EVP_DigestInit_ex(m_context, EVP_md5(), nullptr) != 1; }

void CMD5::Update(const void* bytes, size_t length) {
  if (!m_failed && length > 0) m_failed = EVP_DigestUpdate(m_context, bytes, length) != 1;
}

std::array<uint8_t, 16> CMD5::Digest() {
  // The digest is taken from a copy, so the running context can take more bytes.
  std::array<uint8_t, 16> digest{};
  EVP_MD_CTX* copy = m_failed ? nullptr : EVP_MD_CTX_new();
  unsigned int size = 0;
  if (!copy || EVP_MD_CTX_copy_ex(copy, m_context) != 1 || EVP_DigestFinal_ex(copy, digest.data(), &size) != 1 ||
      size != digest.size()) {
    m_failed = true;
    digest.fill(0);
  }
  EVP_MD_CTX_free(copy);
  return digest;
}

std::string CMD5::HexDigest() {
  static const char kHex[] = "0123456789abcdef";
  std::array<uint8_t, 16> digest = Digest();
  if (m_failed) return std::string();
  std::string out;
  for (uint8_t b : digest) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}
