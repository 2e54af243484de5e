#include "client/web/ferrund/action/hookprocessor.h"

#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "client/common/log/log.h"
#include "client/web/ferrund/action/hooksection.h"
#include "platform/base/module.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/com/loader.h"
#include "platform/input/hooks.h"
#include "platform/user/vl_winsys.h"
#include "platform/user/winuser.h"

namespace {

constexpr int kPipeWaitMs = 5000;
const wchar_t kHolderClass[] = L"VlCopyDataHolderWindow";

// The module this code is linked into: the package library, or a program that exports
// its symbols.
HMODULE OwnModule() {
  static HMODULE module = [] {
    void* handle = dlopen(ThisModulePath().c_str(), RTLD_LAZY | RTLD_NOLOAD);
    return handle ? handle : dlopen(nullptr, RTLD_LAZY);
  }();
  return module;
}

// A message-only window whose only use is to be the sender of a WM_COPYDATA.
class CopyDataHolderWindow {
 public:
  CopyDataHolderWindow() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = kHolderClass;
    if (RegisterClass(&wc) || GetLastError() == DWORD(ERROR_CLASS_ALREADY_EXISTS)) {
      m_hwnd = CreateWindowEx(0, kHolderClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
  }
  ~CopyDataHolderWindow() {
    if (m_hwnd) DestroyWindow(m_hwnd);
  }
  HWND Hwnd() const { return m_hwnd; }

  LRESULT SendCopyData(HWND target, int count, const void* data) {
    if (count > hook_section::DataSize()) VL_LOG_INFO(L"Destination data buffer not large enough");
    std::vector<char> copy(static_cast<const char*>(data), static_cast<const char*>(data) + count);
    COPYDATASTRUCT payload{1, static_cast<DWORD>(count), copy.data()};
    return SendMessage(target, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hwnd), reinterpret_cast<LPARAM>(&payload));
  }

 private:
  HWND m_hwnd = nullptr;
};

}  // namespace

HookProcessor::~HookProcessor() { Dispose(); }

bool HookProcessor::Initialize(const std::string& procName, int hookType, HWND window, int communicationType) {
  m_window = window;
  m_pipe = -1;
  m_communicationType = communicationType;
  if (m_communicationType == 1) CreateReturnPipe();
  return InstallWindowsHook(procName, hookType);
}

bool HookProcessor::InstallWindowsHook(const std::string& procName, int hookType) {
  auto proc = GetProcAddressAs<HOOKPROC>(OwnModule(), procName.c_str());
  if (!proc) {
    VL_LOG_INFO(L"Unable to get address of hook procedure named ");
    VL_LOG_INFO(Utf8ToWide(procName));
    return false;
  }
  const DWORD thread = m_window ? GetWindowThreadProcessId(m_window, nullptr) : 0;
  m_hook = SetWindowsHookExW(hookType, proc, OwnModule(), thread);
  if (!m_hook) {
    VL_LOG_INFO(L"Unable to set windows hook");
    return false;
  }
  return true;
}

void HookProcessor::UninstallWindowsHook() {
  if (m_hook) UnhookWindowsHookEx(m_hook);
}

void HookProcessor::Dispose() {
  if (m_pipe >= 0) {
    close(m_pipe);
    unlink(m_pipePath.c_str());
    m_pipe = -1;
  }
  if (m_hook) {
    UninstallWindowsHook();
    m_hook = nullptr;
  }
}

std::string HookProcessor::PipePath(DWORD processId) {
  std::string dir, reason;
  if (!VlGetRuntimeDir(&dir, &reason)) return "";
  return dir + "/IEDriverPipe" + std::to_string(processId);
}

bool HookProcessor::CreateReturnPipe() {
  const std::string path = PipePath(static_cast<DWORD>(getpid()));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  int fd = -1;
  if (!path.empty() && path.size() < sizeof(address.sun_path)) {
    std::memcpy(address.sun_path, path.c_str(), path.size());
    fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    unlink(path.c_str());  // a socket left by an earlier process with our id
    if (fd >= 0 && (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                    chmod(path.c_str(), 0600) != 0 || listen(fd, 255) != 0)) {
      close(fd);
      fd = -1;
    }
  }
  if (fd < 0) {
    VL_LOG_INFO(L"Failed to create named pipe. Communication back from browser will not work.");
    return false;
  }
  m_pipe = fd;
  m_pipePath = path;
  VL_LOG_INFO(L"Created named pipe " + Utf8ToWide(path));
  return true;
}

bool HookProcessor::PushData(int count, const void* data) {
  if (!m_hook) {
    VL_LOG_INFO(L"No hook procedure has been set");
    return false;
  }
  CopyDataHolderWindow holder;
  holder.SendCopyData(m_window, count, data);
  return true;
}

bool HookProcessor::PushData(const std::wstring& text) {
  const std::u16string units = WideToUtf16(text);  // as a wide string travels
  return PushData(static_cast<int>(units.size() * 2), units.data());
}

int HookProcessor::PullData(std::vector<char>* data) {
  VL_LOG_TRACE(L"Waiting for connection from browser via named pipe");
  int connection = -1;
  if (m_pipe >= 0) {
    pollfd ready{m_pipe, POLLIN, 0};
    if (poll(&ready, 1, kPipeWaitMs) == 1) connection = accept4(m_pipe, nullptr, nullptr, SOCK_CLOEXEC);
  }
  if (connection < 0) {
    VL_LOG_INFO(L"No connection received from browser via named pipe");
    return static_cast<int>(data->size());
  }
  VL_LOG_INFO(L"Connection from browser established via named pipe");
  pollfd readable{connection, POLLIN, 0};
  if (poll(&readable, 1, kPipeWaitMs) == 1) {
    // The message's full length first, so that nothing of it is cut off.
    ssize_t length = recv(connection, nullptr, 0, MSG_PEEK | MSG_TRUNC);
    if (length > 0) {
      std::vector<char> message(static_cast<size_t>(length));
      ssize_t got = recv(connection, message.data(), message.size(), 0);
      if (got > 0) data->insert(data->end(), message.begin(), message.begin() + got);
    }
  }
  close(connection);
  return static_cast<int>(data->size());
}
