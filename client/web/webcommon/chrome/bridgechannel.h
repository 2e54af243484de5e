#pragma once
// The road of a request text to the browser extension and of its reply back: the
// bridge's WebSocket manager inside the bridge, the bridge's loader outside it.
#include <string>

class IBridgeChannel {
 public:
  // The reply text of one request; false, having logged why, when none came.
  virtual bool Exchange(const std::string& request, std::string* reply) = 0;

 protected:
  ~IBridgeChannel() = default;
};
