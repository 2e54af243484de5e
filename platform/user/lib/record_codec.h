#pragma once
// The marshalling side of record sends (platform/user/recordsend.h).
#include <memory>
#include <string>

#include "platform/user/winuser.h"

namespace vl_user {

// The calling thread is sending the record behind `lParam` to another process.
bool IsRecordInFlight(LPARAM lParam);
// Wire form: the codec's name, a zero byte, the codec's bytes.
std::string EncodeRecordInFlight(LPARAM lParam);
// Rebuilds the record with this process's codec; false without one or when it fails.
bool DecodeRecord(const std::string& bytes, std::shared_ptr<void>* record);

}  // namespace vl_user
