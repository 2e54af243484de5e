#pragma once
// Makers of the stand-in's proxies. Windows and documents are one object per process
// (a window per frame and origin it was reached from, a document per frame and script
// context); every maker hands out one reference.
#include <memory>
#include <string>

#include "platform/mshtml/browser_interfaces.h"
#include "platform/mshtml/dom_interfaces.h"
#include "platform/mshtml/lib/remote_object.h"

namespace vl_mshtml {

// The browser of a tab (frameId empty) or of one of its frames.
HRESULT MakeBrowser(const std::shared_ptr<CPageSession>& page, const std::string& frameId, IWebBrowser2** out);
// A frame's window as seen from `reachedFrom` (the origin of the script that reached it).
HRESULT MakeWindow(const std::shared_ptr<CPageSession>& page, const std::string& frameId,
                   const std::string& reachedFrom, IHTMLWindow2** out);
// The document a frame shows now.
HRESULT MakeDocument(const std::shared_ptr<CPageSession>& page, const std::string& frameId, IHTMLDocument2** out);
HRESULT MakeFrames(const std::shared_ptr<CPageSession>& page, const std::string& frameId,
                   const std::string& reachedFrom, IHTMLFramesCollection2** out);
// An element; `className` is the page's class of it (HTMLIFrameElement ...).
HRESULT MakeElement(const RemoteRef& ref, const std::string& className, IHTMLElement** out);
HRESULT MakeCollection(const RemoteRef& ref, IHTMLElementCollection** out);
HRESULT MakeScriptObject(const RemoteRef& ref, IDispatch** out);
HRESULT MakeRect(const RECT& rect, IHTMLRect** out);
HRESULT MakeCurrentStyle(const RemoteRef& element, IHTMLCurrentStyle** out);
// The tab's window as SID_SShellBrowser answers it.
HRESULT MakeShellBrowserWindow(HWND hwnd, IOleWindow** out);

}  // namespace vl_mshtml
