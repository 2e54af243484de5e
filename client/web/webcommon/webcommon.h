#pragma once
// CWebCommon: the stateless Internet Explorer utilities of browser access: browsers and
// documents from windows, identity and the top document (webcommon.cpp); frames
// (webcommon_frames.cpp).
#include <string>
#include <vector>

#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"

struct IVarnokCom;
class CXmlNode;

typedef std::vector<HWND> HwndList;
typedef std::vector<CComPtr<IWebBrowser2>> BrowserList;
typedef std::vector<CComPtr<IHTMLFrameBase>> FrameList;
typedef std::vector<CComPtr<IHTMLFrameBase2>> FrameList2;
typedef std::vector<CComPtr<IHTMLWindow2>> WindowChain;
typedef std::vector<CComPtr<IDispatch>> ElementList;

// One entry of the element tree under the mouse: a browser, document or element.
struct ElementTreeItem {
  CComVariant object;
  std::wstring name, description;  // left empty here
};
typedef std::vector<ElementTreeItem> ElementTreeItems;

// The two forms of a position across frames.
enum class WholePosition {
  kDocument,  // summed document coordinates (element and frame elements with their scroll offsets)
  kClient,    // top-client coordinates, corrected for the frames' borders and padding
};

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

  // Geometry (webcommon_geometry.cpp).
  LONG GetEleHtmlLeftTop(IUnknown* element, LONG* left, LONG* top);
  LONG GetElePosInSingleWebClient(IHTMLElement* element, LONG* x, LONG* y);
  LONG GetEleOffSetInSingleWebClient(IHTMLElement* element, LONG* x, LONG* y);
  void GetElementMarginBorderPadding(CComPtr<IHTMLElement> element, LONG* left, LONG* top);
  void GetWin2Pos(IHTMLDocument2* top, IHTMLWindow2* window, LONG* x, LONG* y);
  void GetWin2OffSet(IHTMLDocument2* top, IHTMLWindow2* window, LONG* x, LONG* y);
  // kDocument: 0; kClient: 1, or 0 when the element's own offset cannot be had.
  LONG GetElePosInWholeWebClient(IHTMLElement* element, LONG* x, LONG* y, WholePosition form);
  void GetDesktopZoomScale(double* horizontal, double* vertical);
  // The element under a client point, descending into frames (corrected for their
  // borders and padding); the tree form appends an item per frame on the way down.
  HRESULT GetElementFromPoint(CComPtr<IHTMLDocument2> document, LONG x, LONG y, IHTMLElement** element);
  HRESULT GetElementFromPoint(CComPtr<IHTMLDocument2> document, LONG x, LONG y, IHTMLElement** element,
                              ElementTreeItems* items);
  HRESULT GetCurrentPosElementTree(HWND hwnd, ElementTreeItems* items);
  LONG SequenceVec(ElementList* elements);

  // Element description (webcommon_description.cpp).
  // Root > browser > page > [frame] > element as text; "" on any failure.
  std::wstring GetWebEleXmlTree(IVarnokCom* proxy, IHTMLElement* element);
  LONG GetBrowserXml(std::wstring* text);
  LONG GetPageXml(std::wstring* text);
  // 0 (the BSTR set only for an element in a frame) or -1, also when the proxy fails.
  LONG GetFrameXml(IVarnokCom* proxy, IHTMLElement* element, LONG capture, BSTR* xml);
  LONG GetBrowserXml(IVarnokCom* proxy, IHTMLElement* element, std::vector<CComBSTR>* texts);
  LONG GetPageXml(IVarnokCom* proxy, IHTMLElement* element, BSTR* xml);
  static std::wstring GUID_Generator();
  LONG GetDespProperty(const CXmlNode& node, const std::wstring& name, std::wstring* value);
  std::wstring GetMicClass(CComPtr<IHTMLElement> element);
  void GetRecordObject(IHTMLElement* element, IHTMLElement** record);
};

// Reading order: each element placed by its own kind (a frame element across frames,
// any other in its document), top to bottom, then left to right.
bool CompByAbsXY(CComPtr<IDispatch> first, CComPtr<IDispatch> second);

// Sets the optical zoom to 100 percent; releases `browser`.
void ResetIEZoom(IWebBrowser2* browser);
void MaximizeWindow(HWND hwnd);

// The class name of a window (at most `max` characters).
std::wstring WindowClassName(HWND hwnd, int max = 100);
// "%0x" as the log lines write codes.
std::string HexText(unsigned long value);
