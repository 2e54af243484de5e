#pragma once
// Internal: the get-message hooks of this process (vl_winsys.h), called by the retrieval calls.
#include "platform/user/winuser.h"

namespace vl_user {

// Hands `msg`, just taken by the calling thread, to the hooks that cover the thread.
void CallGetMessageHooks(UINT removeFlags, MSG* msg);

}  // namespace vl_user
