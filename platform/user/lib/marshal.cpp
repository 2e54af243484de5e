#include "platform/user/lib/marshal.h"

#include <cstring>
#include <cwchar>

#include "platform/base/wide.h"
#include "platform/user/common/wire.h"
#include "platform/user/lib/marshal_controls.h"
#include "platform/user/lib/record_codec.h"

namespace vl_user {

namespace {
constexpr size_t kListTextChars = 65536;  // list and combo items have no size given
}

MarshalKind MarshalKindOf(UINT msg, LPARAM lParam) {
  return IsRecordInFlight(lParam) ? kRecord : CarriedKindOf(msg, lParam);
}

bool PeerKindFits(UINT msg, LPARAM lParam, MarshalKind sent) {
  MarshalKind own = CarriedKindOf(msg, lParam);
  if (own != kRaw) return sent == own;
  return sent == kRaw || sent == kRecord;  // a record is rebuilt by this process's own codec
}

MarshalKind CarriedKindOf(UINT msg, LPARAM lParam) {
  switch (msg) {
    case WM_COPYDATA: return lParam ? kCopyData : kRaw;
    case WM_SETTEXT:
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_FINDSTRING:
    case CB_SELECTSTRING:
    case CB_FINDSTRINGEXACT:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_SELECTSTRING:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: return lParam ? kTextIn : kRaw;
    case WM_GETTEXT:
    case LB_GETTEXT:
    case CB_GETLBTEXT:
    case TB_GETBUTTONTEXTW: return lParam ? kTextOut : kRaw;
    case VLM_OP: return kOpData;
    default: return lParam && IsControlMessage(msg) ? kControl : kRaw;
  }
}

std::string EncodeCarried(MarshalKind kind, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (kind) {
    case kCopyData: {
      auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      std::string out(sizeof(uint64_t), '\0');
      uint64_t data = cds->dwData;
      std::memcpy(&out[0], &data, sizeof data);
      if (cds->cbData && cds->lpData) out.append(static_cast<const char*>(cds->lpData), cds->cbData);
      return out;
    }
    case kTextIn: return WideToUtf8(reinterpret_cast<LPCWSTR>(lParam));
    case kOpData: return std::string(reinterpret_cast<const char*>(lParam), sizeof(VlOp));
    case kControl: return EncodeControlRequest(msg, wParam, lParam);
    case kRecord: return EncodeRecordInFlight(lParam);
    default: return {};
  }
}

bool DecodeCarried(CarriedData& c, UINT msg, WPARAM* wParam, LPARAM* lParam) {
  c.msg = msg;
  switch (c.kind) {
    case kRaw: return true;
    case kCopyData: {
      if (c.bytes.size() < sizeof(uint64_t)) return false;
      uint64_t data;
      std::memcpy(&data, c.bytes.data(), sizeof data);
      c.copyData.dwData = static_cast<ULONG_PTR>(data);
      c.copyData.cbData = static_cast<DWORD>(c.bytes.size() - sizeof data);
      c.copyData.lpData = c.copyData.cbData ? &c.bytes[sizeof data] : nullptr;
      *lParam = reinterpret_cast<LPARAM>(&c.copyData);
      return true;
    }
    case kTextIn:
      c.text = Utf8ToWide(c.bytes);
      *lParam = reinterpret_cast<LPARAM>(c.text.c_str());
      return true;
    case kTextOut: {
      size_t chars = msg == WM_GETTEXT ? static_cast<size_t>(*wParam) : kListTextChars;
      if (chars > vl_wire::kMaxTextBytes) chars = vl_wire::kMaxTextBytes;
      c.out.assign(chars + 1, L'\0');
      if (msg == WM_GETTEXT) *wParam = chars;
      *lParam = reinterpret_cast<LPARAM>(c.out.data());
      return true;
    }
    case kOpData:
      if (c.bytes.size() != sizeof(VlOp)) return false;
      std::memcpy(&c.op, c.bytes.data(), sizeof(VlOp));
      *lParam = reinterpret_cast<LPARAM>(&c.op);
      return true;
    case kControl: return DecodeControlRequest(c, wParam, lParam);
    case kRecord:
      if (!DecodeRecord(c.bytes, &c.record)) return false;
      *lParam = reinterpret_cast<LPARAM>(c.record.get());
      return true;
  }
  return false;
}

std::string EncodeAnswer(const CarriedData& c, LRESULT result) {
  if (c.kind == kControl) return EncodeControlAnswer(c, result);
  if (c.kind != kTextOut || c.out.empty() || result < 0) return {};
  size_t n = wcsnlen(c.out.data(), c.out.size());
  return WideToUtf8(std::wstring_view(c.out.data(), n));
}

LRESULT DeliverAnswer(MarshalKind kind, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT result,
                      const std::string& answer) {
  if (kind == kControl) return DeliverControlAnswer(msg, wParam, lParam, result, answer);
  if (kind != kTextOut) return result;
  auto* buffer = reinterpret_cast<wchar_t*>(lParam);
  std::wstring text = Utf8ToWide(answer);
  if (msg == WM_GETTEXT) {
    if (wParam == 0) return 0;
    size_t n = text.size() < wParam - 1 ? text.size() : wParam - 1;
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
    return static_cast<LRESULT>(n);
  }
  if (result < 0) return result;  // LB_ERR / CB_ERR: nothing was written
  std::wmemcpy(buffer, text.data(), text.size());
  buffer[text.size()] = L'\0';
  return static_cast<LRESULT>(text.size());
}

}  // namespace vl_user
