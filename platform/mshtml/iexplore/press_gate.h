#pragma once
// The press gate: a capture "pointerdown" listener in a world of the launcher's own in
// every tab stops the page in the debugger, before any of the page's handlers, while a
// client keeps the gate armed (the debugger is enabled only then). The other proxies keep
// answering while the page is held. A hold ends when the client releases it, after 2 s,
// or when the last arming client goes; any other pause is resumed at once.
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

class CRelay;

class CPressGate {
 public:
  explicit CPressGate(CRelay* relay) : relay_(relay) {}

  // A tab the launcher attached: the listener is installed, the debugger enabled when armed.
  void OnTabAttached(const std::string& sessionId);
  // Events of the launcher's own sessions and browser-wide ones.
  void OnEvent(const Json::Value& event);
  // One of the Launcher.* commands of a relay client.
  void OnCommand(int client, const Json::Value& id, const std::string& method, const Json::Value& params);
  void OnClientGone(int client);
  // Milliseconds until the next hold or wait ends (-1: none), and ending those due.
  int TimeoutMs() const;
  void OnTimer();

 private:
  using Clock = std::chrono::steady_clock;
  struct Waiter {
    int client;
    Json::Value id;
    Clock::time_point until;
  };
  void InstallInFrames(const std::string& sessionId, const Json::Value& tree);
  void SetArmed(bool armed, std::function<void()> done);
  struct HeldPress {
    Clock::time_point until;  // when the hold ends by itself
    bool placed = false;      // the press's place in the viewport is known
    double x = 0, y = 0;
  };
  void Hold(const std::string& sessionId, const Json::Value& callFrameId);
  void Resume(const std::string& sessionId, const HeldPress& press);
  void ReleaseAll();
  void AnswerWaiters(bool held, bool dueOnly);

  CRelay* relay_;
  std::set<int> armedBy_;
  std::set<std::string> sessions_;
  std::map<std::string, HeldPress> holds_;  // by session
  std::vector<Waiter> waiters_;
  std::map<std::string, std::set<std::string>> gateScripts_;  // session -> the gate's script ids
  // session -> the last held press, by its time stamp
  std::map<std::string, std::pair<double, HeldPress>> lastPress_;
};
