#include "platform/mshtml/lib/browser_events.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/mshtml/lib/mshtml_log.h"
#include "platform/mshtml/lib/thread_calls.h"

namespace vl_mshtml {

namespace {

// How long the window Chromium opened for a served request is looked for.
constexpr ULONGLONG kPopupBoundMs = 5000;

}  // namespace

struct CBrowserEvents::State {
  std::shared_ptr<CPageSession> page;
  CConnectionPoint* point = nullptr;  // valid while `owner` hands out the browser
  std::mutex mutex;
  std::function<CComPtr<IWebBrowser2>()> owner;
  CComPtr<IWebBrowser2> keepAlive;
  HWND deliverTo = nullptr;
  int sessionCookie = 0, browserCookie = 0;
  std::set<std::string> closedPopups;

  // The browser, while it lives, and the thread its events go to.
  CComPtr<IWebBrowser2> Browser() {
    std::lock_guard<std::mutex> lock(mutex);
    return owner ? owner() : nullptr;
  }

  void Post(std::function<void(State&)> call, const std::shared_ptr<State>& self) {
    HWND window = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex);
      window = deliverTo;
    }
    PostThreadCall(window, [self, call] { call(*self); });
  }

  void DocumentComplete() {
    CComPtr<IWebBrowser2> browser = Browser();
    if (!browser) return;
    CComBSTR url;
    browser->get_LocationURL(&url);
    VARIANT location;
    location.vt = VT_BSTR;
    location.bstrVal = url;
    VARIANT args[2];
    args[0].vt = VT_DISPATCH;
    args[0].pdispVal = browser;
    args[1].vt = VT_BYREF | VT_VARIANT;
    args[1].pvarVal = &location;
    FireInvoke(*point, DISPID_DOCUMENTCOMPLETE, args, 2);
  }

  void NewWindow(const std::string& url) {
    CComPtr<IWebBrowser2> browser = Browser();
    if (!browser) return;
    IDispatch* chosen = nullptr;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[2];
    args[0].vt = VT_BYREF | VT_DISPATCH;
    args[0].ppdispVal = &chosen;
    args[1].vt = VT_BYREF | VT_BOOL;
    args[1].pboolVal = &cancel;
    FireInvoke(*point, DISPID_NEWWINDOW2, args, 2);
    CComPtr<IDispatch> handed;
    handed.Attach(chosen);
    if (!handed && cancel == VARIANT_FALSE) return;
    if (CComQIPtr<IWebBrowser2> other{handed}) {
      HRESULT hr = other->Navigate(CComBSTR(Utf8ToWide(url).c_str()), nullptr, nullptr, nullptr, nullptr);
      if (FAILED(hr)) MSHTML_LOG("the browser handed back for a new window cannot open " + url);
    }
    ClosePopup(url);
  }

  // The window Chromium opened for `url` from this tab: opened by it (or, when Chromium
  // names no opener, showing that address), and not closed before.
  void ClosePopup(const std::string& url) {
    const std::string self = page->Tab().targetId;
    for (const ULONGLONG start = GetTickCount64(); GetTickCount64() - start < kPopupBoundMs; Sleep(100)) {
      Json::Value result;
      if (FAILED(page->Connection()->Call("Target.getTargets", Json::Value(Json::objectValue), "", &result))) return;
      for (const Json::Value& target : result["targetInfos"]) {
        const std::string id = target["targetId"].asString();
        if (target["type"].asString() != "page" || id == self || closedPopups.count(id)) continue;
        const bool opened =
            target["openerId"].isString() ? target["openerId"].asString() == self : target["url"].asString() == url;
        if (!opened) continue;
        closedPopups.insert(id);
        Json::Value params;
        params["targetId"] = id;
        page->Connection()->Call("Target.closeTarget", params, "", nullptr);
        return;
      }
    }
    MSHTML_LOG("the window opened for " + url + " was not found to close");
  }
};

CBrowserEvents::CBrowserEvents(std::shared_ptr<CPageSession> page, CConnectionPoint* point,
                               std::function<CComPtr<IWebBrowser2>()> owner)
    : state_(std::make_shared<State>()) {
  state_->page = std::move(page);
  state_->point = point;
  state_->owner = std::move(owner);
  std::weak_ptr<State> weak = state_;
  // While sinks are connected the browser lives on (as a window does), until they are
  // all unadvised or its tab closes.
  point->SetConnectionHook([weak](size_t connections) {
    auto state = weak.lock();
    if (!state) return;
    CComPtr<IWebBrowser2> released;  // released without the lock: it may be the last reference
    std::lock_guard<std::mutex> lock(state->mutex);
    if (connections == 0) {
      released = std::move(state->keepAlive);
      return;
    }
    if (!state->keepAlive && state->owner) state->keepAlive = state->owner();
    if (state->sessionCookie) return;  // watching already
    state->deliverTo = ThreadCallWindow();
    const auto& connection = state->page->Connection();
    state->sessionCookie = connection->AddEventHandler(state->page->SessionId(),
                                                       [weak](const std::string& method, const Json::Value& params) {
                                                         auto self = weak.lock();
                                                         if (!self) return;
                                                         if (method == "Page.loadEventFired") {
                                                           self->Post([](State& s) { s.DocumentComplete(); }, self);
                                                         } else if (method == "Page.windowOpen") {
                                                           const std::string url = params["url"].asString();
                                                           self->Post([url](State& s) { s.NewWindow(url); }, self);
                                                         }
                                                       });
    const std::string targetId = state->page->Tab().targetId;
    state->browserCookie =
        connection->AddEventHandler("", [weak, targetId](const std::string& method, const Json::Value& params) {
          auto self = weak.lock();
          if (!self || method != "Target.targetDestroyed" || params["targetId"].asString() != targetId) return;
          self->Post(
              [](State& s) {
                if (CComPtr<IWebBrowser2> browser = s.Browser()) s.point->UnadviseAll();
              },
              self);
        });
  });
}

CBrowserEvents::~CBrowserEvents() {
  int sessionCookie = 0, browserCookie = 0;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->owner = nullptr;
    sessionCookie = state_->sessionCookie;
    browserCookie = state_->browserCookie;
  }
  const auto& connection = state_->page->Connection();
  if (sessionCookie) connection->RemoveEventHandler(sessionCookie);
  if (browserCookie) connection->RemoveEventHandler(browserCookie);
}

}  // namespace vl_mshtml
