// Windows and messages across real processes: the test peer program (winsys_peer)
// and the broker winsysd, in a private runtime folder.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/systime.h"
#include "platform/user/common/protocol.h"
#include "platform/user/common/runtime_dir.h"
#include "platform/user/testing/private_runtime_dir.h"
#include "platform/user/tests/test_env.h"
#include "platform/user/tests/winsys_peer.h"
#include "platform/user/vl_winsys.h"

namespace {

// One running winsys_peer.
class Peer {
 public:
  // `env`: NAME=value settings of its own (e.g. another runtime folder).
  explicit Peer(std::vector<std::string> args, std::vector<std::string> env = {}) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      for (auto& e : env) putenv(&e[0]);
      std::vector<char*> argv{const_cast<char*>(WINSYS_PEER)};
      for (auto& a : args) argv.push_back(&a[0]);
      argv.push_back(nullptr);
      execv(WINSYS_PEER, argv.data());
      _exit(127);
    }
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[128];
    while (fgets(line, sizeof line, f)) {
      int h;
      if (sscanf(line, "HWND %d", &h) == 1) windows_.push_back(LongToHwnd(h));
      if (std::string(line) == "READY\n") break;
    }
    fclose(f);
  }
  ~Peer() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  HWND hwnd(size_t i = 0) const { return i < windows_.size() ? windows_[i] : nullptr; }
  const std::vector<HWND>& windows() const { return windows_; }
  pid_t pid() const { return pid_; }
  // Waits for the process's end; its exit status.
  int Reap() {
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return status;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  std::vector<HWND> windows_;
};

LRESULT OwnProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PEER_ECHO) return static_cast<LRESULT>(wParam) + lParam;
  return DefWindowProc(h, msg, wParam, lParam);
}

HWND OwnWindow(const wchar_t* title) {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnProc;
    wc.lpszClassName = L"VlE2EOwn";
    RegisterClass(&wc);
    registered = true;
  }
  return CreateWindowEx(0, L"VlE2EOwn", title, WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

std::wstring TextOf(HWND h) {
  std::wstring buf(512, L'\0');
  int n = GetWindowText(h, &buf[0], static_cast<int>(buf.size()));
  buf.resize(static_cast<size_t>(n));
  return buf;
}

template <class F>
bool WaitUntil(F condition, ULONGLONG ms = 5000) {
  ULONGLONG start = GetTickCount64();
  while (!condition()) {
    if (GetTickCount64() - start > ms) return false;
    Sleep(10);
  }
  return true;
}

bool ProcessGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  return text.empty() || text.find(") Z") != std::string::npos;
}

std::vector<HWND> g_list;
BOOL Collect(HWND h, LPARAM) {
  g_list.push_back(h);
  return TRUE;
}

// A raw connection to the broker, for what no well-behaved client says.
int ConnectBroker(const std::string& dir = TestRuntimeDir()) {
  sockaddr_un addr;
  vl_wire::MakeAddress(vl_wire::BrokerSocketPath(dir), &addr);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  timeval tv{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  return fd;
}

// The broker's answer: the code of its kError refusal (0 for any other answer),
// and whether it closed the connection afterwards. A close that finds bytes the broker
// had not read yet arrives as a reset, after the answer: that is closed too.
uint32_t RefusalOf(int fd, bool* closed) {
  std::string body;
  uint32_t code = 0;
  if (vl_wire::RecvFrame(fd, &body, vl_wire::kMaxBrokerFrame)) {
    vl_wire::Reader r(body);
    if (r.U16() == vl_wire::kError) code = r.U32();
  }
  char byte;
  ssize_t n = recv(fd, &byte, 1, 0);
  *closed = n == 0 || (n < 0 && errno == ECONNRESET);
  return code;
}

std::string Greeting(uint32_t pid) {
  vl_wire::Writer w(vl_wire::kHello);
  w.U32(pid).U32(vl_wire::kProtocolVersion);
  return w.Finish();
}

}  // namespace

TEST(CrossProcess, PostAndSendBothWays) {
  Peer peer({"serve", "E2E Peer One"});
  ASSERT_NE(peer.hwnd(), nullptr);
  EXPECT_EQ(FindWindow(kPeerClass, L"E2E Peer One"), peer.hwnd());
  DWORD pid = 0;
  EXPECT_NE(GetWindowThreadProcessId(peer.hwnd(), &pid), 0u);
  EXPECT_EQ(pid, static_cast<DWORD>(peer.pid()));
  EXPECT_TRUE(IsWindowVisible(peer.hwnd()));

  EXPECT_EQ(SendMessage(peer.hwnd(), WM_PEER_ECHO, 40, 2), 42);

  HWND mine = OwnWindow(L"e2e receiver");
  ASSERT_TRUE(PostMessage(peer.hwnd(), WM_PEER_POSTBACK, reinterpret_cast<WPARAM>(mine), 7));
  MSG m{};
  ASSERT_TRUE(WaitUntil([&] { return PeekMessage(&m, mine, WM_PEER_ANSWER, WM_PEER_ANSWER, PM_REMOVE); }));
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_EQ(m.lParam, static_cast<LPARAM>(peer.pid()));

  EXPECT_TRUE(SetWindowText(peer.hwnd(), L"Renamed 名前"));
  EXPECT_EQ(TextOf(peer.hwnd()), L"Renamed 名前");
  EXPECT_EQ(FindWindow(nullptr, L"renamed 名前"), peer.hwnd());
  // The peer answers WM_GETTEXT itself, and the text comes back into our buffer.
  wchar_t buf[8];
  EXPECT_EQ(SendMessage(peer.hwnd(), WM_GETTEXT, 8, reinterpret_cast<LPARAM>(buf)), 7);
  EXPECT_STREQ(buf, L"Renamed");

  // Operations on another process's window are carried out by its thread.
  EXPECT_TRUE(MoveWindow(peer.hwnd(), 5, 6, 70, 80, TRUE));
  RECT r;
  GetWindowRect(peer.hwnd(), &r);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.bottom, 86);
  EXPECT_TRUE(ShowWindow(peer.hwnd(), SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(peer.hwnd()));
  DestroyWindow(mine);
}

// Inside a read scope another process's window is looked up once; after it, afresh.
TEST(CrossProcess, AReadScopeReusesItsFirstLookOnlyWhileItLasts) {
  Peer peer({"serve", "Scoped peer"});
  ASSERT_NE(peer.hwnd(), nullptr);
  {
    CVlWindowReadScope scope;
    EXPECT_EQ(TextOf(peer.hwnd()), L"Scoped peer");
    ASSERT_TRUE(SetWindowText(peer.hwnd(), L"Renamed peer"));
    EXPECT_EQ(TextOf(peer.hwnd()), L"Scoped peer");
    {
      CVlWindowReadScope inner;  // an inner scope shares the outer one's answers
    }
    EXPECT_EQ(TextOf(peer.hwnd()), L"Scoped peer");
  }
  EXPECT_EQ(TextOf(peer.hwnd()), L"Renamed peer");
}

// One pump takes in all that other processes already wrote to us, on a connection not yet
// accepted too: here the peer posted and ended while we pumped nothing.
TEST(CrossProcess, OnePumpTakesInWhatAnEndedPeerPosted) {
  Peer peer({"serve", "E2E Ended"});
  ASSERT_NE(peer.hwnd(), nullptr);
  HWND mine = OwnWindow(L"e2e ended");
  ASSERT_TRUE(PostMessage(peer.hwnd(), WM_PEER_POSTBACK, reinterpret_cast<WPARAM>(mine), 7));
  ASSERT_TRUE(PostMessage(peer.hwnd(), WM_PEER_QUIT, 0, 0));
  peer.Reap();
  MSG m{};
  ASSERT_TRUE(PeekMessage(&m, mine, WM_PEER_ANSWER, WM_PEER_ANSWER, PM_REMOVE));
  EXPECT_EQ(m.wParam, 7u);
  DestroyWindow(mine);
}

TEST(CrossProcess, CopyDataCarriesALargePayload) {
  Peer peer({"serve", "E2E CopyData"});
  std::vector<BYTE> bytes(16u << 20);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>((i * 2654435761u) >> 24);
  COPYDATASTRUCT cds{1248, static_cast<DWORD>(bytes.size()), bytes.data()};
  EXPECT_EQ(SendMessage(peer.hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), PeerChecksum(cds));
  COPYDATASTRUCT empty{5, 0, nullptr};
  EXPECT_EQ(SendMessage(peer.hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty)), PeerChecksum(empty));
}

TEST(CrossProcess, RecordsTravelByTheirCodec) {
  Peer peer({"serve", "E2E Record"});
  RegisterPeerTextCodec();
  const std::string text("a\0b \xE4\xB8\xAD <&'\">", 12);
  BOOL sent = FALSE;
  EXPECT_EQ(SendRecordMessage(peer.hwnd(), WM_PEER_RECORD, 0, "text", &text, &sent), PeerChecksum(text));
  EXPECT_TRUE(sent);
  // A codec the receiver lacks, or the sender lacks: not sent.
  RegisterRecordCodec("ours only", {[](const void*) { return std::string("x"); },
                                    [](const std::string&) -> std::shared_ptr<void> { return nullptr; }});
  EXPECT_EQ(SendRecordMessage(peer.hwnd(), WM_PEER_RECORD, 0, "ours only", &text, &sent), 0);
  EXPECT_FALSE(sent);
  EXPECT_EQ(SendRecordMessage(peer.hwnd(), WM_PEER_RECORD, 0, "nobody's", &text, &sent), 0);
  EXPECT_FALSE(sent);
  // The peer still serves plain sends afterwards.
  EXPECT_EQ(SendMessage(peer.hwnd(), WM_PEER_ECHO, 2, 3), 5);
}

TEST(CrossProcess, NestedSendsBetweenTwoProcesses) {
  Peer peer({"serve", "E2E Nested"});
  HWND mine = OwnWindow(L"e2e nested");
  // The peer sends back to us while we wait for it; we serve that send meanwhile.
  EXPECT_EQ(SendMessage(peer.hwnd(), WM_PEER_RELAY, reinterpret_cast<WPARAM>(mine), 5), 1000 + 5 + 1);
  DestroyWindow(mine);
}

TEST(CrossProcess, SendTimeoutToAHungWindow) {
  Peer peer({"serve", "E2E Hung"});
  HWND mine = OwnWindow(L"e2e hung receiver");
  ULONGLONG posted = GetTickCount64();
  ASSERT_TRUE(PostMessage(peer.hwnd(), WM_PEER_SLEEP, 9000, 0));
  Sleep(100);
  DWORD_PTR result = 1;
  ULONGLONG start = GetTickCount64();
  // Timed out before the peer took it: withdrawn, it must never run (and post back 5).
  EXPECT_FALSE(
      SendMessageTimeout(peer.hwnd(), WM_PEER_POSTBACK, reinterpret_cast<WPARAM>(mine), 5, SMTO_NORMAL, 300, &result));
  ULONGLONG took = GetTickCount64() - start;
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_EQ(result, 0u);
  EXPECT_GE(took, 290u);
  EXPECT_LT(took, 1500u);

  // Once it has not looked at its queue for 5 s it counts as hung: no waiting at all.
  Sleep(static_cast<DWORD>(5300 - std::min<ULONGLONG>(GetTickCount64() - posted, 5300)));
  start = GetTickCount64();
  EXPECT_FALSE(SendMessageTimeout(peer.hwnd(), WM_PEER_ECHO, 1, 1, SMTO_ABORTIFHUNG, 3000, &result));
  EXPECT_LT(GetTickCount64() - start, 500u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));

  // Awake again: our own post-back comes after anything the withdrawn send would have done.
  ASSERT_TRUE(PostMessage(peer.hwnd(), WM_PEER_POSTBACK, reinterpret_cast<WPARAM>(mine), 7));
  MSG m{};
  std::vector<WPARAM> answers;
  ASSERT_TRUE(WaitUntil(
      [&] {
        while (PeekMessage(&m, mine, WM_PEER_ANSWER, WM_PEER_ANSWER, PM_REMOVE)) answers.push_back(m.wParam);
        return !answers.empty() && answers.back() == 7;
      },
      30000));
  EXPECT_EQ(answers, std::vector<WPARAM>{7});
  DestroyWindow(mine);
}

TEST(CrossProcess, ReceiverCrashDuringSendFailsTheSender) {
  Peer peer({"serve", "E2E Crash"});
  HWND h = peer.hwnd();
  ULONGLONG start = GetTickCount64();
  DWORD_PTR result = 1;
  EXPECT_FALSE(SendMessageTimeout(h, WM_PEER_CRASH, 0, 0, SMTO_NORMAL, 20000, &result));
  EXPECT_LT(GetTickCount64() - start, 5000u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_TRUE(WIFSIGNALED(peer.Reap()));
  // Its windows went with it.
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(PostMessage(h, WM_PEER_ECHO, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(SendMessage(h, WM_PEER_ECHO, 1, 1), 0);
}

TEST(CrossProcess, HandleOfAProcessThatExitedFails) {
  Peer peer({"serve", "E2E Exit"});
  HWND h = peer.hwnd();
  EXPECT_EQ(SendMessage(h, WM_PEER_ECHO, 1, 1), 2);  // known and connected to
  PostMessage(h, WM_PEER_QUIT, 0, 0);
  EXPECT_EQ(peer.Reap(), 0);
  EXPECT_FALSE(IsWindow(h));
  DWORD_PTR result;
  EXPECT_FALSE(SendMessageTimeout(h, WM_PEER_ECHO, 1, 1, SMTO_NORMAL, 5000, &result));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(PostMessage(h, WM_PEER_ECHO, 0, 0));
  EXPECT_EQ(TextOf(h), L"");
}

TEST(CrossProcess, HandlesAreUniqueAcrossProcesses) {
  std::vector<std::unique_ptr<Peer>> peers;
  for (int i = 0; i < 3; ++i)
    peers.push_back(std::make_unique<Peer>(std::vector<std::string>{"many", "40", "E2E Many"}));
  std::set<LONG> all;
  size_t count = 0;
  for (auto& p : peers) {
    EXPECT_EQ(p->windows().size(), 40u);
    for (HWND h : p->windows()) all.insert(HandleToLong(h));
    count += p->windows().size();
  }
  std::vector<HWND> own;
  for (int i = 0; i < 40; ++i) own.push_back(OwnWindow(L"own"));
  for (HWND h : own) all.insert(HandleToLong(h));
  EXPECT_EQ(all.size(), count + own.size());
  for (HWND h : own) DestroyWindow(h);
}

TEST(CrossProcess, EnumerationOrderAndParentOwnerSemantics) {
  Peer peer({"tree", "E2E Tree"});
  ASSERT_EQ(peer.windows().size(), 6u);
  HWND top = peer.hwnd(0), c1 = peer.hwnd(1), g = peer.hwnd(2), c2 = peer.hwnd(3), popup = peer.hwnd(4),
       owned = peer.hwnd(5);
  g_list.clear();
  EnumChildWindows(top, Collect, 0);
  EXPECT_EQ(g_list, (std::vector<HWND>{c1, g, c2}));
  EXPECT_EQ(GetParent(c1), top);
  EXPECT_EQ(GetParent(popup), top);
  EXPECT_EQ(GetParent(owned), nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  EXPECT_EQ(GetAncestor(g, GA_ROOT), top);
  EXPECT_EQ(GetDlgItem(top, 13), c2);
  RECT r;
  GetWindowRect(g, &r);
  EXPECT_EQ(r.left, 300 + 10 + 1);
  EXPECT_EQ(r.top, 200 + 20 + 2);
  EXPECT_EQ(WindowFromPoint(POINT{312, 223}), g);

  // Newest on top; bringing one to the foreground puts it above the others.
  g_list.clear();
  EnumWindows(Collect, 0);
  auto pos = [](HWND h) { return std::find(g_list.begin(), g_list.end(), h) - g_list.begin(); };
  EXPECT_LT(pos(owned), pos(popup));
  EXPECT_LT(pos(popup), pos(top));
  EXPECT_TRUE(SetForegroundWindow(c1));  // its top-level window comes forward
  EXPECT_EQ(GetForegroundWindow(), top);
  g_list.clear();
  EnumWindows(Collect, 0);
  EXPECT_EQ(g_list.front(), top);
}

TEST(CrossProcess, BrokerRestartKeepsWindowsNumbersAndHandles) {
  Peer peer({"serve", "E2E Restart"});
  UINT shared = RegisterWindowMessage(kPeerSharedMessage);
  HWND mine = OwnWindow(L"e2e restart own");
  pid_t broker = static_cast<pid_t>(VlGetBrokerProcessId());
  ASSERT_GT(broker, 0);
  ASSERT_EQ(kill(broker, SIGKILL), 0);
  ASSERT_TRUE(WaitUntil([&] { return ProcessGone(broker); }));

  // Both processes register their windows with the new broker.
  EXPECT_TRUE(WaitUntil([&] { return FindWindow(kPeerClass, L"E2E Restart") == peer.hwnd(); }));
  EXPECT_TRUE(WaitUntil([&] { return FindWindow(L"VlE2EOwn", L"e2e restart own") == mine; }));
  EXPECT_NE(static_cast<pid_t>(VlGetBrokerProcessId()), broker);
  EXPECT_EQ(SendMessage(peer.hwnd(), WM_PEER_ECHO, 2, 3), 5);
  EXPECT_EQ(static_cast<UINT>(SendMessage(peer.hwnd(), WM_PEER_REGMSG, 0, 0)), shared);
  // The new broker never hands out a handle that the old one may have given.
  Peer later({"many", "3", "E2E After Restart"});
  for (HWND h : later.windows()) {
    EXPECT_GT(static_cast<uint32_t>(HandleToLong(h)), static_cast<uint32_t>(HandleToLong(mine)));
    EXPECT_GT(static_cast<uint32_t>(HandleToLong(h)), static_cast<uint32_t>(HandleToLong(peer.hwnd())));
  }
  DestroyWindow(mine);
}

// A script host reads a child's output to its end: a broker the child started must not
// keep that output open while it idles on.
TEST(CrossProcess, ABrokerStartedByAChildLeavesTheChildsOutput) {
  CPrivateRuntimeDir dir("vl-e2e-output", -1);
  ASSERT_TRUE(dir.ok());
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    setenv("VL_RUNTIME_DIR", dir.path().c_str(), 1);
    setenv("VL_WINSYSD_IDLE_MS", "20000", 1);
    execl(WINSYS_PEER, WINSYS_PEER, "serve", "E2E Output", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string printed;
  char buffer[256];
  while (printed.find("READY\n") == std::string::npos) {
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    printed.append(buffer, size_t(n));
  }
  ASSERT_NE(printed.find("READY\n"), std::string::npos) << printed;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);

  pollfd end{out[0], POLLIN, 0};
  bool closed = false;
  for (ULONGLONG start = GetTickCount64(); !closed && GetTickCount64() - start < 5000;) {
    if (poll(&end, 1, 100) > 0) closed = read(out[0], buffer, sizeof buffer) <= 0;
  }
  close(out[0]);
  EXPECT_TRUE(closed) << "the broker still holds the child's output";
  struct stat log {};
  EXPECT_EQ(stat(vl_wire::BrokerLogPath(dir.path()).c_str(), &log), 0) << "the broker's own log";

  // That broker idles on: it goes now, before its folder does.
  int fd = ConnectBroker(dir.path());
  ucred peer{};
  socklen_t size = sizeof peer;
  if (fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0) kill(peer.pid, SIGKILL);
  if (fd >= 0) close(fd);
}

TEST(CrossProcess, BadInputGetsAClearErrorAndTheBrokerServesOn) {
  Peer peer({"serve", "E2E Bad Input"});
  DWORD broker = VlGetBrokerProcessId();
  bool closed = false;
  struct Case {
    const char* what;
    std::string bytes;
    uint32_t code;
  };
  std::string oversized(4, '\xff');
  vl_wire::Writer unknown(999);
  vl_wire::Writer truncated(vl_wire::kPut);
  truncated.U32(0x20000);
  std::vector<Case> cases = {
      {"oversized frame", oversized, ERROR_INVALID_DATA},
      {"request before the greeting", vl_wire::Writer(vl_wire::kSync).Finish(), ERROR_INVALID_DATA},
      {"greeting naming another process", Greeting(1), ERROR_ACCESS_DENIED},
      {"unknown request", Greeting(getpid()) + unknown.Finish(), ERROR_INVALID_DATA},
      {"truncated window record", Greeting(getpid()) + truncated.Finish(), ERROR_INVALID_DATA},
  };
  for (const Case& c : cases) {
    int fd = ConnectBroker();
    ASSERT_GE(fd, 0) << c.what;
    ASSERT_TRUE(vl_wire::SendAll(fd, c.bytes)) << c.what;
    if (c.bytes.rfind(Greeting(getpid()), 0) == 0) {  // skip the greeting's answer
      std::string ok;
      ASSERT_TRUE(vl_wire::RecvFrame(fd, &ok, vl_wire::kMaxBrokerFrame));
    }
    EXPECT_EQ(RefusalOf(fd, &closed), c.code) << c.what;
    EXPECT_TRUE(closed) << c.what;
    close(fd);
  }

  // Garbage on a thread's endpoint closes that connection only.
  DWORD pid = 0;
  DWORD tid = GetWindowThreadProcessId(peer.hwnd(), &pid);
  sockaddr_un addr;
  vl_wire::MakeAddress(vl_wire::EndpointPath(TestRuntimeDir(), pid, tid), &addr);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  vl_wire::Writer junk(4242);
  junk.U64(1);
  vl_wire::SendAll(fd, junk.Finish());
  timeval tv{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  char byte;
  EXPECT_EQ(recv(fd, &byte, 1, 0), 0);
  close(fd);

  // Names and texts of any length: a clear error where they exceed what the table keeps.
  std::wstring longClass(300, L'k');
  EXPECT_EQ(FindWindow(longClass.c_str(), nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  std::wstring huge(2u << 20, L't');
  EXPECT_FALSE(SetWindowText(peer.hwnd(), huge.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  std::wstring large(200000, L't');
  EXPECT_TRUE(SetWindowText(peer.hwnd(), large.c_str()));
  EXPECT_EQ(GetWindowTextLength(peer.hwnd()), 200000);

  // The broker is the same one, and serves as before.
  EXPECT_EQ(VlGetBrokerProcessId(), broker);
  EXPECT_EQ(FindWindow(kPeerClass, large.c_str()), peer.hwnd());
  EXPECT_EQ(SendMessage(peer.hwnd(), WM_PEER_ECHO, 1, 2), 3);
}

// The receiver decides from the message number how lParam travels: a frame that says a
// pointer travels raw, or carries data in another message's form, never reaches the window.
TEST(CrossProcess, APointerSaidToTravelRawIsRefused) {
  Peer peer({"serve", "E2E Raw Pointer"});
  DWORD pid = 0;
  DWORD tid = GetWindowThreadProcessId(peer.hwnd(), &pid);
  sockaddr_un addr;
  vl_wire::MakeAddress(vl_wire::EndpointPath(TestRuntimeDir(), pid, tid), &addr);
  const uint32_t target = static_cast<uint32_t>(HandleToLong(peer.hwnd()));
  const uint64_t foreign = 0x10;  // nothing of the peer's lives there
  enum : uint8_t { kRaw = 0, kTextIn = 2 };
  auto frame = [&](uint16_t code, UINT msg, uint64_t wParam, uint8_t kind, const std::string& payload) {
    vl_wire::Writer w(code);
    if (code == vl_wire::kSend) w.U32(1);
    w.U32(target).U32(msg).U64(wParam).U64(foreign).U8(kind).Str(payload);
    return w.Finish();
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"WM_GETTEXT sent raw", frame(vl_wire::kSend, WM_GETTEXT, 64, kRaw, {})},
      {"WM_SETTEXT sent raw", frame(vl_wire::kSend, WM_SETTEXT, 0, kRaw, {})},
      {"WM_SETTEXT posted raw", frame(vl_wire::kPost, WM_SETTEXT, 0, kRaw, {})},
      {"WM_COPYDATA sent as text", frame(vl_wire::kSend, WM_COPYDATA, 0, kTextIn, "x")},
  };
  for (const auto& c : cases) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << c.what;
    vl_wire::SendAll(fd, c.bytes);
    timeval tv{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char byte;
    EXPECT_LE(recv(fd, &byte, 1, 0), 0) << c.what;  // closed, nothing answered
    close(fd);
    EXPECT_EQ(SendMessage(peer.hwnd(), WM_PEER_ECHO, 1, 2), 3) << c.what;  // alive
    EXPECT_EQ(TextOf(peer.hwnd()), L"E2E Raw Pointer") << c.what;
  }
}

TEST(CrossProcess, PeersOfAnotherUserAreRefused) {
  // Only root can act as another user; without it only the refusal of a greeting that
  // names another process is checked (BadInputGetsAClearErrorAndTheBrokerServesOn).
  if (getuid() != 0)
    GTEST_SKIP() << "not checked: peers of another user are refused by the broker and by a thread's "
                    "endpoint (needs root to act as another user)";
  Peer peer({"serve", "E2E Other User"});
  HWND mine = OwnWindow(L"e2e other user receiver");
  DWORD pid = 0;
  DWORD tid = GetWindowThreadProcessId(peer.hwnd(), &pid);
  // Open the folder and the sockets for this test only, so that the check of the
  // peer's credentials is what stops the stranger.
  std::string sock = vl_wire::BrokerSocketPath(TestRuntimeDir());
  std::string endpoint = vl_wire::EndpointPath(TestRuntimeDir(), pid, tid);
  struct stat endpointStat;
  ASSERT_EQ(stat(endpoint.c_str(), &endpointStat), 0);
  ASSERT_EQ(chmod(TestRuntimeDir().c_str(), 0711), 0);
  ASSERT_EQ(chmod(sock.c_str(), 0666), 0);
  ASSERT_EQ(chmod(endpoint.c_str(), 0666), 0);
  // What the stranger says to the window's thread, made before the fork: a post that
  // would make the peer answer us, and a send that would be answered.
  constexpr WPARAM kStranger = 99;
  vl_wire::Writer post(vl_wire::kPost);
  post.U32(static_cast<uint32_t>(HandleToLong(peer.hwnd()))).U32(WM_PEER_POSTBACK);
  post.U64(reinterpret_cast<uint64_t>(mine)).U64(kStranger).U8(0 /* plain values */).Str({});
  vl_wire::Writer send(vl_wire::kSend);
  send.U32(1).U32(static_cast<uint32_t>(HandleToLong(peer.hwnd()))).U32(WM_PEER_ECHO).U64(1).U64(2).U8(0).Str({});
  std::string toThread = post.Finish() + send.Finish();
  sockaddr_un endpointAddr;
  vl_wire::MakeAddress(endpoint, &endpointAddr);
  pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    int fd = ConnectBroker();
    if (fd < 0) _exit(4);
    vl_wire::SendAll(fd, Greeting(static_cast<uint32_t>(getpid())));
    bool closed = false;
    if (RefusalOf(fd, &closed) != ERROR_ACCESS_DENIED || !closed) _exit(5);
    close(fd);
    // Straight to the window's thread: closed, and nothing said back.
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&endpointAddr), sizeof endpointAddr) != 0) _exit(6);
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    vl_wire::SendAll(fd, toThread);
    char byte;
    ssize_t n = recv(fd, &byte, 1, 0);
    _exit(n == 0 || (n < 0 && errno == ECONNRESET) ? 0 : 7);
  }
  int status = 0;
  waitpid(child, &status, 0);
  chmod(endpoint.c_str(), endpointStat.st_mode & 07777);
  chmod(sock.c_str(), 0600);
  chmod(TestRuntimeDir().c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(SendMessage(peer.hwnd(), WM_PEER_ECHO, 1, 2), 3);
  // Our own post-back comes after anything the stranger's post would have caused.
  ASSERT_TRUE(PostMessage(peer.hwnd(), WM_PEER_POSTBACK, reinterpret_cast<WPARAM>(mine), 7));
  MSG m{};
  std::vector<WPARAM> answers;
  ASSERT_TRUE(WaitUntil([&] {
    while (PeekMessage(&m, mine, WM_PEER_ANSWER, WM_PEER_ANSWER, PM_REMOVE)) answers.push_back(m.wParam);
    return !answers.empty() && answers.back() == 7;
  }));
  EXPECT_EQ(answers, std::vector<WPARAM>{7});
  DestroyWindow(mine);
}

// ---- a broker of the test's own, under limits ---------------------------------------

namespace {

// winsysd started directly in a folder of its own, with settings given as NAME=value
// and, when `maxFiles` is set, that descriptor limit. Its log goes to log().
class PrivateBroker {
 public:
  PrivateBroker(std::vector<std::string> env, rlim_t maxFiles = 0)
      : dir_("vl-user-limits", -1), env_(std::move(env)), maxFiles_(maxFiles) {
    Start();
  }
  ~PrivateBroker() {
    Stop();
    unlink((dir_.path() + ".log").c_str());
  }
  void Start() {
    std::string logPath = dir_.path() + ".log";
    pid_ = fork();
    if (pid_ == 0) {
      if (maxFiles_) {
        rlimit limit{maxFiles_, maxFiles_};
        setrlimit(RLIMIT_NOFILE, &limit);
      }
      int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
      dup2(log, 2);
      setenv("VL_RUNTIME_DIR", dir_.path().c_str(), 1);
      for (auto& e : env_) putenv(&e[0]);
      execl(WINSYSD, WINSYSD, static_cast<char*>(nullptr));
      _exit(127);
    }
    EXPECT_TRUE(WaitUntil([&] {
      int fd = ConnectBroker(dir_.path());
      if (fd >= 0) close(fd);
      return fd >= 0;
    }));
  }
  // Ends it as a crash would.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& dir() const { return dir_.path(); }
  pid_t pid() const { return pid_; }
  std::string log() const {
    std::ifstream in(dir_.path() + ".log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  CPrivateRuntimeDir dir_;
  std::vector<std::string> env_;
  rlim_t maxFiles_;
  pid_t pid_ = -1;
};

// CPU time a process has used, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// The broker's answer to `request`, when it comes within 5 s.
bool Ask(int fd, const std::string& request, std::string* reply) {
  pollfd p{fd, POLLIN, 0};
  return vl_wire::SendAll(fd, request) && poll(&p, 1, 5000) == 1 &&
         vl_wire::RecvFrame(fd, reply, vl_wire::kMaxBrokerFrame);
}

// A greeted raw connection of this process to a broker.
int GreetedConnection(const std::string& dir) {
  int fd = ConnectBroker(dir);
  std::string reply;
  if (fd < 0 || !Ask(fd, Greeting(static_cast<uint32_t>(getpid())), &reply) ||
      vl_wire::Reader(reply).U16() != vl_wire::kOk) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

// kAllocHandles: the first handle and how many (count 0: *first is the refusal's code).
uint32_t AllocHandles(int fd, uint32_t count, uint32_t* first) {
  vl_wire::Writer w(vl_wire::kAllocHandles);
  w.U32(count);
  std::string reply;
  if (!Ask(fd, w.Finish(), &reply)) return 0;
  vl_wire::Reader r(reply);
  if (r.U16() != vl_wire::kHandles) return 0;
  *first = r.U32();
  return r.U32();
}

// Enters a window with handle `h` into the table, or takes it out.
void PutWindow(int fd, uint32_t h) {
  vl_wire::WinRecord rec;
  rec.hwnd = h;
  rec.pid = static_cast<uint32_t>(getpid());
  rec.className = "VlLimits";
  vl_wire::Writer w(vl_wire::kPut);
  vl_wire::WriteRecord(w, rec);
  vl_wire::SendAll(fd, w.Finish());
}
void DeleteWindow(int fd, uint32_t h) {
  vl_wire::Writer w(vl_wire::kDelete);
  w.U32(h);
  vl_wire::SendAll(fd, w.Finish());
}
bool Sync(int fd) {
  std::string reply;
  return Ask(fd, vl_wire::Writer(vl_wire::kSync).Finish(), &reply);
}

}  // namespace

TEST(BrokerLimits, AtTheDescriptorLimitSilentClientsNeitherSpinItNorShutOutAGreeter) {
  PrivateBroker broker({"VL_WINSYSD_GREETING_MS=300"}, 40);
  std::vector<int> silent;
  for (int i = 0; i < 100; ++i) {
    int fd = ConnectBroker(broker.dir());
    ASSERT_GE(fd, 0) << i;
    silent.push_back(fd);
  }
  // Waiting for descriptors costs it next to nothing.
  long before = CpuTicks(broker.pid());
  Sleep(500);
  EXPECT_LT(CpuTicks(broker.pid()) - before, sysconf(_SC_CLK_TCK) / 10);
  // A client that greets is answered once the silent ones ahead of it have been dropped.
  ULONGLONG start = GetTickCount64();
  int fd = GreetedConnection(broker.dir());
  EXPECT_GE(fd, 0);
  EXPECT_LT(GetTickCount64() - start, 4000u);
  char byte;
  pollfd first{silent.front(), POLLIN, 0};
  EXPECT_EQ(poll(&first, 1, 5000), 1);
  EXPECT_EQ(recv(silent.front(), &byte, 1, MSG_DONTWAIT), 0);  // dropped
  EXPECT_NE(broker.log().find("at the descriptor limit"), std::string::npos) << broker.log();
  for (int s : silent) close(s);
  if (fd >= 0) close(fd);
}

TEST(BrokerLimits, HandlesComeBackAfterAQuarantineAndEachProcessHasACap) {
  PrivateBroker broker({"VL_WINSYSD_QUARANTINE_MS=1000", "VL_WINSYSD_HANDLE_CAP=128"});
  int fd = GreetedConnection(broker.dir());
  ASSERT_GE(fd, 0);
  uint32_t used = 0;
  ASSERT_EQ(AllocHandles(fd, 64, &used), 64u);
  for (uint32_t i = 0; i < 64; ++i) PutWindow(fd, used + 2 * i);
  for (uint32_t i = 0; i < 64; ++i) DeleteWindow(fd, used + 2 * i);
  ASSERT_TRUE(Sync(fd));
  // Every handle of the block named a window and those are gone: it rests first.
  ULONGLONG released = GetTickCount64();
  uint32_t fresh = 0;
  ASSERT_EQ(AllocHandles(fd, 64, &fresh), 64u);
  if (GetTickCount64() - released < 1000) {
    EXPECT_NE(fresh, used);
  }
  Sleep(1100);
  uint32_t again = 0;
  ASSERT_EQ(AllocHandles(fd, 64, &again), 64u);
  EXPECT_EQ(again, used);

  // This process holds 128 handles, its cap: no more, and a clear reason.
  uint32_t code = 0;
  EXPECT_EQ(AllocHandles(fd, 1, &code), 0u);
  EXPECT_EQ(code, static_cast<uint32_t>(ERROR_NOT_ENOUGH_QUOTA));
  EXPECT_TRUE(Sync(fd));  // the refusal leaves the connection open
  // Another process is not held back by it, and a window-making program stops at
  // its own cap.
  Peer many({"many", "200", "E2E Capped"}, {"VL_RUNTIME_DIR=" + broker.dir()});
  ASSERT_EQ(many.windows().size(), 128u);
  EXPECT_EQ(WEXITSTATUS(many.Reap()), 2);

  // The blocks of processes that are gone rest, and are free again after that, even
  // for a broker started after a crash.
  std::set<uint32_t> before;
  for (uint32_t i = 0; i < 64; ++i) before.insert({used + 2 * i, fresh + 2 * i});
  for (HWND h : many.windows()) before.insert(static_cast<uint32_t>(HandleToLong(h)));
  close(fd);
  ASSERT_TRUE(WaitUntil([&] {
    std::ifstream state(vl_wire::BrokerStatePath(broker.dir()));
    std::string text((std::istreambuf_iterator<char>(state)), {});
    return text.find("free " + std::to_string(fresh) + " ") != std::string::npos;
  }));
  broker.Stop();
  broker.Start();
  fd = GreetedConnection(broker.dir());
  ASSERT_GE(fd, 0);
  uint32_t first = 0;
  ASSERT_EQ(AllocHandles(fd, 64, &first), 64u);
  EXPECT_EQ(before.count(first), 0u);  // they rest anew
  Sleep(1100);
  ASSERT_EQ(AllocHandles(fd, 64, &first), 64u);
  EXPECT_EQ(before.count(first), 1u);
  close(fd);
}

TEST(BrokerLimits, BlocksHeldWhenTheBrokerIsKilledGoBackToTheirProcessOrComeBackOnceItIsGone) {
  PrivateBroker broker({"VL_WINSYSD_QUARANTINE_MS=1000"});
  // The peers start the next broker as soon as they miss this one: with the same settings.
  const std::vector<std::string> here{"VL_RUNTIME_DIR=" + broker.dir(), "VL_WINSYSD_QUARANTINE_MS=1000"};
  Peer stays({"serve", "E2E Stays"}, here);
  auto ends = std::make_unique<Peer>(std::vector<std::string>{"many", "2", "E2E Ends"}, here);
  ASSERT_NE(stays.hwnd(), nullptr);
  ASSERT_EQ(ends->windows().size(), 2u);
  const uint32_t staysBlock = static_cast<uint32_t>(HandleToLong(stays.hwnd()));
  const uint32_t endsBlock = static_cast<uint32_t>(HandleToLong(ends->hwnd()));
  auto state = [&] {
    std::ifstream in(vl_wire::BrokerStatePath(broker.dir()));
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  broker.Stop();  // as a crash: SIGKILL
  broker.Start();
  // The process that lives on registers its window again and its block is its own again.
  // Who holds the block from `first` by the state file (0: nobody).
  auto heldBy = [&](uint32_t first) {
    std::istringstream lines(state());
    std::string kind;
    unsigned long from = 0, count = 0, pid = 0;
    while (lines >> kind)
      if (kind == "held" && lines >> from >> count >> pid && from == first) return pid;
    return 0ul;
  };
  EXPECT_EQ(heldBy(endsBlock), static_cast<unsigned long>(ends->pid()));  // recorded when it was given
  EXPECT_TRUE(WaitUntil([&] { return heldBy(staysBlock) == static_cast<unsigned long>(stays.pid()); })) << state();
  // The other one ends without coming back: its block rests, then serves again.
  ends.reset();
  EXPECT_TRUE(WaitUntil([&] { return state().find("free " + std::to_string(endsBlock) + " ") != std::string::npos; }))
      << state();
  int fd = GreetedConnection(broker.dir());
  ASSERT_GE(fd, 0);
  uint32_t first = 0;
  EXPECT_TRUE(WaitUntil([&] { return AllocHandles(fd, 1, &first) && first == endsBlock; })) << state();
  EXPECT_EQ(heldBy(staysBlock), static_cast<unsigned long>(stays.pid()));  // never handed to another
  close(fd);
}
