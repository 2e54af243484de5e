#include "service/accounts/client_key.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "service/protocol/service_error.h"

namespace {

// Characters drawn without bias from an alphabet with the system's random source.
std::string RandomText(const std::string& alphabet, size_t count) {
  std::string out;
  const unsigned limit = 256 - 256 % alphabet.size();
  while (out.size() < count) {
    unsigned char bytes[64];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw CServiceError(SC_INTERNAL, "no random bytes for a key");
    for (unsigned char b : bytes) {
      if (b < limit && out.size() < count) out += alphabet[b % alphabet.size()];
    }
  }
  return out;
}

const char kUpper[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char kAlnum[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return std::string();
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

std::string ValueText(const Json::Value& value) {
  if (value.isString()) return value.asString();
  if (value.isInt64()) return std::to_string(value.asInt64());
  if (value.isUInt64()) return std::to_string(value.asUInt64());
  if (value.isBool()) return value.asBool() ? "true" : "false";
  if (value.isNull()) return std::string();
  throw CServiceError(SC_BAD_REQUEST, "a signed member is neither a text nor a whole number");
}

}  // namespace

std::string GenerateClientKey() { return RandomText(kUpper, 7) + "-" + RandomText(kAlnum, 32); }

std::string LoadOrCreateClientKey(const std::string& path, bool* created) {
  if (created) *created = false;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd >= 0) {
    std::string key = GenerateClientKey();
    std::string line = key + "\n";
    bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ok = close(fd) == 0 && ok;
    if (!ok) {
      unlink(path.c_str());
      throw CServiceError(SC_INTERNAL, "cannot write the client key file " + path);
    }
    if (created) *created = true;
    return key;
  }
  if (errno != EEXIST)
    throw CServiceError(SC_INTERNAL, "cannot create the client key file " + path + ": " + std::strerror(errno));
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  if (!in) throw CServiceError(SC_INTERNAL, "cannot read the client key file " + path);
  std::string key = Trim(content.str());
  if (!IsWellFormedClientKey(key))
    throw CServiceError(SC_INTERNAL, "the client key file " + path + " holds no well-formed key");
  return key;
}

std::string Md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1)
    throw CServiceError(SC_INTERNAL, "MD5 is not available");
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

std::string SignatureText(const Json::Value& request, const std::string& client_key) {
  std::vector<std::string> names = request.getMemberNames();
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) {
    if (name == "sign") continue;
    text += name + "=" + ValueText(request[name]) + "&";
  }
  return text + client_key;
}

std::string Sign(const Json::Value& request, const std::string& client_key) {
  return Md5Hex(SignatureText(request, client_key));
}
