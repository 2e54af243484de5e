#pragma once
// Sends of a record (a structure behind lParam) by a registered codec. To a window of this
// process the receiver gets the sender's pointer; to another process the record travels as
// the bytes its codec writes and the receiver's codec of the same name rebuilds it for the
// call (the copy lives while the message is handled). A receiver without the codec fails the
// send, as does a sender without it.
//
//   RegisterRecordCodec("StepData", {EncodeStep, DecodeStep});
//   SendRecordMessage(receiver, 1182, row, "StepData", &step, &sent);
#include <memory>
#include <string>

#include "platform/user/winuser.h"

struct RecordCodec {
  std::string (*encode)(const void* record) = nullptr;
  // Null when the bytes do not make a record.
  std::shared_ptr<void> (*decode)(const std::string& bytes) = nullptr;
};

// Registers (or replaces) the codec of records named `name` in this process.
void RegisterRecordCodec(const std::string& name, RecordCodec codec);
bool HasRecordCodec(const std::string& name);

// SendMessage with `record` behind lParam. *sent (when given) tells whether a window
// handled the message; the result is the window's answer, 0 when it was not sent.
LRESULT SendRecordMessage(HWND hwnd, UINT msg, WPARAM wParam, const std::string& codec, const void* record,
                          BOOL* sent = nullptr);
