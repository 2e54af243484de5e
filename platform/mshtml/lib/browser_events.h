#pragma once
// The events of a tab's browser (DWebBrowserEvents2) as the sinks of its connection point
// receive them: on the thread that advised the first sink, from its message loop.
//  - 259 DocumentComplete when the tab's document has loaded;
//  - 251 NewWindow2 when the page opens a window. A browser a sink hands back in ppDisp
//    is sent the page, and the window Chromium opened closes, as it does when a sink
//    sets Cancel; otherwise the window stays as Chromium opened it.
// When the tab closes, its connections are dropped.
#include <functional>
#include <memory>

#include "platform/com/connpoint.h"
#include "platform/mshtml/browser_interfaces.h"
#include "platform/mshtml/lib/page_session.h"

namespace vl_mshtml {

class CBrowserEvents {
 public:
  // `owner` hands out a reference to the browser while it lives (null after).
  CBrowserEvents(std::shared_ptr<CPageSession> page, CConnectionPoint* point,
                 std::function<CComPtr<IWebBrowser2>()> owner);
  ~CBrowserEvents();
  CBrowserEvents(const CBrowserEvents&) = delete;
  CBrowserEvents& operator=(const CBrowserEvents&) = delete;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vl_mshtml
