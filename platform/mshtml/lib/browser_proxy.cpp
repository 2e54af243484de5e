// The browser of a tab (or of one of its frames), the shell's window list and the tab's
// window as a service.
#include <cmath>

#include "platform/base/wide.h"
#include "platform/com/connpoint.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/lib/browser_events.h"
#include "platform/mshtml/lib/mshtml_log.h"
#include "platform/mshtml/lib/proxies.h"
#include "platform/mshtml/lib/proxy_base.h"
#include "platform/mshtml/mshtml.h"

namespace vl_mshtml {

namespace {

class CWebBrowser final : public CScriptDispatch<IWebBrowser2>,
                          public IServiceProvider,
                          public IObjectIdentity,
                          public IConnectionPointContainer,
                          public IVlProxy,
                          public CProxy {
  VL_PROXY_REFCOUNT()

 public:
  CWebBrowser(std::shared_ptr<CPageSession> page, std::string frameId)
      : page_(std::move(page)),
        frameId_(std::move(frameId)),
        events_(page_, &eventPoint_, [this]() -> CComPtr<IWebBrowser2> {
          if (!TryAddRef()) return nullptr;
          CComPtr<IWebBrowser2> self;
          self.Attach(this);
          return self;
        }) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_OF(IWebBrowser2))
      return Hand<IWebBrowser2>(this, ppv);
    if (iid == IID_OF(IServiceProvider)) return Hand<IServiceProvider>(this, ppv);
    if (iid == IID_OF(IObjectIdentity)) return Hand<IObjectIdentity>(this, ppv);
    if (iid == IID_OF(IConnectionPointContainer)) return Hand<IConnectionPointContainer>(this, ppv);
    if (iid == IID_OF(IVlProxy)) return Hand<IVlProxy>(this, ppv);
    return E_NOINTERFACE;
  }

  ProxyKind Kind() const override { return ProxyKind::kBrowser; }
  std::string IdentityKey() override {
    return std::to_string(page_->Tab().pid) + "/" + page_->Tab().targetId + "/" + frameId_;
  }
  HRESULT Resolve(RemoteRef* ref) override { return ResolveFrameGlobal(page_, frameId_, ref); }

  STDMETHODIMP get_Document(IDispatch** document) override {
    if (!document) return E_POINTER;
    *document = nullptr;
    CComPtr<IHTMLDocument2> html;
    HRESULT hr = MakeDocument(page_, frameId_, &html);
    if (FAILED(hr)) return hr;
    *document = html.Detach();
    return S_OK;
  }
  STDMETHODIMP get_HWND(SHANDLE_PTR* hwnd) override {
    if (!hwnd) return E_POINTER;
    if (page_->Gone()) return RPC_E_SERVER_UNAVAILABLE;
    *hwnd = SHANDLE_PTR(HandleToLong(page_->Tab().frame));
    return S_OK;
  }
  STDMETHODIMP get_ReadyState(LONG* state) override {
    if (!state) return E_POINTER;
    std::string text;
    HRESULT hr = Evaluate("document.readyState", &text);
    // Between two documents there is none to ask.
    if (hr == E_FAIL || hr == RPC_E_DISCONNECTED) {
      *state = READYSTATE_LOADING;
      return S_OK;
    }
    if (FAILED(hr)) return hr;
    *state = text == "complete" ? READYSTATE_COMPLETE
                                : (text == "interactive" ? READYSTATE_INTERACTIVE : READYSTATE_LOADING);
    return S_OK;
  }
  STDMETHODIMP get_Busy(VARIANT_BOOL* busy) override {
    if (!busy) return E_POINTER;
    LONG state = 0;
    HRESULT hr = get_ReadyState(&state);
    if (SUCCEEDED(hr)) *busy = state == READYSTATE_COMPLETE ? VARIANT_FALSE : VARIANT_TRUE;
    return hr;
  }
  STDMETHODIMP get_LocationURL(BSTR* url) override { return EvaluateText("location.href", url); }
  STDMETHODIMP get_LocationName(BSTR* name) override { return EvaluateText("document.title", name); }
  STDMETHODIMP get_Visible(VARIANT_BOOL* visible) override {
    if (!visible) return E_POINTER;
    *visible = VARIANT_TRUE;
    return page_->Gone() ? RPC_E_SERVER_UNAVAILABLE : S_OK;
  }
  STDMETHODIMP Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override {
    Json::Value params;
    params["url"] = WideToUtf8(url ? url : L"");
    if (!frameId_.empty()) params["frameId"] = frameId_;
    return page_->Call("Page.navigate", params, nullptr);
  }
  STDMETHODIMP Navigate2(VARIANT* url, VARIANT* flags, VARIANT* target, VARIANT* postData, VARIANT* headers) override {
    CComVariant text;
    if (!url || FAILED(VariantChangeType(&text, url, 0, VT_BSTR))) return E_INVALIDARG;
    return Navigate(text.bstrVal, flags, target, postData, headers);
  }
  STDMETHODIMP Refresh() override { return page_->Call("Page.reload", Json::Value(), nullptr); }
  STDMETHODIMP GoBack() override { return GoInHistory(-1); }
  STDMETHODIMP GoForward() override { return GoInHistory(1); }
  STDMETHODIMP Stop() override { return page_->Call("Page.stopLoading", Json::Value(), nullptr); }
  STDMETHODIMP GoHome() override { return Navigate(CComBSTR(L"about:blank"), nullptr, nullptr, nullptr, nullptr); }
  STDMETHODIMP GoSearch() override { return Navigate(CComBSTR(L"about:blank"), nullptr, nullptr, nullptr, nullptr); }
  STDMETHODIMP get_MenuBar(VARIANT_BOOL* shown) override { return BarShown("menubar", shown); }
  STDMETHODIMP get_StatusBar(VARIANT_BOOL* shown) override { return BarShown("statusbar", shown); }
  STDMETHODIMP get_ToolBar(int* shown) override {
    if (!shown) return E_POINTER;
    VARIANT_BOOL bar = VARIANT_FALSE;
    HRESULT hr = BarShown("toolbar", &bar);
    *shown = bar ? 1 : 0;
    return hr;
  }
  STDMETHODIMP Quit() override {
    if (page_->Gone()) return RPC_E_SERVER_UNAVAILABLE;
    Json::Value params;
    params["targetId"] = page_->Tab().targetId;
    return page_->Connection()->Call("Target.closeTarget", params, "", nullptr);
  }
  // From the product text of Browser.getVersion ("HeadlessChrome/120.0.6099.224").
  STDMETHODIMP get_EngineVersion(BSTR* version) override {
    if (!version) return E_POINTER;
    *version = nullptr;
    if (page_->Gone()) return RPC_E_SERVER_UNAVAILABLE;
    Json::Value result;
    HRESULT hr = page_->Connection()->Call("Browser.getVersion", Json::Value(Json::objectValue), "", &result);
    if (FAILED(hr)) return hr;
    std::string product = result["product"].asString();
    *version = SysAllocString(Utf8ToWide(product.substr(product.find('/') + 1)).c_str());
    return S_OK;
  }
  // The optical zoom reads round(100 x devicePixelRatio); it cannot be set to another value.
  STDMETHODIMP ExecWB(LONG command, LONG, VARIANT* in, VARIANT* out) override {
    if (command != OLECMDID_OPTICAL_ZOOM) return OLECMDERR_E_NOTSUPPORTED;
    std::string ratio;
    HRESULT hr = Evaluate("String(window.devicePixelRatio)", &ratio);
    if (FAILED(hr)) return hr;
    const LONG zoom = LONG(std::lround(100 * std::atof(ratio.c_str())));
    if (in && in->vt != VT_EMPTY && in->vt != VT_ERROR) {
      CComVariant wanted;
      if (FAILED(VariantChangeType(&wanted, in, 0, VT_I4)) || wanted.lVal != zoom) return OLECMDERR_E_NOTSUPPORTED;
      return S_OK;
    }
    if (out) {
      VariantClear(out);
      out->vt = VT_I4;
      out->lVal = zoom;
    }
    return S_OK;
  }

  STDMETHODIMP QueryService(REFGUID service, REFIID riid, void** ppv) override {
    return QueryTabService(page_, frameId_, service, riid, ppv);
  }

  STDMETHODIMP IsEqualObject(IUnknown* other) override { return ProxiesEqual(this, other); }

  // DWebBrowserEvents2, of a tab's browser only.
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
    if (!frameId_.empty()) {
      if (out) *out = nullptr;
      return CONNECT_E_NOCONNECTION;
    }
    return FindConnectionPointIn({&eventPoint_}, iid, out);
  }

 protected:
  CProxy* ScriptOwner() override { return this; }

 private:
  // The tab's history entry `step` away from the current one.
  HRESULT GoInHistory(int step) {
    Json::Value history;
    HRESULT hr = page_->Call("Page.getNavigationHistory", Json::Value(), &history);
    if (FAILED(hr)) return hr;
    const Json::Value& entries = history["entries"];
    const int wanted = history["currentIndex"].asInt() + step;
    if (!entries.isArray() || wanted < 0 || wanted >= int(entries.size())) return E_FAIL;
    Json::Value params;
    params["entryId"] = entries[wanted]["id"];
    return page_->Call("Page.navigateToHistoryEntry", params, nullptr);
  }

  HRESULT Evaluate(const char* expression, std::string* text) {
    int context = 0;
    HRESULT hr = page_->FrameWorld(frameId_, &context, nullptr);
    if (FAILED(hr)) return hr;
    Json::Value remote;
    if (FAILED(hr = EvaluateIn(page_, context, expression, &remote))) return hr;
    *text = remote["value"].asString();
    return S_OK;
  }
  HRESULT BarShown(const std::string& bar, VARIANT_BOOL* shown) {
    if (!shown) return E_POINTER;
    *shown = VARIANT_FALSE;
    std::string text;
    HRESULT hr = Evaluate(("String(!!(window." + bar + " && window." + bar + ".visible))").c_str(), &text);
    if (SUCCEEDED(hr) && text == "true") *shown = VARIANT_TRUE;
    return hr;
  }
  HRESULT EvaluateText(const char* expression, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    std::string text;
    HRESULT hr = Evaluate(expression, &text);
    if (SUCCEEDED(hr)) *out = SysAllocString(Utf8ToWide(text).c_str());
    return hr;
  }

  std::shared_ptr<CPageSession> page_;
  std::string frameId_;
  CConnectionPoint eventPoint_{this, DIID_DWebBrowserEvents2, CConnectionPoint::Kind::kDispinterface};
  CBrowserEvents events_;
};

class COleWindow final : public CSimpleObject<IOleWindow> {
 public:
  explicit COleWindow(HWND hwnd) : hwnd_(hwnd) {}
  STDMETHODIMP GetWindow(HWND* hwnd) override {
    if (!hwnd) return E_POINTER;
    *hwnd = hwnd_;
    return hwnd_ ? S_OK : E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  HWND hwnd_;
};

class CShellWindows final : public CSimpleObject<IShellWindows, CDispatchImpl<IShellWindows>> {
 public:
  CShellWindows() : tabs_(ListLauncherTabs()) {}
  STDMETHODIMP get_Count(LONG* count) override {
    if (!count) return E_POINTER;
    *count = LONG(tabs_.size());
    return S_OK;
  }
  STDMETHODIMP Item(VARIANT index, IDispatch** browser) override {
    if (!browser) return E_POINTER;
    *browser = nullptr;
    CComVariant number;
    if (FAILED(VariantChangeType(&number, &index, 0, VT_I4))) return E_INVALIDARG;
    if (number.lVal < 0 || size_t(number.lVal) >= tabs_.size()) return S_FALSE;
    std::shared_ptr<CPageSession> page;
    HRESULT hr = CPageSession::Open(tabs_[size_t(number.lVal)], &page);
    if (FAILED(hr)) return hr;
    CComPtr<IWebBrowser2> found;
    if (FAILED(hr = MakeBrowser(page, "", &found))) return hr;
    *browser = found.Detach();
    return S_OK;
  }

 private:
  std::vector<LauncherTab> tabs_;
};

}  // namespace

HRESULT MakeBrowser(const std::shared_ptr<CPageSession>& page, const std::string& frameId, IWebBrowser2** out) {
  if (!out) return E_POINTER;
  *out = new CWebBrowser(page, frameId);
  return S_OK;
}

HRESULT MakeShellBrowserWindow(HWND hwnd, IOleWindow** out) {
  if (!out) return E_POINTER;
  *out = new COleWindow(hwnd);
  return S_OK;
}

}  // namespace vl_mshtml

HRESULT VlCreateShellWindows(IShellWindows** out) {
  if (!out) return E_POINTER;
  *out = new vl_mshtml::CShellWindows();
  return S_OK;
}

HRESULT ObjectFromLresult(LRESULT lResult, REFIID riid, WPARAM, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  vl_mshtml::LauncherTab tab;
  if (!vl_mshtml::FindTabByToken(LONG_PTR(lResult), &tab)) {
    MSHTML_LOG("ObjectFromLresult: the result names no tab of a running launcher");
    return E_INVALIDARG;
  }
  std::shared_ptr<vl_mshtml::CPageSession> page;
  HRESULT hr = vl_mshtml::CPageSession::Open(tab, &page);
  if (FAILED(hr)) return hr;
  CComPtr<IHTMLDocument2> document;
  if (FAILED(hr = vl_mshtml::MakeDocument(page, "", &document))) return hr;
  return document->QueryInterface(riid, ppv);
}

HRESULT VlCaptureContentWindow(HWND content, std::string* base64Png) {
  if (!base64Png) return E_POINTER;
  for (const vl_mshtml::LauncherTab& tab : vl_mshtml::ListLauncherTabs()) {
    if (tab.server != content) continue;
    std::shared_ptr<vl_mshtml::CPageSession> page;
    HRESULT hr = vl_mshtml::CPageSession::Open(tab, &page);
    if (FAILED(hr)) return hr;
    Json::Value params, result;
    params["format"] = "png";
    if (FAILED(hr = page->Call("Page.captureScreenshot", params, &result))) return hr;
    *base64Png = result["data"].asString();
    return S_OK;
  }
  MSHTML_LOG("VlCaptureContentWindow: the window is no content window of a running launcher");
  return E_INVALIDARG;
}
