#pragma once
// One connection of this process to a launcher's relay socket: commands go out as
// jsoncpp texts and their answers are waited for with a bound; events reach the
// handlers of their session. A gone launcher answers every call, pending or new, with
// RPC_S_SERVER_UNAVAILABLE as HRESULT (0x800706BA).
#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <json/value.h>

#include "platform/mshtml/mshtml_errors.h"

namespace vl_mshtml {

constexpr HRESULT kServerUnavailable = RPC_E_SERVER_UNAVAILABLE;
constexpr DWORD kCallBoundMs = 30000;

class CDevToolsConnection {
 public:
  using EventHandler = std::function<void(const std::string& method, const Json::Value& params)>;

  // The process's connection to the launcher `pid` (made on first use); null when its
  // socket cannot be reached or belongs to another user.
  static std::shared_ptr<CDevToolsConnection> ForLauncher(pid_t pid, const std::string& socketPath);

  ~CDevToolsConnection();
  CDevToolsConnection(const CDevToolsConnection&) = delete;
  CDevToolsConnection& operator=(const CDevToolsConnection&) = delete;

  // Sends a command and waits for its answer: S_OK with `result` set, E_FAIL for a
  // protocol error (its text in `error` when asked), RPC_E_TIMEOUT after the bound,
  // kServerUnavailable once the launcher is gone.
  HRESULT Call(const std::string& method, const Json::Value& params, const std::string& sessionId, Json::Value* result,
               std::string* error = nullptr, DWORD timeoutMs = kCallBoundMs);
  // Sends a text made elsewhere (with its own id) and waits for the answer to that id:
  // what the benchmark compares the proxies with.
  HRESULT CallRaw(long id, const std::string& text, Json::Value* answer, DWORD timeoutMs = kCallBoundMs);
  long NextId();

  // Events of one session (empty: browser-wide); the handler runs on the reader thread.
  int AddEventHandler(const std::string& sessionId, EventHandler handler);
  void RemoveEventHandler(int cookie);

  bool Alive() const;
  pid_t LauncherPid() const { return pid_; }

 private:
  CDevToolsConnection(pid_t pid, int fd);
  void ReadLoop();
  HRESULT Wait(long id, Json::Value* answer, DWORD timeoutMs);

  pid_t pid_;
  int fd_;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable answered_;
  std::mutex sendMutex_;
  bool alive_ = true;
  long nextId_ = 1;
  std::map<long, Json::Value> answers_;
  std::map<long, bool> waiting_;
  struct Handler {
    std::string sessionId;
    EventHandler handler;
  };
  std::map<int, Handler> handlers_;
  int nextCookie_ = 1;
};

}  // namespace vl_mshtml
