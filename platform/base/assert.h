#pragma once
// VL_ASSERT(condition): an invariant the code relies on, never a check of outside input.
//
//   const Win* w = WinOf(h);     // WinOf: auto it = wins_.find(h);
//   if (!w) return;              //        return VL_ASSERT(it != wins_.end()) ? &it->second : nullptr;
//
// A build with asserts (Debug, and so the sanitizer build) stops at a broken one, naming the
// condition and the place. A release build writes the same line to the error output and the
// expression is false: the caller refuses the request and the program goes on.

#ifdef NDEBUG
#define VL_ASSERT_STOPS false
#else
#define VL_ASSERT_STOPS true
#endif

#define VL_ASSERT(condition) \
  (static_cast<bool>(condition) || VlAssertFailed(#condition, __FILE__, __LINE__, VL_ASSERT_STOPS))

// Reports the broken assertion; stops the process when `stop`, else returns false.
bool VlAssertFailed(const char* condition, const char* file, int line, bool stop);
