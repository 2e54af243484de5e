#pragma once
// Messages whose parameters point at data: the data travels with the message (to
// another thread or process) and the receiver gets its own copy, valid during the call.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/user/commctrl.h"
#include "platform/user/winuser.h"

namespace vl_user {

// The layer's own message: an operation on a window carried out by its thread
// (ShowWindow, SetWindowPos ... called from elsewhere). lParam points at a VlOp.
constexpr UINT VLM_OP = 0x03F0;

struct VlOp {
  uint32_t code;
  int32_t a, b, c, d, e;
  uint32_t hwndArg;
  int64_t value;
};
enum VlOpCode : uint32_t {
  kOpShow = 1,
  kOpSetPos,
  kOpEnable,
  kOpForeground,
  kOpSetLong,
  kOpSetPlacement,
  kOpDestroy,
  kOpThreadWindows,  // the thread's focus (a = 0) or active (a = 1) window, as a handle number
};

// kRecord stays last: a peer frame with a greater kind is refused.
enum MarshalKind : uint8_t { kRaw = 0, kCopyData, kTextIn, kTextOut, kOpData, kControl, kRecord };

// The receiver's copies of a control message's item structure (kControl).
struct ControlItem {
  LVITEMW lv{};
  TVITEMW tv{};
  TCITEMW tc{};
  SYSTEMTIME time{};
  std::vector<int> indexes;
  std::wstring whole;
};

// The kind a message takes on the sender's side: a record in flight, else CarriedKindOf.
MarshalKind MarshalKindOf(UINT msg, LPARAM lParam);
// This process's table: how the data behind lParam travels for a message number.
MarshalKind CarriedKindOf(UINT msg, LPARAM lParam);
// Receiver side: whether a message from another process, said by its sender to travel as
// `sent`, is what this process's table expects. A pointer lParam that came raw, or data
// carried in another form than the message's own, is refused: the window procedure would
// read memory that is not there.
bool PeerKindFits(UINT msg, LPARAM lParam, MarshalKind sent);

// What a sent or posted message carries, owned by the receiving side.
struct CarriedData {
  MarshalKind kind = kRaw;
  std::string bytes;  // wire form
  COPYDATASTRUCT copyData{};
  std::wstring text;
  std::vector<wchar_t> out;  // receiver's buffer for text answers
  VlOp op{};
  UINT msg = 0;
  ControlItem item;
  std::shared_ptr<void> record;  // kRecord: rebuilt by this process's codec
};

// Sender side: the wire form of the data behind lParam.
std::string EncodeCarried(MarshalKind kind, UINT msg, WPARAM wParam, LPARAM lParam);
// Receiver side: rebuilds the data from `c.bytes` and gives the lParam (and wParam)
// to pass to the window procedure. false when the bytes do not parse.
bool DecodeCarried(CarriedData& c, UINT msg, WPARAM* wParam, LPARAM* lParam);
// Receiver side: the answer's wire form (text answers); empty otherwise.
std::string EncodeAnswer(const CarriedData& c, LRESULT result);
// Sender side: hands a text answer to the caller's buffer; the result to return.
LRESULT DeliverAnswer(MarshalKind kind, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT result,
                      const std::string& answer);

}  // namespace vl_user
