#include "client/ide/vantrel/htmlwnd/tests/pagetest.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/tests/uitest.h"

bool PageTestSetUp() {
  static CPrivateDisplay display;  // real pointer input; ends its Xvfb when the program ends
  static bool ready = [] {
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus to wait for
    setenv("GTK_A11Y", "none", 1);
    if (!display.ok() || !UiEnsureApp()) return false;
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "en");
    if (!library) return false;
    AfxSetResourceHandle(library);
    return true;
  }();
  return ready;
}

namespace {
wxTimer* g_waiting = nullptr;  // the WhenPageShown poll that has not fired yet
}

void WhenPageShown(std::function<void(wxTopLevelWindow*)> body) {
  delete g_waiting;
  g_waiting = nullptr;
  if (!body) return;
  g_waiting = new wxTimer;
  const wxLongLong started = wxGetLocalTimeMillis();
  g_waiting->Bind(wxEVT_TIMER, [body, started](wxTimerEvent&) {
    wxTopLevelWindow* top = UiTestFindWindow(L"");
    const bool late = wxGetLocalTimeMillis() - started > 60000;
    if (!top && !late) return;
    g_waiting->Stop();
    wxTimer* done = g_waiting;
    g_waiting = nullptr;
    wxTheApp->CallAfter([done] { delete done; });
    const std::function<void(wxTopLevelWindow*)> run = body;  // outlives the timer's copy
    if (top) run(top);
    // A body that failed half-way leaves its dialog open: end it, so the test goes on.
    if (top && ::testing::Test::HasFailure() && UiTestFindWindow(L"") == top)
      if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsModal())
        dialog->EndModal(-2);
      else
        ADD_FAILURE() << "no window appeared";
  });
  g_waiting->Start(50);
}

bool PumpUntil(const std::function<bool()>& condition, int ms) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (condition()) return true;
    UiTestPump(20);
  }
  return condition();
}

bool WaitForPage(CHtmlayoutWnd& page) {
  return PumpUntil([&page] { return page.GetPage() && page.GetPage()->IsPageLoaded(); }, 20000);
}

std::string PageEval(CHtmlayoutWnd& page, const std::string& expression) {
  // The toolkit's synchronous call can hand back the result of the window's own asynchronous
  // scripts; a numbered prefix tells ours.
  static int serial = 0;
  const std::string tag = "#" + std::to_string(++serial) + "#";
  for (int attempt = 0; attempt < 5 && page.GetPage(); ++attempt) {
    wxString result;
    if (!page.GetPage()->WebView()->RunScript(wxString::FromUTF8("'" + tag + "' + String(" + expression + ")"),
                                              &result))
      continue;
    const std::string text = result.ToStdString(wxConvUTF8);
    if (text.compare(0, tag.size(), tag) == 0) return text.substr(tag.size());
  }
  return std::string();
}

std::string Element(const std::string& attribute, const std::string& key) {
  return "Array.prototype.find.call(document.getElementsByTagName('*'), function (e) { return e.getAttribute('" +
         attribute + "') === '" + key + "'; })";
}

void ClickAt(CHtmlayoutWnd& page, int x, int y) {
  // A window just shown may not have reached its place yet, and a busy machine may deliver the
  // move late: the click waits until the page saw the pointer at that point, moving it again
  // from a neighbouring pixel when it did not.
  PageEval(page,
           "window.vlPointerAt = '', window.vlPointerWatched || (window.vlPointerWatched ="
           " document.addEventListener('mousemove', function (e) {"
           " window.vlPointerAt = e.clientX + ',' + e.clientY; }, true) || 1)");
  const std::string wanted = std::to_string(x) + "," + std::to_string(y);
  wxUIActionSimulator input;
  for (int attempt = 0; attempt < 10; ++attempt) {
    const wxPoint screen = page.GetPage()->WebView()->ClientToScreen(wxPoint(x, y));
    input.MouseMove(screen + wxPoint(1, 1));
    UiTestPump(20);
    input.MouseMove(screen);
    if (PumpUntil([&] { return PageEval(page, "window.vlPointerAt") == wanted; }, 1000)) break;
  }
  input.MouseClick();
  UiTestPump(50);
}

bool ClickElement(CHtmlayoutWnd& page, const std::string& attribute, const std::string& key) {
  const std::string rect = PageEval(page, "(function(){var r=" + Element(attribute, key) +
                                              ".getBoundingClientRect();return Math.round(r.left+r.width/2)+','+"
                                              "Math.round(r.top+r.height/2);})()");
  int x = 0, y = 0;
  if (std::sscanf(rect.c_str(), "%d,%d", &x, &y) != 2) {
    ADD_FAILURE() << "no element " << attribute << "=" << key << ": " << rect;
    return false;
  }
  ClickAt(page, x, y);
  return true;
}

bool TypeInto(CHtmlayoutWnd& page, const std::string& id, const std::string& text) {
  if (!ClickElement(page, "id", id)) return false;
  wxUIActionSimulator input;
  input.Text(text.c_str());
  return PumpUntil([&] { return PageEval(page, Element("id", id) + ".value") == text; }, 5000);
}
