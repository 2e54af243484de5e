// The Internet Explorer branch of a press: the stand-in holds the page at the press, so
// the element under the cursor, its state and its pictures are read as they were before
// the page's own handlers ran; the page goes on when the branch is done.
#include <map>

#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/web/tindral/eventhandle.h"
#include "client/web/tindral/iesteps.h"
#include "client/web/tindral/tindralcom.h"
#include "client/web/webcommon/objecttype_element.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/mshtml/press_gate.h"
#include "platform/user/winuser.h"

namespace {

// The launcher ends a hold by itself after 2 s: a press held later than that is no longer
// waiting for us. A busy machine takes its time to bring the press to the page.
constexpr DWORD kHoldWaitMs = 2000;

// Lets the held page go on however the branch ends.
class HeldPress {
 public:
  explicit HeldPress(HWND content) : m_content(content) {}
  ~HeldPress() {
    if (FAILED(VlIeReleasePress(m_content))) VL_LOG_ERROR("release the held press failed.");
  }
  HeldPress(const HeldPress&) = delete;
  HeldPress& operator=(const HeldPress&) = delete;

 private:
  HWND m_content;
};

LONG NumberProperty(IHTMLElement* element, const wchar_t* name) {
  std::wstring text;
  return ReadIeProperty(element, name, &text) ? std::wcstol(text.c_str(), nullptr, 10) : 0;
}

}  // namespace

IWebBrowser2* CTindralCom::BrowserOfContentWindow(HWND window) {
  auto found = m_ieBrowsers.find(window);
  if (found != m_ieBrowsers.end()) {
    VL_LOG_INFO("Get webbrowser interface from existed map list.");
    return found->second;
  }
  VL_LOG_INFO("Can not get webbrowser interface from existed map list.");
  CComPtr<IWebBrowser2> browser;
  browser.Attach(CWebCommon().GetIWebBrowserInterface(window));
  if (!browser) {
    VL_LOG_ERROR("GetIWebBrowserInterface failed");
    return nullptr;
  }
  return m_ieBrowsers.emplace(window, browser).first->second;
}

void CTindralCom::RecordIePress(HWND window, POINT cursor) {
  if (m_browserType != BrowserType::InternetExplorer) return;
  bool held = false;
  if (FAILED(VlIeWaitPressHold(window, kHoldWaitMs, &held)) || !held) {
    // Without the hold the page may already have acted on the press: nothing is read.
    VL_LOG_WARN("the press was not held by the browser; it is not recorded.");
    return;
  }
  HeldPress release(window);
  POINT client = cursor;
  ScreenToClient(window, &client);
  if (m_ieEdit.Recording()) VL_LOG_TRACE("the pending field is compared.");
  if (!GetParent(window)) return;
  IWebBrowser2* browser = BrowserOfContentWindow(window);
  if (!browser) return;
  VL_LOG_INFO("Resore webbrowser zoom to 100.");
  browser->AddRef();
  ResetIEZoom(browser);
  CComPtr<IDispatch> document_dispatch;
  if (FAILED(browser->get_Document(&document_dispatch)) || !document_dispatch) {
    VL_LOG_ERROR("get_Document failed.");
    return;
  }
  CComQIPtr<IHTMLDocument2> document(document_dispatch);
  if (!document) {
    VL_LOG_ERROR("get ihtmldocument2 failed.");
    return;
  }
  CWebCommon web;
  CComPtr<IHTMLElement> element;
  if (FAILED(web.GetElementFromPoint(document, client.x, client.y, &element)) || !element) {
    VL_LOG_ERROR("GetElementFromPoint failed");
    return;
  }
  const std::wstring tag = IeTagName(element);
  VL_LOG_INFO(L"current element tag : " + tag);
  if (tag.empty() || tag == L"HTML" || tag == L"BODY") return;  // the page's background
  LONG x = 0, y = 0;
  web.GetElePosInWholeWebClient(element, &x, &y, WholePosition::kClient);
  const RECT rect{x, y, x + NumberProperty(element, L"offsetWidth"), y + NumberProperty(element, L"offsetHeight")};
  VL_LOG_INFO(L"element info [html tag:" + tag + L" rect(" + std::to_wstring(rect.left) + L"-" +
              std::to_wstring(rect.top) + L"-" + std::to_wstring(rect.right - rect.left) + L"-" +
              std::to_wstring(rect.bottom - rect.top) + L")]");
  std::wstring object_image, background_image;
  if (!SaveObjImage(window, rect, &object_image) || !SaveBgImage(window, rect, &background_image)) return;

  element.p->AddRef();  // the kind reading takes a reference of its own
  const int32_t kind = GetObjectTypeOfElement(element.p);
  std::wstring step_text = L"SimuClick()";
  switch (kind) {
    case OBJECT_TYPE_WEBLIST:
    case OBJECT_TYPE_WEBFILE: {
      // The choice, or the file chosen in the browser's own chooser, comes from the
      // element's change event, not from the press.
      CEventHandle* events = CEventHandle::GetInstance();
      if (!events->IsWebEleListened(element)) events->AddEventListener(element, object_image, background_image);
      return;
    }
    case OBJECT_TYPE_WEBEDIT: {
      std::wstring value;
      ReadIeProperty(element, L"value", &value);
      m_ieEdit.Init(element, value, object_image, background_image);
      if (m_clickRecord) RecordXmlScript(element, L"SimuClick()", object_image, background_image);
      return;
    }
    case OBJECT_TYPE_WEBCHECKBOX: {
      // The state the press gives, read before the page has acted on it.
      std::wstring checked;
      if (ReadIeProperty(element, L"checked", &checked)) step_text = checked == L"true" ? L"Set(no)" : L"Set(yes)";
      break;
    }
    case OBJECT_TYPE_WEBRADIO: step_text = L"Select()"; break;
    default: break;
  }
  RecordXmlScript(element, step_text, object_image, background_image);
}
