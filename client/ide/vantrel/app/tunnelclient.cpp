#include "client/ide/vantrel/app/tunnelclient.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "client/common/config/config.h"
#include "client/common/cxml/xml.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"

extern char** environ;

namespace {

// Waits up to `ms` milliseconds for the child to end; true when it was reaped.
bool ReapWithin(pid_t pid, int ms) {
  for (int waited = 0;; waited += 20) {
    pid_t done = waitpid(pid, nullptr, WNOHANG);
    if (done == pid || (done < 0 && errno == ECHILD)) return true;
    if (waited >= ms) return false;
    usleep(20 * 1000);
  }
}

}  // namespace

std::wstring CTunnelClient::ConfiguredServer() {
  CXml xml;
  if (!xml.Open(CConfig::GetInstance()->GetConfigFile())) return std::wstring();
  CXmlNodePtr node = xml.SelectSingleNode(L"//root/TUNNEL");
  return node->IsNull() ? std::wstring() : node->GetAttribute(L"server_addr");
}

BOOL CTunnelClient::Start(const std::string& folder, const std::wstring& server) {
  const std::string program = folder + "/tunnel_client";
  const std::string address = WideToUtf8(server);
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("-server_addr"),
                             const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = -1;
  int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    VL_LOG_ERROR(program + ": " + std::strerror(error));
    return FALSE;
  }
  m_pid = pid;
  return TRUE;
}

BOOL CTunnelClient::Stop() {
  if (m_pid <= 0) return FALSE;
  kill(m_pid, SIGTERM);
  if (!ReapWithin(m_pid, 2000)) {
    kill(m_pid, SIGKILL);
    ReapWithin(m_pid, 2000);
  }
  m_pid = -1;
  return TRUE;
}
