#include "platform/mshtml/iexplore/press_gate.h"

#include <algorithm>
#include <memory>

#include <X11/Xlib.h>

#include "platform/mshtml/common/press_gate_wire.h"
#include "platform/mshtml/iexplore/launcher_log.h"
#include "platform/mshtml/iexplore/relay.h"

namespace {

constexpr auto kHoldLimit = std::chrono::milliseconds(2000);
constexpr int kLongestWaitMs = 5000;
constexpr char kWorldName[] = "vl-press-gate";
constexpr char kScriptUrl[] = "vl-press-gate.js";

// Runs in the launcher's own world of every frame, registered before the page's scripts:
// the debugger statement pauses only while the debugger is enabled, that is while armed.
constexpr char kGateScript[] =
    "(() => {\n"
    "  if (globalThis.__vlPressGate) return;\n"
    "  globalThis.__vlPressGate = true;\n"
    "  addEventListener('pointerdown', (event) => {\n"
    "    if (event.isTrusted && event.button === 0) {\n"
    "      debugger;\n"
    "    }\n"
    "  }, true);\n"
    "})();\n"
    "//# sourceURL=vl-press-gate.js\n";

// In the listener's frame while it is held: the press in the tab's viewport (through
// same-origin frames; a cross-origin frame's press stays in its own coordinates), and its
// time stamp, the same in every world of the document.
constexpr char kPressPoint[] =
    "(() => { let x = event.clientX, y = event.clientY, w = window;"
    " try { while (w.frameElement) { const f = w.frameElement, r = f.getBoundingClientRect();"
    " x += r.left + f.clientLeft; y += r.top + f.clientTop; w = w.parent; } } catch (e) {}"
    " return [x, y, event.timeStamp]; })()";

// Whether the left button is still down on the display (false without a display).
bool LeftButtonDown() {
  static Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  Window root, child;
  int rootX, rootY, x, y;
  unsigned int mask = 0;
  if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask)) return false;
  return (mask & Button1Mask) != 0;
}

}  // namespace

void CPressGate::OnTabAttached(const std::string& sessionId) {
  sessions_.insert(sessionId);
  Json::Value script;
  script["source"] = kGateScript;
  script["worldName"] = kWorldName;
  script["runImmediately"] = true;
  relay_->Call("Page.addScriptToEvaluateOnNewDocument", script, sessionId, nullptr);
  // The documents already there: the same world (one per name and frame) gets it now.
  relay_->Call("Page.getFrameTree", Json::Value(), sessionId, [this, sessionId](const Json::Value& answer) {
    InstallInFrames(sessionId, answer["result"]["frameTree"]);
  });
  if (!armedBy_.empty()) relay_->Call("Debugger.enable", Json::Value(), sessionId, nullptr);
}

void CPressGate::InstallInFrames(const std::string& sessionId, const Json::Value& tree) {
  if (!tree["frame"]["id"].isString()) return;
  Json::Value world;
  world["frameId"] = tree["frame"]["id"];
  world["worldName"] = kWorldName;
  relay_->Call("Page.createIsolatedWorld", world, sessionId, [this, sessionId](const Json::Value& answer) {
    const Json::Value& context = answer["result"]["executionContextId"];
    if (!context.isIntegral()) return;
    Json::Value evaluate;
    evaluate["expression"] = kGateScript;
    evaluate["contextId"] = context;
    relay_->Call("Runtime.evaluate", evaluate, sessionId, nullptr);
  });
  for (const Json::Value& child : tree["childFrames"]) InstallInFrames(sessionId, child);
}

void CPressGate::OnEvent(const Json::Value& event) {
  const std::string method = event["method"].asString();
  const Json::Value& params = event["params"];
  if (method == "Target.detachedFromTarget") {
    sessions_.erase(params["sessionId"].asString());
    holds_.erase(params["sessionId"].asString());
    gateScripts_.erase(params["sessionId"].asString());
    lastPress_.erase(params["sessionId"].asString());
    return;
  }
  const std::string sessionId = event["sessionId"].asString();
  if (!sessions_.count(sessionId)) return;
  // The gate's script is known by its source URL when the debugger reports it parsed.
  if (method == "Debugger.scriptParsed") {
    if (params["url"].asString() == kScriptUrl) gateScripts_[sessionId].insert(params["scriptId"].asString());
    return;
  }
  // A document that replaced another across processes may miss the script registered
  // for new documents: its frame gets the listener now (the world's flag keeps it single).
  if (method == "Page.frameNavigated") {
    Json::Value tree;
    tree["frame"]["id"] = params["frame"]["id"];
    InstallInFrames(sessionId, tree);
    return;
  }
  if (method != "Debugger.paused") return;
  const Json::Value& frames = params["callFrames"];
  const bool ours = frames.isArray() && !frames.empty() &&
                    gateScripts_[sessionId].count(frames[0]["location"]["scriptId"].asString()) > 0;
  if (ours && !armedBy_.empty()) {
    Hold(sessionId, frames[0]["callFrameId"]);
    return;
  }
  relay_->Call("Debugger.resume", Json::Value(), sessionId, nullptr);
}

void CPressGate::Hold(const std::string& sessionId, const Json::Value& callFrameId) {
  Json::Value evaluate;
  evaluate["callFrameId"] = callFrameId;
  evaluate["expression"] = kPressPoint;
  evaluate["returnByValue"] = true;
  relay_->Call("Debugger.evaluateOnCallFrame", evaluate, sessionId, [this, sessionId](const Json::Value& answer) {
    const Json::Value& point = answer["result"]["result"]["value"];
    HeldPress press{Clock::now() + kHoldLimit};
    if (point.isArray() && point.size() == 3 && point[0].isNumeric() && point[1].isNumeric() && point[2].isNumeric()) {
      press.placed = true;
      press.x = point[0].asDouble();
      press.y = point[1].asDouble();
      // A listener of another world of the document meets the same press again: it was
      // held once already, and the release handed on meanwhile met a held page again.
      auto last = lastPress_.find(sessionId);
      if (last != lastPress_.end() && last->second.first == point[2].asDouble()) {
        Resume(sessionId, last->second.second);
        return;
      }
      lastPress_[sessionId] = {point[2].asDouble(), press};
    }
    if (armedBy_.empty()) {
      relay_->Call("Debugger.resume", Json::Value(), sessionId, nullptr);
      return;
    }
    holds_[sessionId] = press;
    AnswerWaiters(true, false);
  });
}

void CPressGate::Resume(const std::string& sessionId, const HeldPress& press) {
  // A page held in the debugger drops the input that comes meanwhile: the release the
  // user made during the hold is handed on, so the press still ends in its click. The
  // button is read once the page runs again, so a release that came just before cannot
  // fall between the read and the resume (a release handed on twice makes no second click).
  relay_->Call("Debugger.resume", Json::Value(), sessionId, [this, sessionId, press](const Json::Value&) {
    if (!press.placed || LeftButtonDown()) return;
    Json::Value release;
    release["type"] = "mouseReleased";
    release["x"] = press.x;
    release["y"] = press.y;
    release["button"] = "left";
    release["buttons"] = 0;
    release["clickCount"] = 1;
    relay_->Call("Input.dispatchMouseEvent", release, sessionId, nullptr);
  });
}

void CPressGate::OnCommand(int client, const Json::Value& id, const std::string& method, const Json::Value& params) {
  if (method == vl_mshtml::kSetPressGate) {
    const bool wasArmed = !armedBy_.empty();
    if (params["on"].asBool())
      armedBy_.insert(client);
    else
      armedBy_.erase(client);
    auto answer = [this, client, id] { relay_->Reply(client, id, Json::Value(Json::objectValue)); };
    if (armedBy_.empty() == !wasArmed)
      answer();
    else
      SetArmed(!armedBy_.empty(), answer);
  } else if (method == vl_mshtml::kWaitPressHold) {
    if (!holds_.empty()) {
      Json::Value result;
      result["held"] = true;
      relay_->Reply(client, id, result);
      return;
    }
    const int waitMs = std::clamp(params["waitMs"].isIntegral() ? params["waitMs"].asInt() : 0, 0, kLongestWaitMs);
    waiters_.push_back(Waiter{client, id, Clock::now() + std::chrono::milliseconds(waitMs)});
  } else if (method == vl_mshtml::kReleasePress) {
    ReleaseAll();
    relay_->Reply(client, id, Json::Value(Json::objectValue));
  } else {
    relay_->ReplyError(client, id, "unknown launcher command " + method);
  }
}

void CPressGate::SetArmed(bool armed, std::function<void()> done) {
  // A held page goes on with its press; enabling the debugger reports the scripts anew.
  ReleaseAll();
  gateScripts_.clear();
  // The client hears back once every tab has answered: a press it makes after that is
  // held, as the debugger statement pauses from then on.
  auto left = std::make_shared<size_t>(sessions_.size());
  if (*left == 0) done();
  for (const std::string& sessionId : sessions_) {
    relay_->Call(armed ? "Debugger.enable" : "Debugger.disable", Json::Value(), sessionId,
                 [left, done](const Json::Value&) {
                   if (--*left == 0) done();
                 });
  }
}

void CPressGate::ReleaseAll() {
  for (const auto& hold : holds_) Resume(hold.first, hold.second);
  holds_.clear();
}

void CPressGate::OnClientGone(int client) {
  waiters_.erase(
      std::remove_if(waiters_.begin(), waiters_.end(), [client](const Waiter& w) { return w.client == client; }),
      waiters_.end());
  if (armedBy_.erase(client) && armedBy_.empty()) {
    LAUNCHER_LOG("the client that armed the press gate is gone");
    SetArmed(false, [] {});
  }
}

void CPressGate::AnswerWaiters(bool held, bool dueOnly) {
  const auto now = Clock::now();
  Json::Value result;
  result["held"] = held;
  std::vector<Waiter> left;
  for (Waiter& waiter : waiters_) {
    if (dueOnly && waiter.until > now)
      left.push_back(std::move(waiter));
    else
      relay_->Reply(waiter.client, waiter.id, result);
  }
  waiters_ = std::move(left);
}

int CPressGate::TimeoutMs() const {
  std::vector<Clock::time_point> ends;
  for (const auto& hold : holds_) ends.push_back(hold.second.until);
  for (const Waiter& waiter : waiters_) ends.push_back(waiter.until);
  if (ends.empty()) return -1;
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(*std::min_element(ends.begin(), ends.end()) - Clock::now());
  return std::max<int>(0, int(left.count()) + 1);
}

void CPressGate::OnTimer() {
  const auto now = Clock::now();
  for (auto it = holds_.begin(); it != holds_.end();) {
    if (it->second.until > now) {
      ++it;
      continue;
    }
    LAUNCHER_LOG("a held press was not released within 2 s: the page goes on");
    Resume(it->first, it->second);
    it = holds_.erase(it);
  }
  AnswerWaiters(false, true);
}
