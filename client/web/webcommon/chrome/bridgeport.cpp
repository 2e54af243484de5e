#include "client/web/webcommon/chrome/bridgeport.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Rows of /proc/net/tcp{,6}: "sl local rem st ...", addresses as hex "ADDR:PORT".
bool TableHasEstablishedPort(const char* path, uint16_t port) {
  std::ifstream table(path);
  std::string line;
  std::getline(table, line);  // header
  while (std::getline(table, line)) {
    std::istringstream row(line);
    std::string slot, local, remote, state;
    if (!(row >> slot >> local >> remote >> state)) continue;
    if (state != "01") continue;  // ESTABLISHED
    size_t lcolon = local.rfind(':'), rcolon = remote.rfind(':');
    if (lcolon == std::string::npos || rcolon == std::string::npos) continue;
    std::string laddr = local.substr(0, lcolon), raddr = remote.substr(0, rcolon);
    if (laddr.find_first_not_of('0') == std::string::npos || raddr.find_first_not_of('0') == std::string::npos)
      continue;
    if (std::strtoul(local.c_str() + lcolon + 1, nullptr, 16) == port) return true;
  }
  return false;
}

}  // namespace

bool BridgePortConnected(uint16_t port) {
  return TableHasEstablishedPort("/proc/net/tcp", port) || TableHasEstablishedPort("/proc/net/tcp6", port);
}

bool BridgePortTaken(uint16_t port, std::string* why) {
  const std::string address = "127.0.0.1:" + std::to_string(port);
  if (BridgePortConnected(port)) {
    *why = address + " is held by a connection of another program";
    return true;
  }
  // Bound as the bridge binds it (the address reused), so that only a listener stands in the way.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  at.sin_port = htons(port);
  const bool taken = ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 && errno == EADDRINUSE;
  ::close(fd);
  if (taken) *why = address + " is in use by another program";
  return taken;
}
