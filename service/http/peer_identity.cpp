#include "service/http/peer_identity.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

bool IsLoopback(const sockaddr_storage& addr) {
  if (addr.ss_family == AF_INET)
    return (ntohl(reinterpret_cast<const sockaddr_in&>(addr).sin_addr.s_addr) >> 24) == 127;
  if (addr.ss_family == AF_INET6) {
    const in6_addr& a = reinterpret_cast<const sockaddr_in6&>(addr).sin6_addr;
    return IN6_IS_ADDR_LOOPBACK(&a) || (IN6_IS_ADDR_V4MAPPED(&a) && a.s6_addr[12] == 127);
  }
  return false;
}

std::string AddressText(const sockaddr_storage& addr) {
  char text[INET6_ADDRSTRLEN] = "?";
  if (addr.ss_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(addr).sin_addr, text, sizeof text);
  else if (addr.ss_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(addr).sin6_addr, text, sizeof text);
  return text;
}

// The address and port of a socket address, in the form the socket table keys on.
void FillEnd(const sockaddr_storage& addr, __be16* port, __be32* out) {
  if (addr.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(addr);
    *port = in.sin_port;
    std::memcpy(out, &in.sin_addr, sizeof in.sin_addr);
  } else {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(addr);
    *port = in6.sin6_port;
    std::memcpy(out, &in6.sin6_addr, sizeof in6.sin6_addr);
  }
}

}  // namespace

CPeerIdentity::CPeerIdentity() { diag_fd_ = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG); }

CPeerIdentity::~CPeerIdentity() {
  if (diag_fd_ >= 0) close(diag_fd_);
}

bool CPeerIdentity::LocalOwner(int fd, unsigned* uid) {
  sockaddr_storage peer{}, local{};
  socklen_t peer_len = sizeof peer, local_len = sizeof local;
  if (diag_fd_ < 0 || getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_len) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_len) != 0 || peer.ss_family != local.ss_family)
    return false;
  // The peer's socket runs from its address and port to ours.
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } query{};
  query.header.nlmsg_len = sizeof query;
  query.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  query.header.nlmsg_flags = NLM_F_REQUEST;
  query.header.nlmsg_seq = static_cast<__u32>(fd);
  query.request.sdiag_family = static_cast<__u8>(peer.ss_family);
  query.request.sdiag_protocol = IPPROTO_TCP;
  query.request.idiag_states = ~0u;
  query.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  query.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  FillEnd(peer, &query.request.id.idiag_sport, query.request.id.idiag_src);
  FillEnd(local, &query.request.id.idiag_dport, query.request.id.idiag_dst);
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (sendto(diag_fd_, &query, sizeof query, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0) return false;
  alignas(nlmsghdr) char reply[8192];
  for (;;) {
    pollfd p{diag_fd_, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) return false;
    ssize_t n = recv(diag_fd_, reply, sizeof reply, 0);
    if (n <= 0) return false;
    int left = static_cast<int>(n);
    for (auto* h = reinterpret_cast<nlmsghdr*>(reply); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
      // Replies to an earlier query that timed out are passed over.
      if (h->nlmsg_seq != query.header.nlmsg_seq) continue;
      if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY) return false;  // an error: no such socket
      const auto* msg = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
      *uid = msg->idiag_uid;
      return true;
    }
  }
}

std::string CPeerIdentity::Of(int fd) {
  sockaddr_storage peer{};
  socklen_t len = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) return "unknown";
  unsigned uid = 0;
  if (IsLoopback(peer) && LocalOwner(fd, &uid)) return "uid " + std::to_string(uid);
  return "address " + AddressText(peer);
}
