#include "platform/mshtml/lib/page_session.h"

#include <chrono>
#include <thread>

#include "platform/mshtml/lib/mshtml_log.h"

namespace vl_mshtml {

namespace {

std::mutex g_sessionsMutex;
std::map<std::string, std::weak_ptr<CPageSession>>& Sessions() {
  static auto* sessions = new std::map<std::string, std::weak_ptr<CPageSession>>();
  return *sessions;
}

}  // namespace

HRESULT CPageSession::Open(const LauncherTab& tab, std::shared_ptr<CPageSession>* out) {
  std::lock_guard<std::mutex> lock(g_sessionsMutex);
  const std::string key = std::to_string(tab.pid) + "/" + tab.targetId;
  auto& slot = Sessions()[key];
  if (auto existing = slot.lock(); existing && !existing->Gone()) {
    *out = existing;
    return S_OK;
  }
  auto connection = CDevToolsConnection::ForLauncher(tab.pid, tab.socket);
  if (!connection) return RPC_E_SERVER_UNAVAILABLE;
  std::shared_ptr<CPageSession> session(new CPageSession(tab, connection));
  HRESULT hr = session->Attach();
  if (FAILED(hr)) return hr;
  slot = session;
  *out = session;
  return S_OK;
}

CPageSession::CPageSession(const LauncherTab& tab, std::shared_ptr<CDevToolsConnection> connection)
    : tab_(tab), connection_(std::move(connection)) {}

CPageSession::~CPageSession() {
  if (sessionCookie_) connection_->RemoveEventHandler(sessionCookie_);
  if (browserCookie_) connection_->RemoveEventHandler(browserCookie_);
  if (!sessionId_.empty() && !Gone()) {
    Json::Value params;
    params["sessionId"] = sessionId_;
    connection_->Call("Target.detachFromTarget", params, "", nullptr, nullptr, 2000);
  }
}

HRESULT CPageSession::Attach() {
  Json::Value params, result;
  params["targetId"] = tab_.targetId;
  params["flatten"] = true;
  std::string error;
  HRESULT hr = connection_->Call("Target.attachToTarget", params, "", &result, &error);
  if (FAILED(hr) || !result["sessionId"].isString()) {
    MSHTML_LOG("the tab " + tab_.targetId + " cannot be reached: " + error);
    return hr == E_FAIL ? RPC_E_SERVER_UNAVAILABLE : hr;
  }
  sessionId_ = result["sessionId"].asString();
  std::weak_ptr<CPageSession> weak = weak_from_this();
  sessionCookie_ = connection_->AddEventHandler(sessionId_, [weak](const std::string& m, const Json::Value& p) {
    if (auto self = weak.lock()) self->OnEvent(m, p);
  });
  browserCookie_ = connection_->AddEventHandler("", [weak](const std::string& m, const Json::Value& p) {
    if (auto self = weak.lock()) self->OnBrowserEvent(m, p);
  });
  // Runtime.enable reports the contexts that exist before it answers.
  if (FAILED(hr = Call("Page.enable", Json::Value(), nullptr)) ||
      FAILED(hr = Call("Runtime.enable", Json::Value(), nullptr))) {
    return hr;
  }
  Json::Value tree;
  if (FAILED(hr = FrameTree(&tree))) return hr;
  std::lock_guard<std::mutex> lock(mutex_);
  topFrame_ = tree["frame"]["id"].asString();
  return S_OK;
}

void CPageSession::OnEvent(const std::string& method, const Json::Value& params) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (method == "Runtime.executionContextCreated") {
    const Json::Value& context = params["context"];
    const Json::Value& aux = context["auxData"];
    contexts_.insert(context["id"].asInt());
    if (aux["isDefault"].asBool() && aux["frameId"].isString()) {
      worlds_[aux["frameId"].asString()] = World{context["id"].asInt(), context["origin"].asString()};
    }
  } else if (method == "Runtime.executionContextDestroyed") {
    const int id = params["executionContextId"].asInt();
    contexts_.erase(id);
    for (auto it = worlds_.begin(); it != worlds_.end();) {
      it = it->second.contextId == id ? worlds_.erase(it) : std::next(it);
    }
  } else if (method == "Runtime.executionContextsCleared") {
    worlds_.clear();
    contexts_.clear();
  } else if (method == "Page.javascriptDialogOpening") {
    dialogOpen_ = true;
  } else if (method == "Page.javascriptDialogClosed") {
    dialogOpen_ = false;
  }
}

void CPageSession::OnBrowserEvent(const std::string& method, const Json::Value& params) {
  if ((method == "Target.targetDestroyed" && params["targetId"].asString() == tab_.targetId) ||
      (method == "Target.detachedFromTarget" && params["sessionId"].asString() == sessionId_)) {
    std::lock_guard<std::mutex> lock(mutex_);
    gone_ = true;
  }
}

bool CPageSession::Gone() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return gone_ || !connection_->Alive();
}

bool CPageSession::DialogOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dialogOpen_;
}

HRESULT CPageSession::Call(const std::string& method, const Json::Value& params, Json::Value* result,
                           std::string* error) {
  if (Gone()) return RPC_E_SERVER_UNAVAILABLE;
  // A dialog being answered goes in a moment; one left open refuses the call.
  for (int i = 0; i < 20 && DialogOpen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (DialogOpen() && method.compare(0, 5, "Page.") != 0) {
    MSHTML_LOG(method + " refused: a JavaScript dialog holds the page");
    return RPC_E_CALL_REJECTED;
  }
  HRESULT hr = connection_->Call(method, params, sessionId_, result, error);
  // An error after the tab went away is the tab's going, not the command's.
  if (hr == E_FAIL && Gone()) return RPC_E_SERVER_UNAVAILABLE;
  return hr;
}

HRESULT CPageSession::FrameWorld(const std::string& frameId, int* contextId, std::string* origin) {
  // A frame's context is reported a moment after its document commits.
  for (int attempt = 0; attempt < 40; ++attempt) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = worlds_.find(frameId.empty() ? topFrame_ : frameId);
      if (it != worlds_.end()) {
        *contextId = it->second.contextId;
        if (origin) *origin = it->second.origin;
        return S_OK;
      }
    }
    if (Gone()) return RPC_E_SERVER_UNAVAILABLE;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return E_FAIL;
}

bool CPageSession::ContextAlive(int contextId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return contexts_.count(contextId) != 0;
}

std::string CPageSession::TopFrameId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return topFrame_;
}

std::string CPageSession::FrameOfContext(int contextId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& entry : worlds_) {
    if (entry.second.contextId == contextId) return entry.first;
  }
  return "";
}

HRESULT CPageSession::FrameTree(Json::Value* tree) {
  Json::Value result;
  HRESULT hr = Call("Page.getFrameTree", Json::Value(), &result);
  if (SUCCEEDED(hr)) *tree = result["frameTree"];
  return hr;
}

}  // namespace vl_mshtml
