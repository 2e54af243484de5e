#pragma once
// A thread's message queue: posted messages, sends waiting to be served, timers,
// the quit flag, and the thread's endpoint through which other processes reach it.
// Only the owning thread reads its queue and its connections; other threads push
// into it and wake it.
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/user/common/wire.h"
#include "platform/user/lib/marshal.h"
#include "platform/user/lib/status_page.h"
#include "platform/user/vl_winsys.h"

namespace vl_user {

class CThreadQueue;

// Where a sent message stands. kAnswered, kNoWindow and kAbandoned are final.
enum class SendState {
  kWaiting,    // queued, not taken yet: the sender may still withdraw it
  kServing,    // taken by the receiving thread
  kAnswered,   // the window procedure returned
  kNoWindow,   // the window or its thread was gone
  kAbandoned,  // withdrawn by the sender before it was taken; it never runs
};
inline bool IsFinal(SendState s) { return s != SendState::kWaiting && s != SendState::kServing; }

// A message sent to a window of another thread (of this or another process).
struct SentMessage {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  CarriedData data;
  // In-process sender; the caller's own parameters are used only on its side.
  std::shared_ptr<CThreadQueue> sender;
  // Sender in another process: the answer goes back on this connection.
  uint64_t replyConn = 0;
  uint32_t seq = 0;
  std::atomic<bool> completed{false};
  std::atomic<SendState> state{SendState::kWaiting};
  LRESULT result = 0;
  std::string answer;
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapseMs;
  TIMERPROC proc;
  ULONGLONG due;
  bool fired;
};

class CThreadQueue : public std::enable_shared_from_this<CThreadQueue> {
 public:
  // The calling thread's queue, created on first use.
  static std::shared_ptr<CThreadQueue> Current();
  static std::shared_ptr<CThreadQueue> CurrentIfAny();
  // A queue of this process by thread id (null when that thread has none).
  static std::shared_ptr<CThreadQueue> Find(DWORD tid);

  explicit CThreadQueue(DWORD tid);
  ~CThreadQueue();
  DWORD Tid() const { return tid_; }
  bool Alive() const { return alive_.load(); }

  // ---- any thread ----
  bool Post(const MSG& m);
  bool PushSend(const std::shared_ptr<SentMessage>& s);
  void Quit(int code);
  UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
  bool KillTimer(HWND hwnd, UINT_PTR id);
  void KillWindowTimers(HWND hwnd);
  // Hung: not waiting for messages and not seen pumping for 5 s.
  bool IsHung() const;
  void Wake();

  // ---- owning thread ----
  // The endpoint other processes connect to; created on first need.
  bool EnsureEndpoint();
  // Serves what arrived: reads connections, and dispatches waiting sends unless
  // `serveSends` is false.
  void Pump(bool serveSends);
  // Retrieves a posted message, WM_QUIT or a due timer matching the filter.
  bool Take(MSG* out, HWND hwnd, UINT minMsg, UINT maxMsg, bool remove);
  // Waits until `done()` holds, the deadline passes (false), or one of `fds`
  // polls readable (*readyFd set). Sends are served meanwhile when `serveSends`.
  bool Wait(const std::function<bool()>& done, ULONGLONG deadline, bool serveSends, const std::vector<int>& fds,
            int* readyFd);
  // Sends to a window of a thread of another process; fails at once when that
  // process is gone.
  bool SendRemote(uint32_t pid, uint32_t tid, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                  ULONGLONG deadline, LRESULT* result);
  bool PostRemote(uint32_t pid, uint32_t tid, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // The sends being served by this thread (innermost last), for ReplyMessage.
  std::vector<std::shared_ptr<SentMessage>>& Serving() { return serving_; }
  // Ends a send in `state` (kAnswered or kNoWindow) and answers its sender.
  void Complete(const std::shared_ptr<SentMessage>& s, LRESULT result, SendState state);
  bool HasWork();
  bool SetWakeCallback(VLWAKEPROC wake, void* context);
  int WaitFd() const { return epollFd_; }
  // Ends the queue with its thread: windows go, waiting senders are released.
  void Shutdown();

  HWND active = nullptr;
  HWND focus = nullptr;

 private:
  struct Conn {
    int fd = -1;
    uint64_t id = 0;
    uint64_t key = 0;  // pid << 32 | tid of the peer we connected to (0: accepted)
    vl_wire::FrameBuffer in;
    bool closed = false;
  };
  struct Pending {
    bool done = false;
    bool failed = false;
    uint8_t status = 0;
    LRESULT result = 0;
    std::string answer;
    uint64_t conn = 0;
  };

  void Signal();
  void DrainSignals();
  // Takes what the thread's descriptors have (waiting up to `timeoutMs`) into the
  // queue; reads connections, fires timers.
  void PollEvents(int timeoutMs);
  void ServeQueuedSends();
  void ReadConn(const std::shared_ptr<Conn>& c);
  void OnFrame(const std::shared_ptr<Conn>& c, const std::string& body);
  // One handler per peer code (kPost, kSend, kReply, kWithdraw); false closes the connection.
  using PeerHandler = bool (CThreadQueue::*)(const std::shared_ptr<Conn>& c, vl_wire::Reader& r);
  using PeerOpTable = std::array<PeerHandler, 4>;
  static const PeerOpTable& PeerOps();
  bool OnPeerPost(const std::shared_ptr<Conn>& c, vl_wire::Reader& r);
  bool OnPeerSend(const std::shared_ptr<Conn>& c, vl_wire::Reader& r);
  bool OnPeerReply(const std::shared_ptr<Conn>& c, vl_wire::Reader& r);
  bool OnPeerWithdraw(const std::shared_ptr<Conn>& c, vl_wire::Reader& r);
  void CloseConn(const std::shared_ptr<Conn>& c);
  std::shared_ptr<Conn> Outgoing(uint32_t pid, uint32_t tid);
  bool WriteFrame(const std::shared_ptr<Conn>& c, const std::string& frame, ULONGLONG deadline);
  void AddToPoll(int fd, uint32_t events = 0x001 /* EPOLLIN */);
  void Serve(const std::shared_ptr<SentMessage>& s);
  void ArmTimerLocked();
  void FireTimers();
  void WakerLoop();
  void MarkSeen(bool waiting);
  std::shared_ptr<Conn> ConnById(uint64_t id);

  const DWORD tid_;
  std::atomic<bool> alive_{true};
  int epollFd_ = -1;
  int eventFd_ = -1;
  int timerFd_ = -1;
  int listenFd_ = -1;
  std::string endpointPath_;
  std::atomic<ThreadStatus*> status_{nullptr};
  ThreadStatus ownStatus_{};

  mutable std::mutex mu_;
  std::deque<MSG> posted_;
  std::deque<std::shared_ptr<SentMessage>> sends_;
  std::vector<Timer> timers_;
  UINT_PTR nextTimerId_ = 0x7000;
  bool signaled_ = false;
  bool quit_ = false;
  int quitCode_ = 0;

  // Owning thread only.
  std::map<int, std::shared_ptr<Conn>> conns_;
  std::map<uint64_t, std::shared_ptr<Conn>> outgoing_;
  std::map<uint32_t, Pending> pending_;
  uint32_t nextSeq_ = 1;
  uint64_t nextConnId_ = 1;
  std::vector<std::shared_ptr<SentMessage>> serving_;

  // GUI hook.
  std::mutex wakeMu_;
  std::condition_variable wakeCv_;
  VLWAKEPROC wake_ = nullptr;
  void* wakeContext_ = nullptr;
  bool wakePending_ = false;
  bool wakerRunning_ = false;
  bool wakerStop_ = false;
  std::thread waker_;
  std::atomic<bool> hasWaker_{false};
};

// Called by the window table when the last window of a thread goes, and the
// table's part of a thread's end.
void DestroyThreadWindows(DWORD tid);
// Carries out a sent message on the window's own thread (the layer's own
// operations included).
LRESULT DeliverToWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* found);

}  // namespace vl_user
