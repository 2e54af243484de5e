#pragma once
// The per-user runtime folder and the names of what lives in it.
#include <cstdint>
#include <string>

namespace vl_wire {

// $VL_RUNTIME_DIR, else $XDG_RUNTIME_DIR/vantrel, else /tmp/vantrel-<uid>; created
// with mode 0700 when missing. false (with a reason) when the folder is not a real
// folder owned by this user and closed to everyone else.
bool ResolveRuntimeDir(std::string* dir, std::string* reason);

inline std::string BrokerSocketPath(const std::string& dir) { return dir + "/winsysd.sock"; }
inline std::string BrokerLockPath(const std::string& dir) { return dir + "/winsysd.lock"; }
inline std::string BrokerStatePath(const std::string& dir) { return dir + "/winsysd.state"; }
// What the broker has to say goes here, never to its starter's output, which it would hold open.
inline std::string BrokerLogPath(const std::string& dir) { return dir + "/winsysd.log"; }
// A thread's message endpoint, and a process's thread status page.
std::string EndpointPath(const std::string& dir, uint32_t pid, uint32_t tid);
std::string StatusPath(const std::string& dir, uint32_t pid);
// Files named after a process: "t<pid>." and "s<pid>" (removed when it is gone).
bool IsFileOfProcess(const std::string& name, uint32_t pid);

}  // namespace vl_wire
