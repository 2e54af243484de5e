#include "platform/input/xdisplay.h"

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "platform/base/hresult.h"

namespace vl_input {
namespace {

// Handlers are process-wide in Xlib: ours handle our connections and pass every
// other connection's errors to the handler that was there before (a toolkit's).
struct ConnectionState {
  bool error = false;
  bool lost = false;
  std::vector<std::function<void(bool lost)>> onClose;
};

// Never destroyed: a watcher thread may still ask about its connection while the process
// exits and its statics go.
std::mutex& g_registry_lock = *new std::mutex;
std::map<Display*, ConnectionState>& g_connections = *new std::map<Display*, ConnectionState>;
XErrorHandler g_previous_error_handler = nullptr;
XIOErrorHandler g_previous_io_handler = nullptr;

ConnectionState* StateOf(Display* display) {
  std::lock_guard<std::mutex> guard(g_registry_lock);
  auto it = g_connections.find(display);
  return it == g_connections.end() ? nullptr : &it->second;
}

int OnError(Display* display, XErrorEvent* event) {
  if (ConnectionState* state = StateOf(display)) {
    state->error = true;
    return 0;
  }
  return g_previous_error_handler ? g_previous_error_handler(display, event) : 0;
}

int OnIoError(Display* display) {
  if (ConnectionState* state = StateOf(display)) {
    state->lost = true;
    return 0;
  }
  return g_previous_io_handler ? g_previous_io_handler(display) : 0;
}

// Called after the I/O error handler; returning keeps the process alive and leaves
// the connection marked dead.
void OnIoErrorExit(Display* display, void*) {
  if (ConnectionState* state = StateOf(display)) state->lost = true;
}

void InstallHandlersOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_previous_error_handler = XSetErrorHandler(OnError);
    g_previous_io_handler = XSetIOErrorHandler(OnIoError);
  });
}

std::mutex g_shared_lock;
Display* g_shared = nullptr;

}  // namespace

Display* OpenConnection() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  InstallHandlersOnce();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> guard(g_registry_lock);
    g_connections[display] = ConnectionState();
  }
  XSetIOErrorExitHandler(display, OnIoErrorExit, nullptr);
  return display;
}

void CloseConnection(Display* display) {
  if (!display) return;
  bool lost = ConnectionLost(display);
  std::vector<std::function<void(bool)>> releases;
  {
    std::lock_guard<std::mutex> guard(g_registry_lock);
    auto it = g_connections.find(display);
    if (it != g_connections.end()) releases.swap(it->second.onClose);
  }
  for (auto& release : releases) release(lost);
  if (!lost) XCloseDisplay(display);
  std::lock_guard<std::mutex> guard(g_registry_lock);
  g_connections.erase(display);
  // A lost connection's memory is left to the process: closing it would talk to a
  // server that is gone.
}

BOOL ConnectionLost(Display* display) {
  ConnectionState* state = StateOf(display);
  return state && state->lost;
}

BOOL OnConnectionClose(Display* display, std::function<void(bool lost)> release) {
  std::lock_guard<std::mutex> guard(g_registry_lock);
  auto it = g_connections.find(display);
  if (it == g_connections.end()) return FALSE;
  it->second.onClose.push_back(std::move(release));
  return TRUE;
}

void BeginErrorTrap(Display* display) {
  if (ConnectionState* state = StateOf(display)) {
    XSync(display, False);
    state->error = false;
  }
}

BOOL EndErrorTrap(Display* display) {
  ConnectionState* state = StateOf(display);
  if (!state) return FALSE;
  XSync(display, False);
  return !state->error && !state->lost;
}

CSharedDisplay::CSharedDisplay() : lock_(g_shared_lock) {
  if (g_shared && ConnectionLost(g_shared)) {
    CloseConnection(g_shared);
    g_shared = nullptr;
  }
  if (!g_shared) g_shared = OpenConnection();
  display_ = g_shared;
  if (!display_) SetLastError(ERROR_NOT_SUPPORTED);
}

CSharedDisplay::~CSharedDisplay() = default;

}  // namespace vl_input
