#pragma once
// Who is at the other end of an accepted connection, as the connection limits count
// peers. On loopback every local program shares one address, so a local peer is the
// user that owns the connecting socket; any other peer is its address.
#include <string>

class CPeerIdentity {
 public:
  CPeerIdentity();
  ~CPeerIdentity();
  CPeerIdentity(const CPeerIdentity&) = delete;
  CPeerIdentity& operator=(const CPeerIdentity&) = delete;

  // "uid 1000" for a local peer whose socket the kernel still knows, else
  // "address 192.0.2.7".
  std::string Of(int fd);

 private:
  // The user owning the socket at the other end of a loopback connection.
  bool LocalOwner(int fd, unsigned* uid);

  int diag_fd_ = -1;
};
