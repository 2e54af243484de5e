#pragma once
// CWebPageWindow: an HTML page of the installation in a window (wxWebView, WebKit2GTK), with a
// script bridge in place of an HTML engine's element calls (includes wxWidgets: window code only).
//
//   auto* page = CWebPageWindow::New(dialog, dialog->GetClientRect());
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
#include <string>

#include "platform/base/types.h"

class wxWebView;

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
  // A page window over `rect` of `parent`. The web view's library (and WebKit with it) is
  // loaded on the first call, so a program that never shows a page never pays for it;
  // nullptr, logged, when it cannot be loaded or the view cannot be made.
  static CWebPageWindow* New(wxWindow* parent, const wxRect& rect);

  // Shows the file when its resolved path lies inside `pageFolder` (also resolved); FALSE for a
  // file that is missing or lies elsewhere, leaving the window empty.
  virtual BOOL LoadFile(const std::string& path, const std::string& pageFolder) = 0;
  // The loaded page has reported itself (its bridge runs).
  virtual bool IsPageLoaded() const = 0;

  virtual void SetEventHandler(std::function<void(const SPageEvent&)> handler) = 0;

  // The first element whose attribute `attribute` ("id" or "name") equals `key`: set its text,
  // one style property, or its value (inputs; "true"/"false" ticks a check box).
  virtual void SetElementText(const std::string& attribute, const std::wstring& key, const std::wstring& text) = 0;
  virtual void SetElementStyle(const std::string& attribute, const std::wstring& key, const std::string& property,
                               const std::string& value) = 0;
  virtual void SetElementValue(const std::string& attribute, const std::wstring& key, const std::wstring& value) = 0;

  // The values of the elements with an id, as the page last reported them.
  virtual const std::map<std::wstring, std::wstring>& Values() const = 0;
  virtual wxWebView* WebView() const = 0;

 protected:
  CWebPageWindow(wxWindow* parent, const wxRect& rect)
      : wxPanel(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE) {}
};
