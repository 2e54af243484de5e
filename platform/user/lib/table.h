#pragma once
// This process's windows and classes, and what we know of other processes'
// windows. Every change to one of our windows is mirrored to the broker.
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/user/common/protocol.h"
#include "platform/user/lib/queue.h"
#include "platform/user/winuser.h"

namespace vl_user {

struct WindowClass {
  std::wstring name;
  std::string folded;  // UTF-8, lower case
  ATOM atom = 0;
  WNDPROC proc = nullptr;
  UINT style = 0;
  int cbWndExtra = 0;
  HINSTANCE instance = nullptr;
  int windows = 0;
};

struct Window {
  HWND hwnd = nullptr;
  DWORD tid = 0;
  std::shared_ptr<CThreadQueue> queue;
  std::shared_ptr<WindowClass> cls;  // null for foreign windows
  WNDPROC proc = nullptr;
  std::wstring className;
  std::wstring text;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;
  HWND parent = nullptr;
  HWND owner = nullptr;
  RECT rect{};    // relative to the parent's client area (screen for top-level windows)
  RECT normal{};  // the restored position while minimised or maximised
  LONG_PTR userdata = 0;
  HINSTANCE instance = nullptr;
  std::vector<BYTE> extra;
  std::vector<std::pair<std::wstring, HANDLE>> props;
  bool foreign = false;
  DWORD reportPid = 0;
  bool messageOnly = false;
  bool destroying = false;
  uint64_t order = 0;  // creation order, parents first when told to a new broker
};

// Guards every Window and WindowClass field. Never held while a window procedure
// runs or while the broker is asked.
std::mutex& TableMutex();

// Our window (any thread of this process), or null.
std::shared_ptr<Window> LocalWindow(HWND hwnd);
// Our window owned by the calling thread, or null.
std::shared_ptr<Window> OwnWindow(HWND hwnd);
void AddLocalWindow(const std::shared_ptr<Window>& w);
// Changes whenever a window goes or gets another procedure: what was read of a
// window's procedure holds while this stays the same.
uint64_t WindowGeneration();
void BumpWindowGeneration();
// The procedure of a window of the calling thread (false when it is not one).
bool OwnWindowProc(HWND hwnd, WNDPROC* proc, uint64_t* generation);
void RemoveLocalWindow(HWND hwnd);
std::vector<std::shared_ptr<Window>> LocalWindowsWhere(bool (*pred)(const Window&, const void*), const void* arg);

// Mirrors a window's current state to the broker.
void PushWindow(HWND hwnd);
vl_wire::WinRecord RecordOf(const Window& w);  // TableMutex held

// What anyone can know of a window, ours or another process's.
struct WindowInfo {
  vl_wire::WinRecord rec;
  RECT screen{};
  bool visible = false;  // WS_VISIBLE on the window and all its ancestors
  bool local = false;
};
bool DescribeWindow(HWND hwnd, WindowInfo* info);
// The thread that serves a window of another process (cached: handles are never
// reused). false (ERROR_INVALID_WINDOW_HANDLE) when there is no such window.
bool RemoteOwner(HWND hwnd, uint32_t* pid, uint32_t* tid);
void ForgetRemote(HWND hwnd);

std::shared_ptr<WindowClass> FindClass(LPCWSTR nameOrAtom);

// Broker questions.
bool BrokerHwnd(const std::string& frame, HWND* out);
std::vector<HWND> BrokerList(uint8_t mode, uint32_t arg);

constexpr uint32_t kDesktopHandle = 0x00010010u;
inline HWND DesktopHwnd() { return LongToHwnd(static_cast<LONG>(kDesktopHandle)); }
RECT DesktopRect();

// Operations carried out by a window's own thread (also reached through VLM_OP).
LRESULT ApplyOp(HWND hwnd, const VlOp& op);
// Runs an operation on a window of another thread or process: its result, or 0
// (with the last error set) when that thread does not answer in time.
LRESULT RunOp(HWND hwnd, const VlOp& op);

}  // namespace vl_user
