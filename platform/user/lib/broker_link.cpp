#include "platform/user/lib/broker_link.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/base/hresult.h"
#include "platform/base/module.h"
#include "platform/base/systime.h"
#include "platform/user/common/protocol.h"
#include "platform/user/common/runtime_dir.h"
#include "platform/user/winuser.h"

using namespace vl_wire;

namespace vl_user {

namespace {
constexpr uint32_t kHandleBlock = 64;
constexpr ULONGLONG kConnectMs = 5000;
}  // namespace

CBrokerLink& CBrokerLink::Get() {
  static CBrokerLink* link = new CBrokerLink();  // lives as long as the process
  return *link;
}

CBrokerLink::CBrokerLink() {
  pthread_atfork(nullptr, nullptr, [] { Get().OnFork(); });
}

void CBrokerLink::OnFork() {
  // The child must not speak on its parent's connection.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  watcherStarted_ = false;
  handlesLeft_ = 0;
  new (&mu_) std::mutex();
  new (&handlesMu_) std::mutex();
}

const std::string& CBrokerLink::Dir() {
  std::lock_guard<std::mutex> lock(mu_);
  if (!dirChecked_) {
    std::string reason;
    if (!ResolveRuntimeDir(&dir_, &reason)) {
      dir_.clear();
      fprintf(stderr, "vl_user: %s\n", reason.c_str());
    }
    dirChecked_ = true;
  }
  return dir_;
}

uint32_t CBrokerLink::BrokerPid() {
  std::lock_guard<std::mutex> lock(mu_);
  return ConnectLocked() ? brokerPid_ : 0;
}

bool CBrokerLink::Ensure() {
  std::lock_guard<std::mutex> lock(mu_);
  return ConnectLocked();
}

bool CBrokerLink::SpawnBroker() {
  std::string program = ModuleFolderOf(reinterpret_cast<const void*>(&CBrokerLink::Get)) + "/winsysd";
  if (access(program.c_str(), X_OK) != 0) {
    fprintf(stderr, "vl_user: the window broker %s is missing\n", program.c_str());
    return false;
  }
  // Detached: a grandchild in a session of its own, so that it outlives us and
  // never becomes our zombie.
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    setsid();
    if (fork() != 0) _exit(0);
    // The starter's output may be a pipe its caller reads to the end: the broker, which
    // outlives the starter, keeps none of it.
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    int log = open(BrokerLogPath(dir_).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log >= 0) dup2(log, 2);
    closefrom(3);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execv(program.c_str(), argv);
    _exit(127);
  }
  int status;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

void CBrokerLink::CloseLocked() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool CBrokerLink::ConnectLocked() {
  if (fd_ >= 0) return true;
  if (!dirChecked_) {
    mu_.unlock();
    Dir();
    mu_.lock();
  }
  if (dir_.empty()) {
    SetLastError(ERROR_SERVICE_NOT_ACTIVE);
    return false;
  }
  sockaddr_un addr;
  if (!MakeAddress(BrokerSocketPath(dir_), &addr)) {
    SetLastError(ERROR_SERVICE_NOT_ACTIVE);
    return false;
  }
  ULONGLONG start = GetTickCount64(), lastSpawn = 0;
  bool spawned = false;
  while (GetTickCount64() - start < kConnectMs) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      Writer hello(kHello);
      hello.U32(static_cast<uint32_t>(getpid())).U32(kProtocolVersion);
      std::string body;
      if (SendAll(fd, hello.Finish()) && RecvFrame(fd, &body, kMaxBrokerFrame)) {
        Reader r(body);
        uint16_t type = r.U16();
        if (type == kOk) {
          brokerPid_ = r.U32();
          fd_ = fd;
          // A new broker learns this process's windows again.
          for (const std::string& frame : SnapshotWindowFrames()) SendAll(fd_, frame);
          if (!watcherStarted_) {
            watcherStarted_ = true;
            std::thread([this] { Watch(); }).detach();
          }
          return true;
        }
        if (type == kError) {
          uint32_t code = r.U32();
          std::string text(r.Str());
          fprintf(stderr, "vl_user: the window broker refused us: %s\n", text.c_str());
          close(fd);
          SetLastError(code);
          return false;
        }
      }
    }
    close(fd);
    ULONGLONG now = GetTickCount64();
    if (!spawned || now - lastSpawn > 1000) {
      if (!SpawnBroker() && !spawned) break;
      spawned = true;
      lastSpawn = now;
    }
    Sleep(spawned ? 5 : 0);
  }
  SetLastError(ERROR_SERVICE_NOT_ACTIVE);
  return false;
}

bool CBrokerLink::Request(const std::string& frame, uint16_t expect, std::string* reply) {
  std::lock_guard<std::mutex> lock(mu_);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!ConnectLocked()) return false;
    if (SendAll(fd_, frame) && RecvFrame(fd_, reply, kMaxBrokerFrame)) {
      Reader r(*reply);
      uint16_t type = r.U16();
      if (type == expect) return true;
      if (type == kError) {
        SetLastError(r.U32());
        CloseLocked();  // the broker drops a connection it refuses
        return false;
      }
    }
    CloseLocked();  // broken: try once more with a (new) broker
  }
  SetLastError(ERROR_SERVICE_NOT_ACTIVE);
  return false;
}

void CBrokerLink::Notify(const std::string& frame) {
  std::lock_guard<std::mutex> lock(mu_);
  ++notified_;
  if (fd_ >= 0 && SendAll(fd_, frame)) return;
  CloseLocked();
  // A new broker gets the whole state on connection, this change included; with
  // no windows left there is nothing to tell.
  if (HasLocalWindows()) ConnectLocked();
}

void CBrokerLink::Flush() {
  // Each caller waits for its own updates: another thread's sync in flight may have been sent
  // before them. The broker answers a sync after everything sent before it on the connection.
  uint64_t target = notified_.load();
  if (synced_.load() >= target) return;
  Writer w(kSync);
  std::string reply;
  if (!Request(w.Finish(), kOk, &reply)) return;
  uint64_t known = synced_.load();
  while (known < target && !synced_.compare_exchange_weak(known, target)) {
  }
}

uint32_t CBrokerLink::AllocHandle() {
  std::lock_guard<std::mutex> lock(handlesMu_);
  if (handlesLeft_ == 0) {
    Writer w(kAllocHandles);
    w.U32(kHandleBlock);
    std::string reply;
    if (!Request(w.Finish(), kHandles, &reply)) return 0;
    Reader r(reply);
    r.U16();
    nextHandle_ = r.U32();
    handlesLeft_ = r.U32();
    if (!r.Ok()) return 0;
    if (handlesLeft_ == 0) {  // none now: the first field says why
      SetLastError(nextHandle_ ? nextHandle_ : ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
  }
  uint32_t h = nextHandle_;
  nextHandle_ += 2;
  --handlesLeft_;
  return h;
}

void CBrokerLink::Watch() {
  // A broker that died is replaced at once while this process has windows, so
  // that others keep finding them.
  for (;;) {
    int fd;
    {
      std::lock_guard<std::mutex> lock(mu_);
      fd = fd_;
    }
    if (fd < 0) {
      Sleep(200);
      if (HasLocalWindows()) Ensure();
      continue;
    }
    pollfd p{fd, POLLRDHUP, 0};
    int n = poll(&p, 1, 1000);
    if (n == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))) {
      std::lock_guard<std::mutex> lock(mu_);
      if (fd_ == fd) {
        CloseLocked();
        if (HasLocalWindows()) ConnectLocked();
      }
    }
  }
}

}  // namespace vl_user
