#pragma once
// Control messages whose lParam points at an item structure (LVITEMW, TVITEMW,
// TCITEMW, SYSTEMTIME, an index array, a whole item text): what travels each way.
#include <string>

#include "platform/user/lib/marshal.h"

namespace vl_user {

bool IsControlMessage(UINT msg);
// Sender: the request's fields (capacities, sub-item, item handle).
std::string EncodeControlRequest(UINT msg, WPARAM wParam, LPARAM lParam);
// Receiver: builds its own structure with room for the answer; false when the bytes
// do not parse.
bool DecodeControlRequest(CarriedData& c, WPARAM* wParam, LPARAM* lParam);
// Receiver: the fields and text the window procedure wrote.
std::string EncodeControlAnswer(const CarriedData& c, LRESULT result);
// Sender: writes the answer into the caller's structure, within its capacities.
LRESULT DeliverControlAnswer(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT result, const std::string& answer);

}  // namespace vl_user
