#pragma once
// The per-user window broker: owns the handle space, the table of windows with
// their stacking order, the foreground window and the registered message names.
// Messages themselves travel between the processes' own endpoints.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/types.h>

#include "platform/base/types.h"
#include "platform/user/common/protocol.h"
#include "platform/user/winsysd/handle_space.h"

struct BrokerSettings {
  int idleMs = 10000;     // how long to live without clients
  int greetingMs = 2000;  // a connection that has not greeted by then is dropped
  CHandleSpace::Limits handles;
};

class CBroker {
 public:
  // `dir` is the checked runtime folder.
  CBroker(std::string dir, const BrokerSettings& settings);
  ~CBroker();
  // Serves until idle; the exit code of the program.
  int Run();

 private:
  struct Client {
    int fd = -1;
    uint64_t serial = 0;  // tells a connection from a later one on the same descriptor
    uint32_t pid = 0;
    bool greeted = false;
    vl_wire::FrameBuffer in;
    std::string out;
  };
  struct Win {
    vl_wire::WinRecord rec;
    Client* owner = nullptr;
    std::vector<uint32_t> children;  // stacking order, top first
  };

  bool Listen();
  void LoadState();
  bool SaveState();
  void Accept();
  // At the descriptor limit the listening socket leaves the poll set until a
  // connection closes or a moment has passed, so that waiting never spins.
  void PauseAccepting();
  void ResumeAccepting();
  void DropSilent(ULONGLONG now);  // connections that did not greet in time
  int WaitTimeout(ULONGLONG now, ULONGLONG idleSince) const;
  // Blocks an earlier broker gave to processes that have ended since come back.
  void ReclaimOrphans(ULONGLONG now);
  void OnReadable(Client* c);
  void OnWritable(Client* c);
  // Carries out one request (broker_requests.cpp). false: the client was refused
  // and dropped.
  bool Handle(Client* c, const std::string& body);
  bool Malformed(Client* c);
  bool ReplyHwnd(Client* c, uint32_t hwnd);
  // Requests that only change the table are carried out as they come; questions are
  // answered after the clients whose process is gone have been dropped.
  enum class OpKind { kUpdate, kQuestion };
  using OpHandler = bool (CBroker::*)(Client* c, vl_wire::Reader& r);
  struct Op {
    OpHandler handler = nullptr;
    OpKind kind = OpKind::kUpdate;
  };
  using OpTable = std::array<Op, vl_wire::kBrokerOpEnd>;
  static const OpTable& Ops();
  bool OnHello(Client* c, vl_wire::Reader& r);
  bool OnAllocHandles(Client* c, vl_wire::Reader& r);
  bool OnPut(Client* c, vl_wire::Reader& r);
  bool OnDelete(Client* c, vl_wire::Reader& r);
  bool OnZOrder(Client* c, vl_wire::Reader& r);
  bool OnSetForeground(Client* c, vl_wire::Reader& r);
  bool OnSync(Client* c, vl_wire::Reader& r);
  bool OnGetForeground(Client* c, vl_wire::Reader& r);
  bool OnInfo(Client* c, vl_wire::Reader& r);
  bool OnFind(Client* c, vl_wire::Reader& r);
  bool OnList(Client* c, vl_wire::Reader& r);
  bool OnGetWindow(Client* c, vl_wire::Reader& r);
  bool OnFromPoint(Client* c, vl_wire::Reader& r);
  bool OnRegisterMessage(Client* c, vl_wire::Reader& r);

  void Reply(Client* c, const std::string& frame);
  void Refuse(Client* c, uint32_t code, const std::string& why);
  void Drop(Client* c);
  void DropHungUp(Client* self);  // drops the other clients whose process is gone

  void Put(Client* c, vl_wire::WinRecord rec);
  void Remove(uint32_t hwnd);
  void ZOrder(uint32_t hwnd, uint32_t after);
  // The list holding a window of this record among its siblings; null when its parent is gone.
  std::vector<uint32_t>* SiblingsOf(const vl_wire::WinRecord& rec);
  const std::vector<uint32_t>* SiblingsOf(const vl_wire::WinRecord& rec) const;
  template <class Broker>
  static auto SiblingsIn(Broker& broker, const vl_wire::WinRecord& rec) -> decltype(&broker.top_);
  // A window the table must hold (a handle from a sibling list or one just looked up): a
  // missing one is a bug, asserted; null in a release build, where the request is left undone.
  const Win* WinOf(uint32_t hwnd) const;
  bool TopmostAt(uint32_t hwnd) const;
  void Insert(uint32_t hwnd);
  void Unlink(uint32_t hwnd);
  bool ScreenRect(const vl_wire::WinRecord& rec, int32_t out[4]) const;
  bool EffectivelyVisible(const vl_wire::WinRecord& rec) const;
  uint32_t Find(uint32_t parent, uint32_t after, const std::string* cls, const std::string* title) const;
  void Descendants(uint32_t parent, std::vector<uint32_t>* out) const;
  uint32_t GetWindow(uint32_t hwnd, uint32_t cmd) const;
  uint32_t FromPoint(int32_t x, int32_t y) const;
  uint32_t FromPointIn(const std::vector<uint32_t>& list, int32_t x, int32_t y) const;
  uint32_t RegisterMessage(const std::string& name);

  std::string dir_;
  BrokerSettings settings_;
  size_t maxClients_ = 0;  // what the descriptor limit leaves room for
  int listenFd_ = -1;
  int epollFd_ = -1;
  ino_t socketInode_ = 0;
  bool accepting_ = true;
  bool atLimit_ = false;  // said once per time the limit is reached
  ULONGLONG retryAcceptAt_ = 0;
  ULONGLONG orphanCheckAt_ = 0;  // when the holders of an earlier broker's blocks are looked at next
  uint64_t nextSerial_ = 1;
  struct Greeting {
    ULONGLONG deadline;
    int fd;
    uint64_t serial;
  };
  std::deque<Greeting> greetings_;  // in order of acceptance, so of deadline
  std::map<int, std::unique_ptr<Client>> clients_;
  std::unordered_map<uint32_t, Win> wins_;
  std::vector<uint32_t> top_;      // top-level windows, top first (top-most ones lead)
  std::vector<uint32_t> msgOnly_;  // message-only windows
  uint32_t foreground_ = 0;
  CHandleSpace handles_;
  bool saveFailing_ = false;
  std::map<std::string, uint32_t> messageByName_;  // folded name → number
  std::map<uint32_t, std::string> messageNames_;   // number → name as first registered
};
