#pragma once
// What the broker and the message endpoints say to each other.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/user/common/wire.h"

namespace vl_wire {

constexpr uint32_t kProtocolVersion = 1;

// Client → broker. Requests marked "one-way" get no reply.
enum BrokerOp : uint16_t {
  kHello = 1,        // u32 pid, u32 version → kOk(u32 broker pid)
  kAllocHandles,     // u32 count → kHandles(u32 first, u32 count), handles step 2, up to
                     // the count asked for; count 0: none now, and `first` is the reason
                     // (ERROR_NOT_ENOUGH_QUOTA: the process holds its most)
  kPut,              // WinRecord (one-way): creates or replaces a window's entry
  kDelete,           // u32 hwnd (one-way)
  kZOrder,           // u32 hwnd, u32 insert after (0 top, 1 bottom, else a sibling) (one-way)
  kSetForeground,    // u32 hwnd (one-way)
  kGetForeground,    // → kHwnd
  kInfo,             // u32 hwnd → kInfoReply
  kFind,             // u32 parent, u32 after, u8 has class, str class, u8 has title, str title → kHwnd
  kList,             // u8 mode (ListMode), u32 parent or thread → kList
  kGetWindow,        // u32 hwnd, u32 GW_* → kHwnd
  kFromPoint,        // i32 x, i32 y → kHwnd
  kRegisterMessage,  // str name → kMessage(u32)
  kSync,             // → kOk(u32 broker pid): everything sent before is in the table
  kBrokerOpEnd
};

// The most handles one kAllocHandles may ask for.
constexpr uint32_t kMaxHandleAlloc = 4096;

enum ListMode : uint8_t { kListChildren = 0, kListDescendants = 1, kListThread = 2 };

// Broker → client.
enum BrokerReply : uint16_t {
  kOk = 100,
  kHandles,
  kHwnd,
  kInfoReply,  // u8 found, [WinRecord, i32 screen left, top, right, bottom, u8 effectively visible]
  kListReply,  // u32 n, n × u32
  kMessage,
  kError,  // u32 code, str text: the request was refused; the connection is closed after it
};

// Endpoint ↔ endpoint (threads of different processes).
enum PeerOp : uint16_t {
  kPost = 200,  // u32 hwnd, u32 msg, u64 wParam, u64 lParam, u8 marshal, str payload
  kSend,        // u32 seq, u32 hwnd, u32 msg, u64 wParam, u64 lParam, u8 marshal, str payload
  kReply,       // u32 seq, u8 status (SendStatus), i64 result, str payload
  kWithdraw,    // u32 seq: the sender stopped waiting; a send not taken yet never runs
};

enum SendStatus : uint8_t { kDelivered = 0, kNoWindow = 1 };

// Special parent values of kFind/kList.
constexpr uint32_t kParentMessageOnly = 0xFFFFFFFDu;

enum WinFlags : uint32_t { kFlagForeign = 1, kFlagMessageOnly = 2 };

// One window's entry in the table. The owning process is the only writer.
struct WinRecord {
  uint32_t hwnd = 0;
  uint32_t parent = 0;
  uint32_t owner = 0;
  uint32_t pid = 0;  // the process whose thread receives the messages
  uint32_t tid = 0;
  uint32_t reportPid = 0;  // what GetWindowThreadProcessId tells (foreign windows)
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int64_t id = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // relative to the parent's client area
  uint32_t flags = 0;
  uint32_t showCmd = 1;
  int32_t normalLeft = 0, normalTop = 0, normalRight = 0, normalBottom = 0;
  std::string className;  // UTF-8
  std::string text;       // UTF-8
  std::vector<std::pair<std::string, int64_t>> props;
};

void WriteRecord(Writer& w, const WinRecord& r);
bool ReadRecord(Reader& r, WinRecord* out);

// Class names, titles and message names match without regard to case.
std::string FoldCase(const std::string& utf8);
bool SameNameIgnoringCase(const std::string& a, const std::string& b);

}  // namespace vl_wire
