#pragma once
// CVantrelAppClient: calls the running IDE's automation object over its socket.
#include <json/value.h>

#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CVantrelAppClient {
 public:
  CVantrelAppClient() = default;
  ~CVantrelAppClient();
  CVantrelAppClient(const CVantrelAppClient&) = delete;
  CVantrelAppClient& operator=(const CVantrelAppClient&) = delete;

  // Connects to `socketPath` (empty: the IDE's socket in the runtime folder).
  BOOL Connect(const std::string& socketPath, std::string* reason);
  // Calls `method`; the out values in *out. E_FAIL when the IDE does not answer.
  HRESULT Call(const std::string& method, const Json::Value& args, Json::Value* out);
  void Close();

 private:
  int m_fd = -1;
  std::string m_pending;
};
