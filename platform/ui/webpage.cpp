// The page window's implementation over wxWebView: the only code that links WebKit, loaded
// by CWebPageWindow::New on first use.
#include "platform/ui/webpage.h"

#include <json/value.h>
#include <json/writer.h>
#include <limits.h>
#include <stdlib.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include <memory>

#include "platform/base/json_text.h"
#include "platform/base/wide.h"
#include "platform/ui/uilog.h"
#include "platform/ui/webbridge.js.h"

namespace {

const char kHandlerName[] = "vlPage";

std::string Resolved(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::wstring Text(const Json::Value& value, const char* key) {
  const Json::Value& v = value[key];
  return v.isString() ? Utf8ToWide(v.asString()) : std::wstring();
}

int Int(const Json::Value& value, const char* key) {
  const Json::Value& v = value[key];
  return v.isNumeric() ? static_cast<int>(v.asDouble()) : 0;
}

std::string Arguments(std::initializer_list<std::string> utf8) {
  Json::Value list(Json::arrayValue);
  for (const std::string& item : utf8) list.append(item);
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  writer["emitUTF8"] = true;
  return Json::writeString(writer, list);
}

// Never shown; holds views whose scripts have not answered yet, and keeps no program alive.
class CParkingFrame : public wxFrame {
 public:
  CParkingFrame() : wxFrame(nullptr, wxID_ANY, wxEmptyString) {}
  bool ShouldPreventAppExit() const override { return false; }
};

// Whether `path`, resolved, lies inside `folder`, resolved (both must exist).
bool PathInsideFolder(const std::string& path, const std::string& folder) {
  const std::string file = Resolved(path), root = Resolved(folder);
  if (file.empty() || root.empty()) return false;
  return file.size() > root.size() && file.compare(0, root.size(), root) == 0 && file[root.size()] == '/';
}

class CWebPageView final : public CWebPageWindow {
 public:
  CWebPageView(wxWindow* parent, const wxRect& rect);
  ~CWebPageView() override;

  BOOL LoadFile(const std::string& path, const std::string& pageFolder) override;
  bool IsPageLoaded() const override { return loaded_; }
  void SetEventHandler(std::function<void(const SPageEvent&)> handler) override { handler_ = std::move(handler); }
  void SetElementText(const std::string& attribute, const std::wstring& key, const std::wstring& text) override;
  void SetElementStyle(const std::string& attribute, const std::wstring& key, const std::string& property,
                       const std::string& value) override;
  void SetElementValue(const std::string& attribute, const std::wstring& key, const std::wstring& value) override;
  const std::map<std::wstring, std::wstring>& Values() const override { return values_; }
  wxWebView* WebView() const override { return view_; }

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

CWebPageView::CWebPageView(wxWindow* parent, const wxRect& rect) : CWebPageWindow(parent, rect) {
  // Made with no page at all: a blank page loaded first and then left for the real one can
  // hold that load up for half a second once the script handler is in place.
  view_ = wxWebView::New(this, wxID_ANY, wxString(), wxDefaultPosition, rect.GetSize());
  if (!view_) {
    UI_LOG(LOG_LEVEL_ERROR, L"the web view cannot be created");
    return;
  }
  view_->EnableContextMenu(false);
  view_->EnableAccessToDevTools(false);
  if (!view_->AddScriptMessageHandler(kHandlerName) ||
      !view_->AddUserScript(kWebBridgeScript, wxWEBVIEW_INJECT_AT_DOCUMENT_START))
    UI_LOG(LOG_LEVEL_ERROR, L"the page bridge cannot be installed");
  // The engine answers a script run asynchronously through the view: the view lives until
  // the last answer came back, even when this window goes first.
  view_->Bind(wxEVT_WEBVIEW_SCRIPT_RESULT, [scripts = scripts_](wxWebViewEvent& event) {
    event.Skip();
    if (--scripts->pending > 0 || !scripts->parked) return;
    wxWebView* view = scripts->parked;
    scripts->parked = nullptr;
    wxTheApp->CallAfter([view] { view->Destroy(); });
  });
  view_->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &CWebPageView::OnScriptMessage, this);
  view_->Bind(wxEVT_WEBVIEW_NAVIGATING, &CWebPageView::OnNavigating, this);
  view_->Bind(wxEVT_WEBVIEW_NEWWINDOW, [](wxWebViewEvent& e) {
    UI_LOG(LOG_LEVEL_WARN, L"a page asked for a new window; refused");  // nothing opens unless handled
  });
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(view_, 1, wxEXPAND);
  SetSizer(sizer);
}

CWebPageView::~CWebPageView() {
  if (!view_ || scripts_->pending == 0) return;
  // Scripts are still running: the view waits for their answers in a hidden window of its own.
  static wxFrame* parking = new CParkingFrame;
  view_->Unbind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &CWebPageView::OnScriptMessage, this);
  view_->Unbind(wxEVT_WEBVIEW_NAVIGATING, &CWebPageView::OnNavigating, this);
  view_->Reparent(parking);
  view_->Hide();
  scripts_->parked = view_;
}

BOOL CWebPageView::LoadFile(const std::string& path, const std::string& pageFolder) {
  if (!view_) return FALSE;
  if (!PathInsideFolder(path, pageFolder)) {
    UI_LOG(LOG_LEVEL_ERROR, L"page not loaded (missing or outside the page folder): " + Utf8ToWide(path));
    return FALSE;
  }
  allowedUrl_ = wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(Resolved(path)))).ToStdString();
  loaded_ = false;
  view_->LoadURL(wxString::FromUTF8(allowedUrl_));
  return TRUE;
}

void CWebPageView::OnNavigating(wxWebViewEvent& event) {
  std::string url = event.GetURL().ToStdString();
  const size_t hash = url.find('#');
  if (hash != std::string::npos) url.resize(hash);
  if (url == allowedUrl_ || url == wxWebViewDefaultURLStr) return;
  UI_LOG(LOG_LEVEL_WARN, L"a page navigation was refused: " + Utf8ToWide(url));
  event.Veto();
}

void CWebPageView::CallBridge(const char* function, const std::string& jsonArguments) {
  if (!view_) return;
  // Run once the bridge exists: a call made before the page reported itself waits for it.
  const std::string script = std::string("(function(){var c=function(){window.__vlBridge.") + function +
                             ".apply(null," + jsonArguments +
                             ");};if(window.__vlBridge&&document.readyState!=='loading')c();"
                             "else document.addEventListener('DOMContentLoaded',c);})();";
  ++scripts_->pending;
  view_->RunScriptAsync(wxString::FromUTF8(script));
}

void CWebPageView::SetElementText(const std::string& attribute, const std::wstring& key, const std::wstring& text) {
  CallBridge("text", Arguments({attribute, WideToUtf8(key), WideToUtf8(text)}));
}

void CWebPageView::SetElementStyle(const std::string& attribute, const std::wstring& key, const std::string& property,
                                   const std::string& value) {
  CallBridge("style", Arguments({attribute, WideToUtf8(key), property, value}));
}

void CWebPageView::SetElementValue(const std::string& attribute, const std::wstring& key, const std::wstring& value) {
  CallBridge("value", Arguments({attribute, WideToUtf8(key), WideToUtf8(value)}));
}

void CWebPageView::OnScriptMessage(wxWebViewEvent& event) {
  Json::Value message;
  if (!ParseJsonObject(event.GetString().ToStdString(wxConvUTF8), &message)) return;

  static const std::map<std::string, SPageEvent::EKind> kinds = {
      {"loaded", SPageEvent::kLoaded}, {"click", SPageEvent::kClick},   {"press", SPageEvent::kPress},
      {"move", SPageEvent::kMove},     {"escape", SPageEvent::kEscape}, {"values", SPageEvent::kValues}};
  auto kind = kinds.find(message["kind"].isString() ? message["kind"].asString() : std::string());
  if (kind == kinds.end()) return;

  SPageEvent e;
  e.kind = kind->second;
  e.type = Int(message, "type");
  e.id = Text(message, "id");
  e.name = Text(message, "name");
  e.tag = Text(message, "tag");
  e.value = Text(message, "value");
  e.x = Int(message, "x");
  e.y = Int(message, "y");
  e.leftDown = message["left"].isBool() && message["left"].asBool();
  const Json::Value& values = message["values"];
  if (values.isObject()) {
    for (const std::string& id : values.getMemberNames())
      if (values[id].isString()) e.values[Utf8ToWide(id)] = Utf8ToWide(values[id].asString());
    values_ = e.values;
  }
  if (e.kind == SPageEvent::kLoaded) loaded_ = true;
  if (handler_) handler_(e);
}

}  // namespace

// What CWebPageWindow::New looks up once the library is loaded: the view, or nullptr when the
// web view cannot be made.
extern "C" __attribute__((visibility("default"))) CWebPageWindow* VlNewWebPageWindow(wxWindow* parent,
                                                                                     const wxRect& rect) {
  auto* page = new CWebPageView(parent, rect);
  if (page->WebView()) return page;
  page->Destroy();
  return nullptr;
}
