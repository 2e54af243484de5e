#pragma once
// The tabs of the running launchers, read from their descriptors in the runtime folder.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/base/types.h"

namespace vl_mshtml {

struct LauncherTab {
  pid_t pid = 0;
  std::string socket;
  std::string targetId;
  LONG_PTR token = 0;
  HWND server = nullptr;     // "Internet Explorer_Server"
  HWND frame = nullptr;      // "IEFrame"
  HWND tabWindow = nullptr;  // "TabWindowClass" (or the view in the short layout)
};

// Every tab of every live launcher of this user, launcher by launcher.
std::vector<LauncherTab> ListLauncherTabs();
// The tab a content window's WM_HTML_GETOBJECT token names; false for a token of no
// live launcher.
bool FindTabByToken(LONG_PTR token, LauncherTab* out);

}  // namespace vl_mshtml
