#include "client/ide/vantrel/automation/vantrelappclient.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <json/value.h>
#include <json/writer.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "client/ide/vantrel/automation/vantrelappserver.h"
#include "platform/base/json_text.h"
#include "platform/user/common/wire.h"

CVantrelAppClient::~CVantrelAppClient() { Close(); }

BOOL CVantrelAppClient::Connect(const std::string& socketPath, std::string* reason) {
  Close();
  const std::string path = socketPath.empty() ? VantrelAppSocketPath(reason) : socketPath;
  sockaddr_un addr{};
  if (path.empty() || !vl_wire::MakeAddress(path, &addr)) {
    if (reason && reason->empty()) *reason = "no socket path";
    return FALSE;
  }
  m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0 || connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (reason) *reason = "cannot reach " + path + ": " + std::strerror(errno);
    Close();
    return FALSE;
  }
  return TRUE;
}

HRESULT CVantrelAppClient::Call(const std::string& method, const Json::Value& args, Json::Value* out) {
  if (m_fd < 0) return E_FAIL;
  Json::Value request(Json::objectValue);
  request["method"] = method;
  request["args"] = args;
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  if (!vl_wire::SendAll(m_fd, Json::writeString(writer, request) + "\n")) return E_FAIL;
  size_t end;
  while ((end = m_pending.find('\n')) == std::string::npos) {
    char buffer[4096];
    const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
    if (n <= 0) return E_FAIL;
    m_pending.append(buffer, static_cast<size_t>(n));
  }
  const std::string line = m_pending.substr(0, end);
  m_pending.erase(0, end + 1);
  Json::Value reply;
  if (!ParseJsonObject(line, &reply) || !reply["hr"].isInt()) return E_FAIL;
  if (out) *out = reply["out"];
  return static_cast<HRESULT>(reply["hr"].asInt());
}

void CVantrelAppClient::Close() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  m_pending.clear();
}
