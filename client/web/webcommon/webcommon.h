#pragma once
// CWebCommon: the stateless Internet Explorer utilities of browser access: browsers and
// documents from windows, identity and the top document (webcommon.cpp); frames
// (webcommon_frames.cpp).
#include <string>
#include <vector>

#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"

typedef std::vector<HWND> HwndList;
typedef std::vector<CComPtr<IWebBrowser2>> BrowserList;
typedef std::vector<CComPtr<IHTMLFrameBase>> FrameList;
typedef std::vector<CComPtr<IHTMLFrameBase2>> FrameList2;
typedef std::vector<CComPtr<IHTMLWindow2>> WindowChain;
typedef std::vector<CComPtr<IDispatch>> ElementList;

class CWebCommon {
 public:
  // Appends every descendant of `parent` whose class is `className` (case-sensitive),
  // depth-first, a parent before its children.
  void FindWithClassNameIntoVector(HWND parent, const std::wstring& className, HwndList* windows);
  // The browser of a content window (one reference), or null.
  IWebBrowser2* GetIWebBrowserInterface(HWND content);
  // The same with the status of the lookup; the caller tests `browser`.
  HRESULT GetIWebBrowserInterface(HWND content, IWebBrowser2** browser);
  HWND GetIEServerWndHwnd(HWND window);
  HRESULT GetTopDocument(IHTMLElement* element, IHTMLDocument2** document);
  // 0 when found, -1 when the shell window list cannot be had or is empty, E_FAIL when
  // no browser has this frame window.
  LONG GetIWebBrowserByHwnd(HWND frame, IWebBrowser2** browser);
  bool IsDispatchEqual(IUnknown* first, IUnknown* second);
  LONG GetCurrentIWebBrowsers(BrowserList* browsers);
  LONG GetCurrentIWebBrowsers(HWND top, BrowserList* browsers);
  static std::wstring GetModuleDir();

  // Frames (webcommon_frames.cpp).
  // 0, or 16 when no document can be had (across origins through the frame's browser).
  LONG GetDocumentFromWindow(IHTMLWindow2* window, IHTMLDocument2** document);
  void GetFrameDocument(IUnknown* frameElement, IHTMLDocument2** document);
  // Every frame element at any depth, nested frames before the frame that hosts them.
  HRESULT GetFramesInPage(IHTMLDocument2* document, FrameList* frames);
  void GetInnerFrame(IUnknown* document, IHTMLDocument2* target, IHTMLElement** frame);
  LONG GetEleOwnerFrame(IHTMLElement* element, IHTMLElement** frame);
  bool IsEleInFrame(IHTMLElement* element, IDispatch* document);
  void GetEleParentWin2s(IHTMLElement* element, WindowChain* chain);
  LONG GetFrameFromWin2(CComPtr<IHTMLWindow2> window, FrameList frames, IHTMLFrameBase2** frame);
  LONG GetEleParentFrames(IHTMLElement* element, FrameList2* frames);
  HRESULT HasChildren(IHTMLElement* element, bool* hasChildren);
  HRESULT EnumElementsInDoc(IHTMLElement* element, ElementList* elements);
};

// Sets the optical zoom to 100 percent; releases `browser`.
void ResetIEZoom(IWebBrowser2* browser);
void MaximizeWindow(HWND hwnd);

// The class name of a window (at most `max` characters).
std::wstring WindowClassName(HWND hwnd, int max = 100);
// "%0x" as the log lines write codes.
std::string HexText(unsigned long value);
