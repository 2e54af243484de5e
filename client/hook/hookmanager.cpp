#include "client/hook/hookmanager.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "client/common/log/log.h"
#include "platform/base/module.h"
#include "platform/base/systime.h"
#include "platform/user/winuser.h"

extern char** environ;

namespace {

std::mutex g_instance_lock;
CHookManager* g_instance = nullptr;
std::string g_host_folder;

constexpr DWORD kCloseWaitMs = 2000;
constexpr DWORD kStartWaitMs = 10000;
constexpr DWORD kPollMs = 50;
// A host that takes longer than this to answer a control message counts as hung.
constexpr UINT kSendTimeoutMs = 5000;

HWND FindHost() { return FindWindow(BRANNICK64_CLASS, BRANNICK64_TITLE); }

std::string HostPath() {
  std::string folder = g_host_folder.empty() ? ThisModuleFolder() : g_host_folder;
  return folder + "/Brannick64";
}

// The started host, watched through a pipe whose writing end only the host holds:
// the reading end reports the host's end.
struct StartedHost {
  pid_t pid = -1;
  int watch = -1;
  bool Ended() const {
    pollfd p{watch, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLIN));
  }
};

BOOL SpawnHost(StartedHost* host, std::string* reason) {
  const std::string path = HostPath();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    *reason = std::strerror(errno);
    return FALSE;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  // It keeps none of this process's files: none of its output, which a caller may read to
  // the end, and no other descriptor it was left.
  for (int standard = 0; standard <= 2; ++standard)
    posix_spawn_file_actions_addopen(&actions, standard, "/dev/null", standard ? O_WRONLY : O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 4);
  // Started by its absolute path beside this module, never through the search path; told
  // which process it serves, so that it ends with it.
  std::string starter = std::to_string(getpid());
  char* argv[] = {const_cast<char*>(path.c_str()), starter.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    *reason = path + ": " + std::strerror(rc);
    return FALSE;
  }
  host->pid = pid;
  host->watch = fds[0];
  // The host outlives the wait; this reaps it whenever it ends.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return TRUE;
}

}  // namespace

CHookManager* CHookManager::GetInstance() {
  std::lock_guard<std::mutex> guard(g_instance_lock);
  if (!g_instance) g_instance = new CHookManager;
  return g_instance;
}

CHookManager::~CHookManager() {
  m_hooking = 0;
  std::lock_guard<std::mutex> guard(g_instance_lock);
  if (g_instance == this) g_instance = nullptr;
}

void CHookManager::SetHostFolder(const std::string& folder) { g_host_folder = folder; }

int GetSystemBits() { return sizeof(void*) == 8 ? 64 : 32; }

bool IsWindows7() { return false; }

int CloseBrannick64() {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kCloseWaitMs) {
    HWND host = FindHost();
    if (!host) break;
    PostMessage(host, WM_DESTROY, 0, 0);
    Sleep(kPollMs);
  }
  return FindHost() ? 0 : 1;
}

int CHookManager::StartHook(int mode) {
  VL_LOG_INFO(L"获取系统信息：64位操作系统");
  if (!CloseBrannick64()) {
    VL_LOG_ERROR(L"close brannick64 failed.");
    return 0;
  }
  // A window kept from an earlier start belongs to the host just closed.
  m_hostWnd = nullptr;
  StartedHost host;
  std::string reason;
  if (!SpawnHost(&host, &reason)) {
    VL_LOG_ERROR("Brannick64 could not be started: " + reason);
    VL_LOG_ERROR(L"X64位钩子进程启动失败");
    return 0;
  }
  VL_LOG_INFO(L"Brannick64  BeginHook  成功。");
  const DWORD start = GetTickCount();
  while (!m_hostWnd && GetTickCount() - start < kStartWaitMs) {
    m_hostWnd = FindHost();
    if (m_hostWnd || host.Ended()) break;
    Sleep(kPollMs);
  }
  close(host.watch);
  if (!m_hostWnd) {
    VL_LOG_ERROR(L"X64位钩子进程启动失败");
    return 0;
  }
  DWORD_PTR answer = 0;
  if (!SendMessageTimeout(m_hostWnd, WM_HOOK_BEGIN, WPARAM(mode), 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &answer) ||
      HRESULT(answer) == E_FAIL) {
    VL_LOG_ERROR(L"Brannick64 did not begin the hook");
    PostMessage(m_hostWnd, WM_HOOK_STOP, 0, 0);
    m_hostWnd = nullptr;
    return 0;
  }
  m_hooking = 1;
  return 1;
}

int CHookManager::StopHook() {
  VL_LOG_ENTER();
  if (m_hostWnd) PostMessage(m_hostWnd, WM_HOOK_STOP, 0, 0);
  m_hostWnd = nullptr;
  m_hooking = 0;
  return 1;
}

int CHookManager::IsHooking() {
  VL_LOG_ENTER();
  return m_hooking;
}

void CHookManager::SetCallBackWnd(HWND window) {
  VL_LOG_ENTER();
  if (m_hostWnd) PostMessage(m_hostWnd, WM_HOOK_SET_TARGET, WPARAM(uint32_t(HandleToLong(window))), 0);
}

void CHookManager::AddListenMsg(UINT message) {
  VL_LOG_ENTER();
  DWORD_PTR answer = 0;
  if (m_hostWnd)
    SendMessageTimeout(m_hostWnd, WM_HOOK_ADD_LISTEN, message, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &answer);
}
