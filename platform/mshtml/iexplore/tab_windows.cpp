#include "platform/mshtml/iexplore/tab_windows.h"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <json/writer.h>

#include "platform/base/file_replace.h"
#include "platform/base/wide.h"
#include "platform/mshtml/iexplore/launcher_log.h"
#include "platform/mshtml/iexplore/relay.h"
#include "platform/mshtml/iexplore/x_marker.h"
#include "platform/user/acctree.h"
#include "platform/user/oleacc_roles.h"
#include "platform/user/vl_winsys.h"

namespace {

CTabWindows* g_windows = nullptr;  // the one set of windows of this launcher

constexpr WPARAM kIdOk = 1;
constexpr WPARAM kIdCancel = 2;

// Which of the three window layouts to publish: the full one unless a test asks for
// frame > view > content ("view") or frame > tab > view > content ("tab").
std::string Layout() {
  const char* layout = std::getenv("VL_IE_WINDOW_LAYOUT");
  return layout ? layout : "";
}

LONG_PTR NewToken() {
  uint64_t value = 0;
  while (value == 0) {
    if (::getrandom(&value, sizeof value, 0) != sizeof value)
      value = uint64_t(::getpid()) << 20 ^ uint64_t(::time(nullptr));
    value &= 0x3FFFFFFFFFFFFFFFull;
  }
  return LONG_PTR(value);
}

HWND Register(LPCWSTR className, const std::wstring& title, const RECT& rect, HWND parent, DWORD style, WNDPROC proc) {
  VlForeignWindow info{};
  info.className = className;
  info.title = title.c_str();
  info.rect = rect;
  info.processId = 0;
  info.visible = TRUE;
  info.parent = parent;
  info.style = style;
  HWND hwnd = VlRegisterForeignWindow(&info, proc);
  if (!hwnd) LAUNCHER_LOG("could not publish a window of class " + WideToUtf8(className));
  return hwnd;
}

void Update(HWND hwnd, LPCWSTR className, const std::wstring& title, const RECT& rect, HWND parent, DWORD style) {
  if (!hwnd) return;
  VlForeignWindow info{};
  info.className = className;
  info.title = title.c_str();
  info.rect = rect;
  info.visible = TRUE;
  info.parent = parent;
  info.style = style;
  VlUpdateForeignWindow(hwnd, &info);
}

RECT Rect(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

}  // namespace

struct CTabWindows::Tab {
  std::string targetId, sessionId, title, url;
  int windowId = 0;
  LONG serial = 0;  // opening order; the tab row's key of the tab
  LONG_PTR token = NewToken();
  bool published = false;
  HWND frameTab = nullptr, tabWindow = nullptr, view = nullptr, server = nullptr;
  HWND dialogOwner = nullptr, dialog = nullptr;
  RECT content{0, 0, 0, 0};  // the page's area in the frame window
};

struct CTabWindows::Frame {
  int windowId = 0;
  HWND hwnd = nullptr;
  RECT rect{0, 0, 0, 0};
  std::string activeTarget;
  std::string state = "normal";
  HWND navigationBar = nullptr, rebar = nullptr, band = nullptr, tabRow = nullptr;
};

CTabWindows::CTabWindows(CRelay* relay, std::string descriptorPath, std::string socketPath, pid_t chromium)
    : relay_(relay),
      descriptorPath_(std::move(descriptorPath)),
      socketPath_(std::move(socketPath)),
      chromium_(chromium),
      marker_(std::make_unique<CXMarker>()) {
  g_windows = this;
  getObjectMessage_ = RegisterWindowMessage(L"WM_HTML_GETOBJECT");
}

CTabWindows::~CTabWindows() {
  ::unlink(descriptorPath_.c_str());
  g_windows = nullptr;
}

bool CTabWindows::Start() {
  Json::Value params;
  params["discover"] = true;
  relay_->Call("Target.setDiscoverTargets", params, "", nullptr);
  WriteDescriptor();
  return true;
}

CTabWindows::Tab* CTabWindows::TabOf(const std::string& targetId) {
  auto it = tabs_.find(targetId);
  return it == tabs_.end() ? nullptr : it->second.get();
}

CTabWindows::Tab* CTabWindows::TabOfSession(const std::string& sessionId) {
  for (auto& entry : tabs_) {
    if (entry.second->sessionId == sessionId) return entry.second.get();
  }
  return nullptr;
}

CTabWindows::Tab* CTabWindows::TabOfWindow(HWND hwnd) {
  for (auto& entry : tabs_) {
    Tab* t = entry.second.get();
    if (hwnd && (t->server == hwnd || t->view == hwnd || t->tabWindow == hwnd || t->frameTab == hwnd ||
                 t->dialog == hwnd || t->dialogOwner == hwnd)) {
      return t;
    }
  }
  return nullptr;
}

CTabWindows::Frame* CTabWindows::FrameOfTabRow(HWND hwnd) {
  for (auto& entry : frames_) {
    if (hwnd && entry.second->tabRow == hwnd) return entry.second.get();
  }
  return nullptr;
}

CTabWindows::Frame* CTabWindows::FrameOfWindow(HWND hwnd) {
  for (auto& entry : frames_) {
    if (entry.second->hwnd == hwnd) return entry.second.get();
  }
  return nullptr;
}

void CTabWindows::OnEvent(const Json::Value& event) {
  const std::string method = event["method"].asString();
  const Json::Value& params = event["params"];
  if (method == "Target.targetCreated" || method == "Target.targetInfoChanged") {
    const Json::Value& info = params["targetInfo"];
    if (info["type"].asString() != "page") return;
    const std::string targetId = info["targetId"].asString();
    Tab* tab = TabOf(targetId);
    if (!tab) {
      auto fresh = std::make_unique<Tab>();
      fresh->targetId = targetId;
      fresh->serial = nextSerial_++;
      tab = fresh.get();
      tabs_[targetId] = std::move(fresh);
      hadTab_ = true;
      Attach(targetId);
    }
    tab->url = info["url"].asString();
    if (tab->published) RefreshTitle(targetId);
  } else if (method == "Target.targetDestroyed") {
    auto it = tabs_.find(params["targetId"].asString());
    if (it == tabs_.end()) return;
    Unpublish(it->second.get());
    tabs_.erase(it);
    WriteDescriptor();
  } else if (method == "Page.frameNavigated") {
    Tab* tab = TabOfSession(event["sessionId"].asString());
    if (!tab || params["frame"].isMember("parentId")) return;
    tab->url = params["frame"]["url"].asString();
    if (!tab->published) Publish(tab);
  } else if (method == "Page.domContentEventFired" || method == "Page.loadEventFired") {
    if (Tab* tab = TabOfSession(event["sessionId"].asString())) RefreshTitle(tab->targetId);
  } else if (method == "Page.javascriptDialogOpening") {
    if (Tab* tab = TabOfSession(event["sessionId"].asString())) OpenDialog(tab, params);
  } else if (method == "Page.javascriptDialogClosed") {
    if (Tab* tab = TabOfSession(event["sessionId"].asString())) CloseDialog(tab);
  }
}

void CTabWindows::Attach(const std::string& targetId) {
  Json::Value params;
  params["targetId"] = targetId;
  params["flatten"] = true;
  relay_->Call("Target.attachToTarget", params, "", [this, targetId](const Json::Value& answer) {
    Tab* tab = TabOf(targetId);
    if (!tab || !answer["result"]["sessionId"].isString()) return;
    tab->sessionId = answer["result"]["sessionId"].asString();
    relay_->Call("Page.enable", Json::Value(), tab->sessionId, nullptr);
    if (attached_) attached_(tab->sessionId);
    // A tab whose page committed before we attached is published from its document.
    Json::Value evaluate;
    evaluate["expression"] = "location.href";
    relay_->Call("Runtime.evaluate", evaluate, tab->sessionId, [this, targetId](const Json::Value& answer) {
      Tab* t = TabOf(targetId);
      const Json::Value& href = answer["result"]["result"]["value"];
      const bool blankStart = startedBlank_ && t && t->serial == 1;
      if (t && !t->published && href.isString() && (href.asString() != "about:blank" || blankStart)) {
        t->url = href.asString();
        Publish(t);
      }
    });
  });
}

void CTabWindows::Publish(Tab* tab) {
  tab->published = true;
  const std::string targetId = tab->targetId;
  Json::Value params;
  params["targetId"] = targetId;
  relay_->Call("Browser.getWindowForTarget", params, "", [this, targetId](const Json::Value& answer) {
    Tab* t = TabOf(targetId);
    if (!t) return;
    const Json::Value& bounds = answer["result"]["bounds"];
    t->windowId = answer["result"]["windowId"].asInt();
    std::unique_ptr<Frame>& frame = frames_[t->windowId];
    const bool fresh = !frame;
    if (fresh) {
      frame = std::make_unique<Frame>();
      frame->windowId = t->windowId;
      frame->rect =
          Rect(bounds["left"].asInt(), bounds["top"].asInt(), bounds["width"].asInt(), bounds["height"].asInt());
      frame->hwnd = Register(L"IEFrame", Utf8ToWide(t->title), frame->rect, nullptr, WS_OVERLAPPEDWINDOW, FrameProc);
    }
    frame->activeTarget = targetId;
    RECT whole = Rect(0, 0, frame->rect.right - frame->rect.left, frame->rect.bottom - frame->rect.top);
    const std::string layout = Layout();
    HWND parent = frame->hwnd;
    if (layout.empty()) parent = t->frameTab = Register(L"Frame Tab", L"", whole, parent, WS_CHILD, ContentProc);
    if (layout != "view")
      parent = t->tabWindow = Register(L"TabWindowClass", L"", whole, parent, WS_CHILD, ContentProc);
    t->view = Register(L"Shell DocObject View", L"", whole, parent, WS_CHILD, ContentProc);
    t->server = Register(L"Internet Explorer_Server", L"", whole, t->view, WS_CHILD, ContentProc);
    // After the first tab's windows: the frame's first child stays that tab's.
    if (fresh && layout != "view") PublishTabRow(frame.get());
    UpdateFrame(frame.get());
    PlaceContent(targetId);
    RefreshTitle(targetId);
    WriteDescriptor();
  });
}

// The page's area inside the frame window, from the page's own idea of its window.
void CTabWindows::PlaceContent(const std::string& targetId) {
  Tab* tab = TabOf(targetId);
  if (!tab || tab->sessionId.empty()) return;
  Json::Value params;
  params["expression"] = "[outerWidth, outerHeight, innerWidth, innerHeight]";
  params["returnByValue"] = true;
  relay_->Call("Runtime.evaluate", params, tab->sessionId, [this, targetId](const Json::Value& answer) {
    Tab* t = TabOf(targetId);
    const Json::Value& v = answer["result"]["result"]["value"];
    if (!t || !t->view || !v.isArray() || v.size() != 4) return;
    int outerW = v[0].asInt(), outerH = v[1].asInt(), innerW = v[2].asInt(), innerH = v[3].asInt();
    int border = outerW > innerW ? (outerW - innerW) / 2 : 0;
    int top = outerH > innerH + border ? outerH - innerH - border : 0;
    const RECT content = Rect(border, top, innerW, innerH);
    // The windows are placed relative to the frame: only a new area moves them.
    if (std::memcmp(&content, &t->content, sizeof content) == 0) return;
    t->content = content;
    auto frame = frames_.find(t->windowId);
    if (frame != frames_.end()) PlaceTabRow(frame->second.get(), top);
    HWND viewParent = t->tabWindow ? t->tabWindow : (t->frameTab ? t->frameTab : GetParent(t->view));
    Update(t->view, L"Shell DocObject View", L"", t->content, viewParent, WS_CHILD);
    Update(t->server, L"Internet Explorer_Server", L"", Rect(0, 0, innerW, innerH), t->view, WS_CHILD);
  });
}

void CTabWindows::Unpublish(Tab* tab) {
  CloseDialog(tab);
  for (HWND h : {tab->server, tab->view, tab->tabWindow, tab->frameTab}) {
    if (h) VlRemoveForeignWindow(h);
  }
  tab->server = tab->view = tab->tabWindow = tab->frameTab = nullptr;
  auto frame = frames_.find(tab->windowId);
  if (!tab->published || frame == frames_.end()) return;
  std::string next;
  for (auto& entry : tabs_) {
    if (entry.second.get() != tab && entry.second->published && entry.second->windowId == tab->windowId)
      next = entry.first;
  }
  if (next.empty()) {
    RemoveTabRow(frame->second.get());
    VlRemoveForeignWindow(frame->second->hwnd);
    frames_.erase(frame);
  } else {
    frame->second->activeTarget = next;
    UpdateFrame(frame->second.get());
  }
}

// The tab row lies above the page, across the frame: never over the page itself.
void CTabWindows::PublishTabRow(Frame* frame) {
  const RECT none = Rect(0, 0, 0, 0);
  frame->navigationBar = Register(L"WorkerW", L"", none, frame->hwnd, WS_CHILD, DefWindowProc);
  frame->rebar = Register(L"ReBarWindow32", L"", none, frame->navigationBar, WS_CHILD, DefWindowProc);
  frame->band = Register(L"TabBandClass", L"", none, frame->rebar, WS_CHILD, DefWindowProc);
  frame->tabRow = Register(L"DirectUIHWND", L"", none, frame->band, WS_CHILD, TabRowProc);
}

void CTabWindows::PlaceTabRow(Frame* frame, int height) {
  const RECT row = Rect(0, 0, frame->rect.right - frame->rect.left, height);
  Update(frame->navigationBar, L"WorkerW", L"", row, frame->hwnd, WS_CHILD);
  Update(frame->rebar, L"ReBarWindow32", L"", row, frame->navigationBar, WS_CHILD);
  Update(frame->band, L"TabBandClass", L"", row, frame->rebar, WS_CHILD);
  Update(frame->tabRow, L"DirectUIHWND", L"", row, frame->band, WS_CHILD);
}

void CTabWindows::RemoveTabRow(Frame* frame) {
  for (HWND h : {frame->tabRow, frame->band, frame->rebar, frame->navigationBar}) {
    if (h) VlRemoveForeignWindow(h);
  }
  frame->tabRow = frame->band = frame->rebar = frame->navigationBar = nullptr;
}

std::vector<CTabWindows::Tab*> CTabWindows::TabsOf(const Frame* frame) {
  std::vector<Tab*> tabs;
  for (auto& entry : tabs_) {
    if (entry.second->server && entry.second->windowId == frame->windowId) tabs.push_back(entry.second.get());
  }
  std::sort(tabs.begin(), tabs.end(), [](const Tab* a, const Tab* b) { return a->serial < b->serial; });
  return tabs;
}

// The row's client object holds the tab list and the new-tab button; each tab is named
// by its title and described as title, line break, address.
LRESULT CTabWindows::TabRowTree(const Frame* frame, std::wstring* text) {
  std::vector<VlAccNode> nodes;
  nodes.push_back(VlAccNode{-1, ROLE_SYSTEM_CLIENT, 0, L"", L""});
  nodes.push_back(VlAccNode{0, ROLE_SYSTEM_PAGETABLIST, 0, L"Tab Row", L""});
  for (const Tab* tab : TabsOf(frame)) {
    const std::wstring title = Utf8ToWide(tab->title);
    nodes.push_back(VlAccNode{1, ROLE_SYSTEM_PAGETAB, tab->serial, title, title + L"\n" + Utf8ToWide(tab->url)});
  }
  nodes.push_back(VlAccNode{0, ROLE_SYSTEM_PUSHBUTTON, 0, L"New Tab", L""});
  *text = VlFormatAccTree(nodes);
  return LRESULT(nodes.size());
}

bool CTabWindows::SelectTab(Frame* frame, LONG serial) {
  for (Tab* tab : TabsOf(frame)) {
    if (tab->serial != serial) continue;
    Json::Value params;
    params["targetId"] = tab->targetId;
    relay_->Call("Target.activateTarget", params, "", nullptr);
    frame->activeTarget = tab->targetId;
    UpdateFrame(frame);
    return true;
  }
  return false;
}

void CTabWindows::UpdateFrame(Frame* frame) {
  // With one browser window every window of Chromium's stands for it; with more, the
  // one at the same place.
  marker_->Mark(chromium_, frames_.size() == 1 ? RECT{0, 0, 0, 0} : frame->rect, frame->hwnd);
  Tab* active = TabOf(frame->activeTarget);
  DWORD style = WS_OVERLAPPEDWINDOW;
  if (frame->state == "maximized") style |= WS_MAXIMIZE;
  if (frame->state == "minimized") style |= WS_MINIMIZE;
  Update(frame->hwnd, L"IEFrame", Utf8ToWide(active ? active->title : ""), frame->rect, nullptr, style);
}

// The page's own title: the target's title is its address until the page is read.
void CTabWindows::RefreshTitle(const std::string& targetId) {
  Tab* tab = TabOf(targetId);
  if (!tab || tab->sessionId.empty()) return;
  Json::Value params;
  params["expression"] = "document.title";
  relay_->Call("Runtime.evaluate", params, tab->sessionId, [this, targetId](const Json::Value& answer) {
    Tab* t = TabOf(targetId);
    const Json::Value& title = answer["result"]["result"]["value"];
    if (!t || !title.isString() || title.asString() == t->title) return;
    t->title = title.asString();
    auto frame = frames_.find(t->windowId);
    if (frame != frames_.end() && frame->second->activeTarget == targetId) UpdateFrame(frame->second.get());
  });
}

void CTabWindows::Refresh() {
  for (auto& entry : frames_) {
    RefreshTitle(entry.second->activeTarget);
    // The page's area also moves inside a window that keeps its bounds, as when a bar
    // shows above the page after it was placed.
    PlaceContent(entry.second->activeTarget);
    // A window Chromium maps late is marked on the next round.
    marker_->Mark(chromium_, frames_.size() == 1 ? RECT{0, 0, 0, 0} : entry.second->rect, entry.second->hwnd);
    const int windowId = entry.first;
    Json::Value params;
    params["windowId"] = windowId;
    relay_->Call("Browser.getWindowBounds", params, "", [this, windowId](const Json::Value& answer) {
      auto it = frames_.find(windowId);
      const Json::Value& b = answer["result"]["bounds"];
      if (it == frames_.end() || !b.isObject()) return;
      Frame* frame = it->second.get();
      RECT rect = Rect(b["left"].asInt(), b["top"].asInt(), b["width"].asInt(), b["height"].asInt());
      std::string state = b["windowState"].asString();
      if (std::memcmp(&rect, &frame->rect, sizeof rect) == 0 && state == frame->state) return;
      frame->rect = rect;
      frame->state = state;
      UpdateFrame(frame);
      PlaceContent(frame->activeTarget);
    });
  }
}

void CTabWindows::OpenDialog(Tab* tab, const Json::Value& params) {
  CloseDialog(tab);
  auto frame = frames_.find(tab->windowId);
  RECT around = frame != frames_.end() ? frame->second->rect : RECT{0, 0, 400, 200};
  int x = (around.left + around.right) / 2 - 200, y = (around.top + around.bottom) / 2 - 80;
  tab->dialogOwner = Register(L"Alternate Modal Top Most", L"", Rect(x, y, 0, 0), nullptr, WS_POPUP, DialogProc);
  std::wstring caption = Utf8ToWide(params["message"].asString());
  tab->dialog = Register(L"#32770", caption, Rect(x, y, 400, 160), nullptr, WS_POPUP | WS_CAPTION, DialogProc);
  if (tab->dialog && tab->dialogOwner) SetWindowLongPtr(tab->dialog, GWLP_HWNDPARENT, LONG_PTR(tab->dialogOwner));
}

void CTabWindows::CloseDialog(Tab* tab) {
  for (HWND h : {tab->dialog, tab->dialogOwner}) {
    if (h) VlRemoveForeignWindow(h);
  }
  tab->dialog = tab->dialogOwner = nullptr;
}

void CTabWindows::WriteDescriptor() {
  Json::Value root;
  root["pid"] = Json::Int64(::getpid());
  root["socket"] = socketPath_;
  root["tabs"] = Json::Value(Json::arrayValue);
  for (auto& entry : tabs_) {
    const Tab& t = *entry.second;
    if (!t.server) continue;
    Json::Value tab;
    tab["token"] = std::to_string(t.token);
    tab["targetId"] = t.targetId;
    tab["server"] = Json::Int64(HandleToLong(t.server));
    tab["tab"] = Json::Int64(HandleToLong(t.tabWindow ? t.tabWindow : t.view));
    auto frame = frames_.find(t.windowId);
    tab["frame"] = Json::Int64(frame == frames_.end() ? 0 : HandleToLong(frame->second->hwnd));
    root["tabs"].append(tab);
  }
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  if (!WriteFileReplacing(descriptorPath_, Json::writeString(builder, root), 0600)) {
    LAUNCHER_LOG("could not write the descriptor " + descriptorPath_);
  }
}

LRESULT CTabWindows::FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Frame* frame = g_windows ? g_windows->FrameOfWindow(hwnd) : nullptr;
  if (!frame) return DefWindowProc(hwnd, msg, wParam, lParam);
  CRelay* relay = g_windows->relay_;
  Json::Value params;
  switch (msg) {
    case WM_CLOSE:
      // Chromium closes the tabs; their windows go when it reports them gone.
      for (auto& entry : g_windows->tabs_) {
        if (entry.second->windowId != frame->windowId) continue;
        params["targetId"] = entry.first;
        relay->Call("Target.closeTarget", params, "", nullptr);
      }
      return 0;
    case WM_SIZE:
      params["windowId"] = frame->windowId;
      params["bounds"]["windowState"] =
          wParam == SIZE_MAXIMIZED ? "maximized" : (wParam == SIZE_MINIMIZED ? "minimized" : "normal");
      relay->Call("Browser.setWindowBounds", params, "", nullptr);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!pos || (pos->flags & SWP_NOMOVE && pos->flags & SWP_NOSIZE)) return 0;
      params["windowId"] = frame->windowId;
      params["bounds"]["windowState"] = "normal";
      relay->Call("Browser.setWindowBounds", params, "", nullptr);
      params["bounds"] = Json::Value();
      if (!(pos->flags & SWP_NOMOVE)) {
        params["bounds"]["left"] = pos->x;
        params["bounds"]["top"] = pos->y;
      }
      if (!(pos->flags & SWP_NOSIZE)) {
        params["bounds"]["width"] = pos->cx;
        params["bounds"]["height"] = pos->cy;
      }
      relay->Call("Browser.setWindowBounds", params, "", nullptr);
      return 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT CTabWindows::ContentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Tab* tab = g_windows ? g_windows->TabOfWindow(hwnd) : nullptr;
  if (!tab) return DefWindowProc(hwnd, msg, wParam, lParam);
  if (msg == g_windows->getObjectMessage_ && hwnd == tab->server) return tab->token;
  if (msg == WM_CLOSE) {
    Json::Value params;
    params["targetId"] = tab->targetId;
    g_windows->relay_->Call("Target.closeTarget", params, "", nullptr);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CTabWindows::TabRowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Frame* frame = g_windows ? g_windows->FrameOfTabRow(hwnd) : nullptr;
  if (frame && msg == VLM_ACCTREE && lParam) {
    return g_windows->TabRowTree(frame, reinterpret_cast<std::wstring*>(lParam));
  }
  if (frame && msg == VLM_ACCDODEFAULT) return g_windows->SelectTab(frame, LONG(wParam)) ? 1 : 0;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CTabWindows::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Tab* tab = g_windows ? g_windows->TabOfWindow(hwnd) : nullptr;
  if (!tab || hwnd != tab->dialog || (msg != WM_COMMAND && msg != WM_CLOSE)) {
    return msg == WM_CLOSE ? 0 : DefWindowProc(hwnd, msg, wParam, lParam);
  }
  WPARAM command = msg == WM_CLOSE ? kIdCancel : (wParam & 0xFFFF);
  if (command != kIdOk && command != kIdCancel) return 0;
  Json::Value params;
  params["accept"] = command == kIdOk;
  g_windows->relay_->Call("Page.handleJavaScriptDialog", params, tab->sessionId, nullptr);
  return 0;
}
