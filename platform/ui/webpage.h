#pragma once
// CWebPageWindow: an HTML page of the installation in a window (wxWebView, WebKit2GTK), with a
// script bridge in place of an HTML engine's element calls (includes wxWidgets: window code only).
//
//   auto* page = new CWebPageWindow(dialog, dialog->GetClientRect());
//   page->SetEventHandler([](const SPageEvent& e) { if (e.kind == SPageEvent::kClick) ... });
//   page->LoadFile(appFolder + "/html/help/main100.htm", appFolder + "/html");
//   page->SetElementText("id", "version", L"V 1.0");
//
// A script injected at document start reports to the window, asynchronously: the page has
// loaded; button clicks (type 0, check boxes too) and link clicks (type 128) with the target's
// id, name, tag and value, plus the value of every element that has an id; left-button presses
// and moves with the target's tag and point; the Escape key. Handlers read that snapshot: the
// window never runs a script synchronously nor nests an event loop.
//
// Only files inside the page folder given to LoadFile are shown: navigation elsewhere and new
// windows are refused, and links never navigate (their clicks are reported instead). Texts and
// styles are set by script with the arguments written as JSON, texts as textContent (never
// markup).
#include <wx/panel.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/base/types.h"

class wxWebView;
class wxWebViewEvent;

struct SPageEvent {
  enum EKind { kLoaded, kClick, kPress, kMove, kEscape, kValues };
  EKind kind = kLoaded;
  int type = 0;                       // kClick: 0 button click (check boxes too), 128 hyperlink click
  std::wstring id, name, tag, value;  // the target's; a check box's value is "true" or "false"
  int x = 0, y = 0;                   // kPress, kMove: the point in the page window's client coordinates
  bool leftDown = false;              // kMove: the left button is held
  // kClick, kValues: every element with an id and its value (an input's value, a check box's
  // "true"/"false", otherwise its text).
  std::map<std::wstring, std::wstring> values;
};

class CWebPageWindow : public wxPanel {
 public:
  CWebPageWindow(wxWindow* parent, const wxRect& rect);
  ~CWebPageWindow() override;

  // Shows the file when its resolved path lies inside `pageFolder` (also resolved); FALSE for a
  // file that is missing or lies elsewhere, leaving the window empty.
  BOOL LoadFile(const std::string& path, const std::string& pageFolder);
  // The loaded page has reported itself (its bridge runs).
  bool IsPageLoaded() const { return loaded_; }

  void SetEventHandler(std::function<void(const SPageEvent&)> handler) { handler_ = std::move(handler); }

  // The first element whose attribute `attribute` ("id" or "name") equals `key`: set its text,
  // one style property, or its value (inputs; "true"/"false" ticks a check box).
  void SetElementText(const std::string& attribute, const std::wstring& key, const std::wstring& text);
  void SetElementStyle(const std::string& attribute, const std::wstring& key, const std::string& property,
                       const std::string& value);
  void SetElementValue(const std::string& attribute, const std::wstring& key, const std::wstring& value);

  // The values of the elements with an id, as the page last reported them.
  const std::map<std::wstring, std::wstring>& Values() const { return values_; }
  wxWebView* WebView() const { return view_; }

 private:
  void CallBridge(const char* function, const std::string& jsonArguments);
  void OnScriptMessage(wxWebViewEvent& event);
  void OnNavigating(wxWebViewEvent& event);

  struct SScripts {
    int pending = 0;              // scripts run whose answer has not come back
    wxWebView* parked = nullptr;  // the view, once this window has gone without it
  };
  wxWebView* view_ = nullptr;
  std::shared_ptr<SScripts> scripts_ = std::make_shared<SScripts>();
  std::string allowedUrl_;  // the one page this window may show
  bool loaded_ = false;
  std::map<std::wstring, std::wstring> values_;
  std::function<void(const SPageEvent&)> handler_;
};

// Whether `path`, resolved, lies inside `folder`, resolved (both must exist).
bool PathInsideFolder(const std::string& path, const std::string& folder);
