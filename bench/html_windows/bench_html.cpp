// The sign-in window shown until its page reports itself loaded, against a bare dialog with a
// web view loading the same page until the view reports it loaded. Runs alternate; medians
// of 20. Needs a display (xvfb-run).
#include <stdlib.h>

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/common/benchutil.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/htmlwnd/pagepath.h"
#include "client/ide/vantrel/htmlwnd/registerdlg.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"

namespace {

const int kRuns = 20;

// Ends the modal dialog once `done` holds, polling every 2 ms.
void EndWhen(wxDialog* dialog, std::function<bool()> done) {
  auto* timer = new wxTimer;
  timer->Bind(wxEVT_TIMER, [=](wxTimerEvent&) {
    if (!dialog->IsModal() || !done()) return;
    timer->Stop();
    dialog->EndModal(wxID_OK);
    wxTheApp->CallAfter([timer] { delete timer; });
  });
  timer->Start(2);
}

double SignInWindow() {
  const auto start = std::chrono::steady_clock::now();
  CRegisterDlg dialog;
  EndWhen(&dialog, [&] { return dialog.Page().GetPage() && dialog.Page().GetPage()->IsPageLoaded(); });
  dialog.DoModal();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double BareWebView(const wxString& url, const wxPoint& where, const wxSize& size) {
  const auto start = std::chrono::steady_clock::now();
  wxDialog dialog(nullptr, wxID_ANY, "", where, size, wxBORDER_NONE);
  wxWebView* view = wxWebView::New(&dialog, wxID_ANY, url, wxPoint(0, 0), size);
  bool loaded = false;
  view->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent&) { loaded = true; });
  EndWhen(&dialog, [&] { return loaded; });
  dialog.ShowModal();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  const auto display = DisplayIfNone();
  if (!UiEnsureApp()) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "en");
  if (!library) return 1;
  AfxSetResourceHandle(library);
  WriteTestConfig("http://127.0.0.1:9");  // the language; no request is made
  std::string page;
  if (!ScaledPagePath("register", &page)) return 1;
  const wxString url = wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(page)));
  wxSize size;
  wxPoint where;
  {
    CRegisterDlg probe;
    EndWhen(&probe, [] { return true; });
    probe.DoModal();
    size = probe.GetClientSize();
    where = probe.GetScreenPosition();
  }
  std::vector<double> ours, bare;
  for (int i = 0; i < kRuns; ++i) {
    ours.push_back(SignInWindow());
    bare.push_back(BareWebView(url, where, size));
  }
  std::printf("sign-in window until loaded: median %.1f ms; bare web view: median %.1f ms\n", Median(ours) * 1000,
              Median(bare) * 1000);
  std::printf("RATIO html_signin_load %.2f goal 1.5\n", Median(ours) / Median(bare));
  return 0;
}
