// Get-message hooks: a list of procedures per process, called on the retrieving thread.
#include "platform/user/lib/getmessage_hooks.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/hresult.h"
#include "platform/user/vl_winsys.h"

namespace {

struct GetMessageHook {
  VLGETMESSAGEPROC proc;
  DWORD threadId;
  std::atomic<bool> active{true};
};

std::mutex g_lock;
std::vector<std::shared_ptr<GetMessageHook>> g_hooks;  // newest first
std::atomic<int> g_count{0};                           // lets retrieval skip the lock when none is set

bool ThreadOfThisProcess(DWORD tid) {
  struct stat info;
  return stat(("/proc/self/task/" + std::to_string(tid)).c_str(), &info) == 0;
}

}  // namespace

UINT_PTR VlAddGetMessageHook(VLGETMESSAGEPROC proc, DWORD threadId) {
  if (!proc || (threadId != 0 && !ThreadOfThisProcess(threadId))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto hook = std::make_shared<GetMessageHook>();
  hook->proc = proc;
  hook->threadId = threadId;
  std::lock_guard<std::mutex> guard(g_lock);
  g_hooks.insert(g_hooks.begin(), hook);
  ++g_count;
  return reinterpret_cast<UINT_PTR>(hook.get());
}

BOOL VlRemoveGetMessageHook(UINT_PTR handle) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = std::find_if(g_hooks.begin(), g_hooks.end(),
                         [&](const auto& h) { return reinterpret_cast<UINT_PTR>(h.get()) == handle; });
  if (it == g_hooks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  (*it)->active = false;
  g_hooks.erase(it);
  --g_count;
  return TRUE;
}

namespace vl_user {

void CallGetMessageHooks(UINT removeFlags, MSG* msg) {
  if (g_count == 0) return;
  std::vector<std::shared_ptr<GetMessageHook>> hooks;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    hooks = g_hooks;  // called without the lock, so a procedure may add or remove hooks
  }
  const DWORD tid = GetCurrentThreadId();
  for (const auto& hook : hooks) {
    if (hook->active && (hook->threadId == 0 || hook->threadId == tid)) {
      hook->proc(0, removeFlags & PM_REMOVE, reinterpret_cast<LPARAM>(msg));
    }
  }
}

}  // namespace vl_user
