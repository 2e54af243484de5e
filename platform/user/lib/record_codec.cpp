// Record sends: the codec table and the send that marks its lParam as a record in flight.
#include "platform/user/lib/record_codec.h"

#include <map>
#include <mutex>

#include "platform/user/lib/table.h"
#include "platform/user/recordsend.h"

namespace vl_user {

namespace {

std::mutex g_codecLock;
std::map<std::string, RecordCodec>& Codecs() {
  static std::map<std::string, RecordCodec> codecs;
  return codecs;
}

// The record the calling thread is sending to another process, recognised by its lParam.
struct InFlight {
  LPARAM lParam = 0;
  const std::string* codec = nullptr;
};
thread_local InFlight t_inFlight;

bool FindCodec(const std::string& name, RecordCodec* codec) {
  std::lock_guard<std::mutex> lock(g_codecLock);
  auto it = Codecs().find(name);
  if (it == Codecs().end()) return false;
  *codec = it->second;
  return true;
}

}  // namespace

bool IsRecordInFlight(LPARAM lParam) { return t_inFlight.codec && lParam && t_inFlight.lParam == lParam; }

std::string EncodeRecordInFlight(LPARAM lParam) {
  RecordCodec codec;
  if (!IsRecordInFlight(lParam) || !FindCodec(*t_inFlight.codec, &codec)) return {};
  return *t_inFlight.codec + '\0' + codec.encode(reinterpret_cast<const void*>(lParam));
}

bool DecodeRecord(const std::string& bytes, std::shared_ptr<void>* record) {
  const size_t end = bytes.find('\0');
  RecordCodec codec;
  if (end == std::string::npos || !FindCodec(bytes.substr(0, end), &codec)) return false;
  *record = codec.decode(bytes.substr(end + 1));
  return *record != nullptr;
}

}  // namespace vl_user

void RegisterRecordCodec(const std::string& name, RecordCodec codec) {
  std::lock_guard<std::mutex> lock(vl_user::g_codecLock);
  vl_user::Codecs()[name] = codec;
}

bool HasRecordCodec(const std::string& name) {
  RecordCodec codec;
  return vl_user::FindCodec(name, &codec);
}

LRESULT SendRecordMessage(HWND hwnd, UINT msg, WPARAM wParam, const std::string& codec, const void* record,
                          BOOL* sent) {
  if (sent) *sent = FALSE;
  const LPARAM lParam = reinterpret_cast<LPARAM>(record);
  if (!record || !HasRecordCodec(codec)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD_PTR result = 0;
  BOOL ok;
  if (vl_user::LocalWindow(hwnd)) {
    ok = SendMessageTimeout(hwnd, msg, wParam, lParam, SMTO_NORMAL, INFINITE, &result);
  } else {
    vl_user::InFlight saved = vl_user::t_inFlight;
    vl_user::t_inFlight = {lParam, &codec};
    ok = SendMessageTimeout(hwnd, msg, wParam, lParam, SMTO_NORMAL, INFINITE, &result);
    vl_user::t_inFlight = saved;
  }
  if (sent) *sent = ok;
  return ok ? static_cast<LRESULT>(result) : 0;
}
