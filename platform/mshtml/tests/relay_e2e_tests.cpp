// The launcher's relay with several clients of its own: one that stops reading holds
// nobody else up, and is dropped.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/mshtml/common/relay_wire.h"
#include "platform/mshtml/tests/mshtml_fixture.h"
#include "platform/user/common/wire.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

int ConnectRelay(const std::string& path) {
  sockaddr_un address;
  if (!vl_wire::MakeAddress(path, &address)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    fd = -1;
  }
  return fd;
}

std::string Command(int id, const std::string& method) {
  return "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\"}";
}

// Reads until a message carrying `"id":<id>` arrives; false when none came by `deadline`.
bool AnswerArrives(int fd, int id, steady_clock::time_point deadline) {
  vl_mshtml::MessageBuffer buffer;
  const std::string wanted = "\"id\":" + std::to_string(id) + ",";
  const std::string last = "\"id\":" + std::to_string(id) + "}";
  for (;;) {
    std::string text;
    while (buffer.Take(&text) == vl_mshtml::MessageBuffer::kMessage)
      if (text.find(wanted) != std::string::npos || text.find(last) != std::string::npos) return true;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    pollfd in{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&in, 1, int(left)) <= 0 || !buffer.ReadFrom(fd)) return false;
  }
}

// True when the launcher has closed the connection: everything it left is read, then the end.
bool ClosedByTheLauncher(int fd, steady_clock::time_point deadline) {
  char chunk[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    pollfd in{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&in, 1, int(left)) <= 0) return false;
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) return true;
    if (n < 0) return errno == ECONNRESET;
  }
}

}  // namespace

using RelayClients = MshtmlFixture;

TEST_F(RelayClients, OneThatStopsReadingHoldsNoOtherAndIsDropped) {
  const std::string path = vl_mshtml::RelaySocketPath(runtime_->path(), launcher_->Pid());
  int stuck = ConnectRelay(path), other = ConnectRelay(path);
  ASSERT_GE(stuck, 0);
  ASSERT_GE(other, 0);
  // Far more answers than a socket holds, none of them read.
  std::string flood;
  for (int id = 1; id <= 4000; ++id) flood += Command(id, id % 2 ? "Browser.getVersion" : "Target.getTargets") + '\0';
  size_t sent = 0;
  for (auto end = steady_clock::now() + milliseconds(3000); sent < flood.size() && steady_clock::now() < end;) {
    ssize_t n = ::send(stuck, flood.data() + sent, flood.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0)
      sent += size_t(n);
    else
      ::usleep(10 * 1000);  // a launcher that stopped reading stops us here too
  }
  ASSERT_GT(sent, flood.size() / 4);
  ::usleep(500 * 1000);  // the launcher is writing to the stuck client by now

  for (int id = 1; id <= 3; ++id) {
    const std::string ask = Command(id, "Browser.getVersion") + '\0';
    ASSERT_EQ(::send(other, ask.data(), ask.size(), MSG_NOSIGNAL), ssize_t(ask.size()));
    EXPECT_TRUE(AnswerArrives(other, id, steady_clock::now() + milliseconds(2000))) << "answer " << id;
  }
  // Still reading nothing a few seconds on, it has been dropped: what is left is its last.
  ::sleep(7);
  EXPECT_TRUE(ClosedByTheLauncher(stuck, steady_clock::now() + milliseconds(5000)));
  // The other one is still served.
  const std::string ask = Command(9, "Browser.getVersion") + '\0';
  ASSERT_EQ(::send(other, ask.data(), ask.size(), MSG_NOSIGNAL), ssize_t(ask.size()));
  EXPECT_TRUE(AnswerArrives(other, 9, steady_clock::now() + milliseconds(2000)));
  ::close(stuck);
  ::close(other);
}
