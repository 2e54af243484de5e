#pragma once
// The tunnel client: an outside program beside the IDE ("<program folder>/tunnel_client"),
// started with the tunnel server's address and ended with the IDE. It is started only when
// Config.xml names a server (//root/TUNNEL, attribute server_addr).
#include <sys/types.h>

#include <string>

#include "platform/base/types.h"

class CTunnelClient {
 public:
  // The configured server address; empty when none is set.
  static std::wstring ConfiguredServer();
  // Starts "<folder>/tunnel_client -server_addr <server>" as an argument vector. FALSE (and
  // the reason logged) when it cannot be started.
  BOOL Start(const std::string& folder, const std::wstring& server);
  // Ends the process: SIGTERM, then SIGKILL when it has not ended after a short wait, and
  // reaps it. FALSE when none was started.
  BOOL Stop();
  bool IsStarted() const { return m_pid > 0; }

 private:
  pid_t m_pid = -1;
};
