#include "service/http/guarded_server.h"

namespace {

thread_local CConnectionStream* current_connection = nullptr;

}  // namespace

CConnectionStream* CurrentConnection() { return current_connection; }

CGuardedServer::CGuardedServer(const SConnectionLimits& limits, const SConnectionCaps& caps)
    : limits_(limits), caps_(caps) {
  new_task_queue = [this] {
    SConnectionCaps caps = caps_;
    caps.idle_time = std::chrono::seconds(keep_alive_timeout_sec_);
    caps.requests_per_connection = keep_alive_max_count_;
    auto* hub = new CConnectionHub(caps, limits_, [this](int fd, std::string arrived, bool last) {
      return ServeArrived(fd, std::move(arrived), last);
    });
    hub_ = hub;
    return hub;
  };
}

void CGuardedServer::Stop() {
  stopping_ = true;
  stop();
}

bool CGuardedServer::process_and_close_socket(socket_t sock) {
  hub_.load()->Admit(sock);
  return true;
}

CConnectionHub::SServed CGuardedServer::ServeArrived(int fd, std::string arrived, bool last) {
  CConnectionStream stream(fd, limits_, stopping_, std::move(arrived));
  current_connection = &stream;
  stream.BeginRequest();
  bool closed = false;
  bool served = process_request(stream, last, closed, nullptr);
  current_connection = nullptr;
  CConnectionHub::SServed result;
  if (stream.Broken()) {
    result.after = CConnectionHub::EAfter::Drain;
  } else if (served && !closed && !last) {
    result.after = CConnectionHub::EAfter::Keep;
    result.unread = stream.TakeUnread();
  }
  return result;
}
