#include "platform/ui/testing/desktop_fixture_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/end_with_parent.h"
#include "platform/base/systime.h"
#include "platform/user/winuser.h"

CFixture::CFixture(const char* path) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    EndWithParent(parent, SIGTERM);  // even a test that aborts
    dup2(fds[1], 1);
    close(fds[0]);
    execl(path, path, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  out_ = fds[0];
}

CFixture::~CFixture() { Kill(); }

void CFixture::Kill() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (out_ >= 0) close(out_);
  out_ = -1;
}

std::string CFixture::NextLine(int ms) {
  ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
  for (;;) {
    size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    ULONGLONG now = GetTickCount64();
    if (now >= end || out_ < 0) return std::string();
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(end - now)) <= 0) continue;
    char chunk[4096];
    ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return std::string();
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

namespace {

BOOL CALLBACK_CollectControl(HWND h, LPARAM context) {
  (*reinterpret_cast<std::map<int, HWND>*>(context))[GetDlgCtrlID(h)] = h;
  return TRUE;
}

}  // namespace

bool CFixture::WaitForDialog(HWND* dialog, std::map<int, HWND>* controls) {
  if (!Expect("ready", 20000)) return false;
  *dialog = nullptr;
  for (int i = 0; i < 100 && !*dialog; ++i, Sleep(50)) *dialog = FindWindow(L"#32770", L"Fixture dialog");
  if (!*dialog) return false;
  // The handles follow wx's layout: the nested "OK" button is placed last.
  for (int i = 0; i < 100; ++i, Sleep(50)) {
    controls->clear();
    EnumChildWindows(*dialog, &CALLBACK_CollectControl, reinterpret_cast<LPARAM>(controls));
    RECT r{};
    if (controls->count(1005) && GetWindowRect((*controls)[1005], &r) && r.right - r.left == 80) return true;
  }
  return false;
}
