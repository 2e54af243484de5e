#pragma once
// This process's connection to the broker: started on first need, restarted (with
// this process's windows registered again) when the broker went away.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vl_user {

class CBrokerLink {
 public:
  static CBrokerLink& Get();

  // The checked runtime folder ("" when unusable; the reason is logged once).
  const std::string& Dir();
  // Sends a request and waits for its answer of type `expect`. false (and the
  // thread's last error set) when the broker cannot be reached or refused.
  bool Request(const std::string& frame, uint16_t expect, std::string* reply);
  // A one-way update; a broker that is down gets the state on reconnection.
  void Notify(const std::string& frame);
  // Waits until the broker has taken in every update sent so far (when there is
  // one). Called before anything leaves the process, so that whoever hears from
  // us finds the table as we left it.
  void Flush();
  // A fresh window handle (handed out in blocks).
  uint32_t AllocHandle();
  // Connects when not connected (so that the broker knows this process).
  bool Ensure();
  uint32_t BrokerPid();

 private:
  CBrokerLink();
  bool ConnectLocked();
  void CloseLocked();
  bool SpawnBroker();
  void Watch();
  void OnFork();

  std::mutex mu_;
  int fd_ = -1;
  uint32_t brokerPid_ = 0;
  std::atomic<uint64_t> notified_{0};  // updates sent
  std::atomic<uint64_t> synced_{0};    // of them, known to be taken in by the broker
  std::string dir_;
  bool dirChecked_ = false;
  bool watcherStarted_ = false;
  std::mutex handlesMu_;
  uint32_t nextHandle_ = 0;
  uint32_t handlesLeft_ = 0;
};

// Every PUT of this process's windows, parents before children (a new broker
// is told them again).
std::vector<std::string> SnapshotWindowFrames();
bool HasLocalWindows();

}  // namespace vl_user
