#include "platform/mshtml/press_gate.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/mshtml/common/press_gate_wire.h"
#include "platform/mshtml/lib/devtools_connection.h"
#include "platform/mshtml/lib/launcher_directory.h"
#include "platform/mshtml/lib/mshtml_log.h"

namespace {

using vl_mshtml::CDevToolsConnection;

constexpr DWORD kCommandBoundMs = 3000;

// A launcher counts the gate armed by a connection for as long as that connection is
// open: the armed launchers' connections are kept until the gate is disarmed.
std::mutex g_armedLock;
std::map<pid_t, std::shared_ptr<CDevToolsConnection>> g_armed;

std::shared_ptr<CDevToolsConnection> LauncherOf(HWND content) {
  for (const vl_mshtml::LauncherTab& tab : vl_mshtml::ListLauncherTabs())
    if (tab.server == content) return CDevToolsConnection::ForLauncher(tab.pid, tab.socket);
  return nullptr;
}

}  // namespace

HRESULT VlIeSetPressGate(bool on) {
  Json::Value params;
  params["on"] = on;
  HRESULT status = S_OK;
  std::set<pid_t> done;
  for (const vl_mshtml::LauncherTab& tab : vl_mshtml::ListLauncherTabs()) {
    if (!done.insert(tab.pid).second) continue;
    auto connection = CDevToolsConnection::ForLauncher(tab.pid, tab.socket);
    Json::Value result;
    HRESULT hr = connection ? connection->Call(vl_mshtml::kSetPressGate, params, "", &result, nullptr, kCommandBoundMs)
                            : vl_mshtml::kServerUnavailable;
    if (FAILED(hr)) {
      MSHTML_LOG("the press gate of launcher " + std::to_string(tab.pid) + " did not answer");
      status = hr;
    } else if (on) {
      std::lock_guard<std::mutex> guard(g_armedLock);
      g_armed[tab.pid] = connection;
    }
  }
  if (!on) {
    std::lock_guard<std::mutex> guard(g_armedLock);
    g_armed.clear();
  }
  return status;
}

HRESULT VlIeWaitPressHold(HWND content, DWORD waitMs, bool* held) {
  if (!held) return E_POINTER;
  *held = false;
  auto connection = LauncherOf(content);
  if (!connection) return E_INVALIDARG;
  Json::Value params, result;
  params["waitMs"] = Json::UInt(waitMs);
  HRESULT hr = connection->Call(vl_mshtml::kWaitPressHold, params, "", &result, nullptr, waitMs + kCommandBoundMs);
  if (SUCCEEDED(hr)) *held = result["held"].asBool();
  return hr;
}

HRESULT VlIeReleasePress(HWND content) {
  auto connection = LauncherOf(content);
  if (!connection) return E_INVALIDARG;
  Json::Value result;
  return connection->Call(vl_mshtml::kReleasePress, Json::Value(), "", &result, nullptr, kCommandBoundMs);
}
