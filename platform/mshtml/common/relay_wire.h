#pragma once
// What a launcher `iexplore` and its clients share: the names of its files in the
// runtime folder and the framing of protocol messages on its relay socket (one JSON
// text ended by a NUL byte, as on Chromium's debugging pipe).
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace vl_mshtml {

constexpr const char* kDescriptorPrefix = "iexplore-";
constexpr const char* kDescriptorSuffix = ".json";
// A message larger than this ends the connection (screenshots stay well below).
constexpr size_t kMaxMessageBytes = 64u << 20;

inline std::string DescriptorPath(const std::string& runtimeDir, pid_t pid) {
  return runtimeDir + "/" + kDescriptorPrefix + std::to_string(pid) + kDescriptorSuffix;
}
inline std::string RelaySocketPath(const std::string& runtimeDir, pid_t pid) {
  return runtimeDir + "/" + kDescriptorPrefix + std::to_string(pid) + ".sock";
}

// Collects bytes from a stream and cuts them into NUL-ended messages.
class MessageBuffer {
 public:
  // Reads what `fd` has (blocking or not). false on end of stream or an error.
  bool ReadFrom(int fd);
  enum Next { kNone, kMessage, kTooLarge };
  Next Take(std::string* message);

 private:
  std::string data_;
  size_t start_ = 0;
};

// Writes the message and its NUL; false when the peer is gone.
bool SendMessageText(int fd, const std::string& text);

}  // namespace vl_mshtml
