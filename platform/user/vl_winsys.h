#pragma once
// Our own additions to the window layer: the runtime folder, waitable handles,
// the GUI toolkit hook and foreign windows.
#include <string>

#include "platform/user/winuser.h"

// The per-user runtime folder that holds the broker's socket and the message
// endpoints: $VL_RUNTIME_DIR, else $XDG_RUNTIME_DIR/vantrel, else /tmp/vantrel-<uid>.
// Created with mode 0700 when missing; FALSE (and a reason) when it exists but is
// not a folder of this user closed to everyone else.
BOOL VlGetRuntimeDir(std::string* dir, std::string* reason);

// ---- waitable handles ------------------------------------------------------
// MsgWaitForMultipleObjects waits on file descriptors that poll readable while the
// object is signalled (an eventfd, a pidfd, a pipe). These wrap one as a HANDLE.
HANDLE VlHandleFromFd(int fd);
int VlFdFromHandle(HANDLE handle);

// ---- GUI toolkit hook -------------------------------------------------------
// A thread whose loop belongs to a toolkit (a wxWidgets event loop) hands the layer
// a "wake me" callback. Whenever the thread has something to handle (a posted or
// sent message, a due timer), the layer calls `wake(context)` from another thread;
// the toolkit then pumps on its own thread:
//   while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) { TranslateMessage(&m); DispatchMessage(&m); }
// (PeekMessage also serves the sends waiting for the thread). `wake` must only
// schedule the pump (wxWakeUpIdle, CallAfter): it must not block. The callback is
// called again after the thread has pumped and new work arrives. A null `wake`
// removes the hook.
typedef void (*VLWAKEPROC)(void* context);
BOOL VlSetThreadWakeCallback(VLWAKEPROC wake, void* context);
// Alternatively a loop can watch this descriptor (readable while the calling
// thread has work); it stays owned by the layer.
int VlGetThreadWaitFd();

// ---- foreign windows ---------------------------------------------------------
// A process may publish windows it does not draw itself (top-level X windows of
// other programs, the pages of a browser) in the window table, so that FindWindow,
// EnumWindows, GetWindowText, GetWindowRect, WindowFromPoint and
// GetWindowThreadProcessId see them like any other window.
//
// The window belongs to the calling thread, which must pump messages. Calls made
// on it from anywhere (ShowWindow, SetWindowPos/MoveWindow, SetForegroundWindow,
// SetWindowText, EnableWindow, WM_CLOSE ...) update the table and reach `proc` on
// that thread as the usual notifications (WM_SHOWWINDOW, WM_SIZE with
// SIZE_MAXIMIZED/SIZE_MINIMIZED/SIZE_RESTORED, WM_WINDOWPOSCHANGED with a
// WINDOWPOS, WM_ACTIVATE, WM_SETTEXT, WM_ENABLE, WM_CLOSE), so that the publisher
// can carry them out on the real window. A null `proc` uses DefWindowProc (WM_CLOSE
// then removes the window). VlUpdateForeignWindow mirrors a change seen on the
// real window into the table without notifying `proc`.
struct VlForeignWindow {
  LPCWSTR className;  // required, at most 256 characters
  LPCWSTR title;      // may be null
  RECT rect;          // screen coordinates (relative to the parent for a child)
  DWORD processId;    // the process that really owns the window (0: this process)
  BOOL visible;
  HWND parent;  // null for a top-level window, else a foreign window of this thread
  DWORD style;  // WS_VISIBLE is taken from `visible`
  DWORD exStyle;
};
HWND VlRegisterForeignWindow(const VlForeignWindow* info, WNDPROC proc);
BOOL VlUpdateForeignWindow(HWND hwnd, const VlForeignWindow* info);
BOOL VlRemoveForeignWindow(HWND hwnd);

// The screen rectangle that GetWindowRect(GetDesktopWindow()) and maximised
// windows use (0,0,1920,1080 until the display layer tells the real one).
void VlSetDesktopRect(const RECT* rect);

// ---- one read of another process's window ----------------------------------------
// While one lives on a thread, what the thread asks of the broker about another
// process's window (class, text, styles, place) is asked once and then reused, so a
// read that looks at one window several times costs one round trip. Keep it to one
// short read: changes made meanwhile are not seen.
class CVlWindowReadScope {
 public:
  CVlWindowReadScope();
  ~CVlWindowReadScope();
  CVlWindowReadScope(const CVlWindowReadScope&) = delete;
  CVlWindowReadScope& operator=(const CVlWindowReadScope&) = delete;

 private:
  void* outer_;
};

// ---- diagnostics -------------------------------------------------------------
// The process id of the broker this process talks to (0 when none is reachable).
DWORD VlGetBrokerProcessId();

// ---- get-message hooks ------------------------------------------------------
// Procedures called with each message that GetMessage or PeekMessage hands to a thread
// of this process, before the caller sees it: code HC_ACTION (0), wParam PM_REMOVE or
// PM_NOREMOVE, lParam the MSG (which the procedure may change). `threadId` 0 covers
// every thread of this process; threads of other processes are never hooked. The
// procedure runs on the retrieving thread. VlAddGetMessageHook returns 0 when the
// procedure is null or the thread is not one of this process.
typedef LRESULT (*VLGETMESSAGEPROC)(int code, WPARAM removeFlag, LPARAM msg);
UINT_PTR VlAddGetMessageHook(VLGETMESSAGEPROC proc, DWORD threadId);
BOOL VlRemoveGetMessageHook(UINT_PTR hook);
