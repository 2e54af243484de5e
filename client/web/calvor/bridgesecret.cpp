#include "client/web/calvor/bridgesecret.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "client/common/log/log.h"
#include "client/web/webcommon/chrome/bridgeprotocol.h"
#include "platform/base/module.h"

namespace {

constexpr size_t kSecretBytes = 32;

std::string NewSecret() {
  unsigned char bytes[kSecretBytes];
  size_t filled = 0;
  while (filled < sizeof bytes) {
    ssize_t n = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::string();
    filled += static_cast<size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bytes) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

bool ReadSecret(const std::string& path, std::string* secret) {
  std::ifstream file(path);
  std::string text;
  if (!std::getline(file, text) || !IsWellFormedBridgeSecret(text)) return false;
  *secret = text;
  return true;
}

// Writes a fresh secret to a file of its own beside `path` (mode 0600 from the start)
// and puts it in place: linked when `path` is missing, so that of two processes making it
// at once only one succeeds; renamed over a malformed one.
int PlaceNewSecret(const std::string& path, std::string* secret) {
  std::string fresh = NewSecret();
  if (fresh.empty()) return errno != 0 ? errno : EIO;
  std::string temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return errno;
  std::string line = fresh + "\n";
  bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  int error = EIO;
  if (written) {
    bool missing = ::access(path.c_str(), F_OK) != 0;
    error = (missing ? ::link(temp.c_str(), path.c_str()) : ::rename(temp.c_str(), path.c_str())) == 0 ? 0 : errno;
  }
  ::unlink(temp.c_str());
  if (error == 0) *secret = fresh;
  return error;
}

}  // namespace

std::string BridgeSecretFile() { return ThisModuleFolder() + "/vl_chrome_extention/" + kBridgeSecretFileName; }

bool IsWellFormedBridgeSecret(std::string_view text) {
  if (text.size() != 2 * kSecretBytes) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool LoadOrCreateBridgeSecret(const std::string& path, std::string* secret) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (ReadSecret(path, secret)) return true;
    int error = PlaceNewSecret(path, secret);
    if (error == 0) {
      VL_LOG_INFO("made the bridge secret " + path);
      return true;
    }
    if (error != EEXIST) {
      VL_LOG_ERROR("cannot make the bridge secret " + path + ": " + std::strerror(error));
      return false;
    }
    // Another process made it a moment ago: read that one.
  }
  VL_LOG_ERROR("cannot read the bridge secret " + path);
  return false;
}
