#pragma once
// One tab as this process sees it: a session of its own on the launcher's connection,
// the main-world script context of each of the tab's frames, and whether the tab is gone
// or held by a JavaScript dialog. One per tab and process, shared by the tab's proxies.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <json/value.h>

#include "platform/mshtml/lib/devtools_connection.h"
#include "platform/mshtml/lib/launcher_directory.h"

namespace vl_mshtml {

class CPageSession : public std::enable_shared_from_this<CPageSession> {
 public:
  // The tab's session (made on first use): S_OK, or RPC_E_SERVER_UNAVAILABLE when its
  // launcher or the tab is gone.
  static HRESULT Open(const LauncherTab& tab, std::shared_ptr<CPageSession>* out);
  ~CPageSession();
  CPageSession(const CPageSession&) = delete;
  CPageSession& operator=(const CPageSession&) = delete;

  const LauncherTab& Tab() const { return tab_; }
  const std::shared_ptr<CDevToolsConnection>& Connection() const { return connection_; }
  const std::string& SessionId() const { return sessionId_; }

  // A command on the tab's session. A gone tab answers RPC_E_SERVER_UNAVAILABLE; a tab
  // held by a JavaScript dialog RPC_E_CALL_REJECTED, without waiting.
  HRESULT Call(const std::string& method, const Json::Value& params, Json::Value* result, std::string* error = nullptr);

  // The main world of a frame ("" for the tab's top frame): its context and origin.
  // E_FAIL when the frame has no document yet.
  HRESULT FrameWorld(const std::string& frameId, int* contextId, std::string* origin);
  // True while a context (of any world) exists (a replaced document's context does not).
  bool ContextAlive(int contextId) const;
  // The frame id of the top frame.
  std::string TopFrameId() const;
  // The frame whose main world a context is.
  std::string FrameOfContext(int contextId) const;
  // The frame tree as Page.getFrameTree gives it.
  HRESULT FrameTree(Json::Value* tree);
  bool Gone() const;
  bool DialogOpen() const;

 private:
  CPageSession(const LauncherTab& tab, std::shared_ptr<CDevToolsConnection> connection);
  HRESULT Attach();
  void OnEvent(const std::string& method, const Json::Value& params);
  void OnBrowserEvent(const std::string& method, const Json::Value& params);

  LauncherTab tab_;
  std::shared_ptr<CDevToolsConnection> connection_;
  std::string sessionId_;
  int sessionCookie_ = 0, browserCookie_ = 0;
  mutable std::mutex mutex_;
  struct World {
    int contextId;
    std::string origin;
  };
  std::map<std::string, World> worlds_;  // frame id -> its main world
  std::set<int> contexts_;               // every live context, of any world
  std::string topFrame_;
  bool gone_ = false;
  bool dialogOpen_ = false;
};

}  // namespace vl_mshtml
