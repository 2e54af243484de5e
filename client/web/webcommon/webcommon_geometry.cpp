// CWebCommon: element positions across frames, the element under a point, the desktop
// scale and reading order.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/web/webcommon/objecttype_element.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"
#include "platform/input/input.h"
#include "platform/user/winmonitor.h"

namespace {

// A computed length as the element's style gives it: px as they are, cm at 96 dpi; a
// percentage is not worked out (logged); anything else counts 0.
double LengthOf(const std::wstring& text) {
  if (text.empty()) return 0;
  std::string value = WideToUtf8(text);
  auto strip = [&value](const char* unit) {
    for (size_t at; (at = value.find(unit)) != std::string::npos;) value.erase(at, std::strlen(unit));
  };
  if (value.find("px") != std::string::npos) {
    strip("px");
    return std::atof(value.c_str());
  }
  if (value.find("cm") != std::string::npos) {
    strip("cm");
    return std::atof(value.c_str()) * 37.795276;
  }
  if (value.find('%') != std::string::npos) VL_LOG_ERROR(L"暂时不支持%的计算。");
  return 0;
}

std::wstring TextOf(const VARIANT& v) { return v.vt == VT_BSTR && v.bstrVal ? v.bstrVal : L""; }

// The document of a frame element's content window, also across origins; 0x800090EB
// when the hosting browser gives none.
HRESULT ContentDocument(IHTMLFrameBase2* frame, IHTMLDocument2** document) {
  CComPtr<IHTMLWindow2> window;
  HRESULT hr = frame->get_contentWindow(&window);
  if (FAILED(hr) || !window) return FAILED(hr) ? hr : E_FAIL;
  HRESULT own = window->get_document(document);
  if (SUCCEEDED(own) && *document) return S_OK;
  CComPtr<IServiceProvider> services = CComQIPtr<IServiceProvider>(window);
  if (!services) return own;
  CComPtr<IWebBrowser2> browser;
  hr = services->QueryService(IID_IWebBrowserApp, IID_OF(IWebBrowser2), reinterpret_cast<void**>(&browser));
  if (FAILED(hr)) return hr;
  CComPtr<IDispatch> dispatch;
  if (FAILED(browser->get_Document(&dispatch)) || !dispatch) return HRESULT(0x800090EB);
  return dispatch->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(document));
}

}  // namespace

LONG CWebCommon::GetEleHtmlLeftTop(IUnknown* element, LONG* left, LONG* top) {
  VL_LOG_ENTER();
  CComPtr<IHTMLElement2> element2 = CComQIPtr<IHTMLElement2>(element);
  CComPtr<IHTMLRect> rect;
  if (element2 && SUCCEEDED(element2->getBoundingClientRect(&rect)) && rect) {
    rect->get_left(left);
    rect->get_top(top);
  }
  return 0;
}

LONG CWebCommon::GetElePosInSingleWebClient(IHTMLElement* element, LONG* x, LONG* y) {
  VL_LOG_ENTER_AT(LOG_LEVEL_INFO);
  if (!element) {
    VL_LOG_ERROR("input parameter wrong");
    return -1;
  }
  CComPtr<IHTMLElement2> element2 = CComQIPtr<IHTMLElement2>(element);
  CComPtr<IHTMLRect> rect;
  if (!element2 || FAILED(element2->getBoundingClientRect(&rect)) || !rect) {
    VL_LOG_ERROR("In GetElePosInSingleWebClient");
    return -1;
  }
  rect->get_left(x);
  rect->get_top(y);
  CComPtr<IDispatch> dispatch;
  if (FAILED(element->get_document(&dispatch)) || !dispatch) {
    VL_LOG_ERROR("get_document failed");
    return -1;
  }
  CComPtr<IHTMLDocument2> document = CComQIPtr<IHTMLDocument2>(dispatch);
  if (!document) {
    VL_LOG_ERROR("query interface failed");
    return -1;
  }
  CComPtr<IHTMLWindow2> window;
  if (FAILED(document->get_parentWindow(&window)) || !window) {
    VL_LOG_ERROR("get_parentWindow failed");
    return -1;
  }
  CComPtr<IHTMLWindow7> window7 = CComQIPtr<IHTMLWindow7>(window);
  if (!window7) {
    VL_LOG_ERROR("get  IHTMLWindow7  Failed. May be the ie version not support.");
    return -1;
  }
  LONG scrollX = 0, scrollY = 0;
  window7->get_pageXOffset(&scrollX);
  window7->get_pageYOffset(&scrollY);
  *x += scrollX;
  *y += scrollY;
  return 0;
}

LONG CWebCommon::GetEleOffSetInSingleWebClient(IHTMLElement* element, LONG* x, LONG* y) {
  VL_LOG_ENTER();
  CComPtr<IHTMLElement2> element2 = CComQIPtr<IHTMLElement2>(element);
  if (!element2) {
    VL_LOG_ERROR("get html element2 from element failed.");
    return 0;
  }
  CComPtr<IHTMLRect> rect;
  HRESULT hr = element2->getBoundingClientRect(&rect);
  if (FAILED(hr) || !rect) {
    VL_LOG_ERROR("get bounding client rect failed. hr = " + HexText(ULONG(hr)));
    return 0;
  }
  rect->get_left(x);
  rect->get_top(y);
  return 1;
}

void CWebCommon::GetElementMarginBorderPadding(CComPtr<IHTMLElement> element, LONG* left, LONG* top) {
  VL_LOG_ENTER();
  CComPtr<IHTMLElement2> element2 = CComQIPtr<IHTMLElement2>(element);
  CComPtr<IHTMLCurrentStyle> style;
  if (!element2 || FAILED(element2->get_currentStyle(&style)) || !style) return;
  CComVariant paddingLeft, paddingTop, borderLeft, borderTop;
  style->get_paddingLeft(&paddingLeft);
  style->get_paddingTop(&paddingTop);
  // Each side with its own border.
  style->get_borderLeftWidth(&borderLeft);
  style->get_borderTopWidth(&borderTop);
  *left = LONG(LengthOf(TextOf(paddingLeft)) + LengthOf(TextOf(borderLeft)));
  *top = LONG(LengthOf(TextOf(borderTop)) + LengthOf(TextOf(paddingTop)));
}

// The frame element of the top page's frames that shows `window`, or null.
static CComPtr<IHTMLElement> FrameElementOf(CWebCommon* web, IHTMLDocument2* top, IHTMLWindow2* window) {
  FrameList frames;
  web->GetFramesInPage(top, &frames);
  VL_LOG_INFO("Frames Count:" + std::to_string(frames.size()));
  for (auto& frame : frames) {
    CComPtr<IHTMLElement> element = CComQIPtr<IHTMLElement>(frame);
    CComPtr<IHTMLFrameBase2> frame2 = CComQIPtr<IHTMLFrameBase2>(frame);
    CComPtr<IHTMLWindow2> content;
    if (element && frame2 && SUCCEEDED(frame2->get_contentWindow(&content)) && web->IsDispatchEqual(content, window)) {
      return element;
    }
  }
  return nullptr;
}

void CWebCommon::GetWin2Pos(IHTMLDocument2* top, IHTMLWindow2* window, LONG* x, LONG* y) {
  VL_LOG_ENTER();
  if (CComPtr<IHTMLElement> element = FrameElementOf(this, top, window)) GetElePosInSingleWebClient(element, x, y);
}

void CWebCommon::GetWin2OffSet(IHTMLDocument2* top, IHTMLWindow2* window, LONG* x, LONG* y) {
  VL_LOG_ENTER();
  CComPtr<IHTMLElement> element = FrameElementOf(this, top, window);
  if (!element) return;
  GetEleOffSetInSingleWebClient(element, x, y);
  LONG left = 0, topInset = 0;
  GetElementMarginBorderPadding(element, &left, &topInset);
  *x += left;
  *y += topInset;
}

LONG CWebCommon::GetElePosInWholeWebClient(IHTMLElement* element, LONG* x, LONG* y, WholePosition form) {
  VL_LOG_ENTER();
  if (form == WholePosition::kDocument) {
    GetElePosInSingleWebClient(element, x, y);
  } else if (GetEleOffSetInSingleWebClient(element, x, y) == 0) {
    VL_LOG_ERROR("get element offset in single document faild.");
    return 0;
  }
  WindowChain chain;
  GetEleParentWin2s(element, &chain);
  VL_LOG_INFO("Parent Count:" + std::to_string(chain.size()));
  CComPtr<IHTMLDocument2> top;
  HRESULT hr = GetTopDocument(element, &top);
  if (form == WholePosition::kClient && (FAILED(hr) || !top)) {
    VL_LOG_ERROR("get top document failed. hr = " + HexText(ULONG(hr)));
    return 0;
  }
  for (auto& window : chain) {
    LONG dx = 0, dy = 0;
    if (form == WholePosition::kDocument) {
      GetWin2Pos(top, window, &dx, &dy);
    } else {
      GetWin2OffSet(top, window, &dx, &dy);
    }
    *x += dx;
    *y += dy;
  }
  return form == WholePosition::kDocument ? 0 : 1;
}

void CWebCommon::GetDesktopZoomScale(double* horizontal, double* vertical) {
  VL_LOG_ENTER();
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  HMONITOR monitor = MonitorFromWindow(GetDesktopWindow(), MONITOR_DEFAULTTONEAREST);
  if (!GetMonitorInfoW(monitor, &info) || !EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode)) return;
  const double width = info.rcMonitor.right - info.rcMonitor.left, height = info.rcMonitor.bottom - info.rcMonitor.top;
  if (width <= 0 || height <= 0) return;
  *horizontal = mode.dmPelsWidth / width;
  *vertical = mode.dmPelsHeight / height;
}

HRESULT CWebCommon::GetElementFromPoint(CComPtr<IHTMLDocument2> document, LONG x, LONG y, IHTMLElement** element) {
  VL_LOG_ENTER();
  CComPtr<IHTMLElement> hit;
  HRESULT hr = document ? document->elementFromPoint(x, y, &hit) : E_POINTER;
  if (FAILED(hr)) {
    VL_LOG_ERROR("elementFromPoint Faild ：" + HexText(ULONG(hr)));
    return E_FAIL;
  }
  if (!hit) return E_FAIL;
  if (!CComQIPtr<IHTMLFrameBase>(hit)) {
    *element = hit.Detach();
    return S_OK;
  }
  CComPtr<IHTMLFrameBase2> frame = CComQIPtr<IHTMLFrameBase2>(hit);
  if (!frame) return S_OK;
  LONG left = 0, top = 0, borderLeft = 0, borderTop = 0;
  GetEleHtmlLeftTop(hit, &left, &top);
  GetElementMarginBorderPadding(hit, &borderLeft, &borderTop);
  CComPtr<IHTMLDocument2> inner;
  if (FAILED(hr = ContentDocument(frame, &inner))) return hr;
  return GetElementFromPoint(inner, x - left - borderLeft, y - top - borderTop, element);
}

HRESULT CWebCommon::GetElementFromPoint(CComPtr<IHTMLDocument2> document, LONG x, LONG y, IHTMLElement** element,
                                        ElementTreeItems* items) {
  VL_LOG_ENTER();
  CComPtr<IHTMLElement> hit;
  if (!document || FAILED(document->elementFromPoint(x, y, &hit)) || !hit) {
    VL_LOG_INFO("Get web element interface failed by function elementFromPoint");
    return E_FAIL;
  }
  hit.p->AddRef();
  if (GetObjectTypeOfElement(hit.p) != OBJECT_TYPE_FRAME) {
    *element = hit.Detach();
    return S_OK;
  }
  CComPtr<IHTMLFrameBase2> frame = CComQIPtr<IHTMLFrameBase2>(hit);
  if (!frame) return S_OK;
  ElementTreeItem item;
  item.object = CComVariant(static_cast<IDispatch*>(hit.p));
  items->push_back(item);
  LONG left = 0, top = 0;
  GetEleHtmlLeftTop(hit, &left, &top);
  CComPtr<IHTMLDocument2> inner;
  HRESULT hr = ContentDocument(frame, &inner);
  if (FAILED(hr)) return hr;
  return GetElementFromPoint(inner, x - left, y - top, element, items);
}

HRESULT CWebCommon::GetCurrentPosElementTree(HWND hwnd, ElementTreeItems* items) {
  VL_LOG_ENTER();
  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  if (ToLowerWide(WindowClassName(hwnd, 260)) != L"internet explorer_server") return 0;
  ScreenToClient(hwnd, &cursor);
  CComPtr<IWebBrowser2> browser;
  GetIWebBrowserInterface(hwnd, &browser);
  if (!browser) {
    VL_LOG_INFO("Get IE browser interface failed");
    return E_FAIL;
  }
  CComPtr<IDispatch> dispatch;
  browser->get_Document(&dispatch);
  CComPtr<IHTMLDocument2> document = CComQIPtr<IHTMLDocument2>(dispatch);
  if (!document) return E_FAIL;
  items->clear();
  ElementTreeItem browserItem, documentItem;
  browserItem.object = CComVariant(static_cast<IDispatch*>(browser.p));
  documentItem.object = CComVariant(dispatch.p);
  items->push_back(browserItem);
  items->push_back(documentItem);
  CComPtr<IHTMLElement> found;
  HRESULT hr = GetElementFromPoint(document, cursor.x, cursor.y, &found, items);
  if (FAILED(hr)) return hr;
  ElementTreeItems chain;
  ElementTreeItem own;
  own.object = CComVariant(static_cast<IDispatch*>(found.p));
  chain.push_back(own);
  for (CComPtr<IHTMLElement> at = found; at;) {
    CComPtr<IHTMLElement> parent;
    if (FAILED(at->get_parentElement(&parent)) || !parent) break;
    parent.p->AddRef();
    if (GetObjectTypeOfElement(parent.p) != OBJECT_TYPE_WEBELEMENT) {
      ElementTreeItem ancestor;
      ancestor.object = CComVariant(static_cast<IDispatch*>(parent.p));
      chain.push_back(ancestor);
    }
    at = parent;
  }
  items->insert(items->end(), chain.rbegin(), chain.rend());
  return 0;
}

bool CompByAbsXY(CComPtr<IDispatch> first, CComPtr<IDispatch> second) {
  VL_LOG_ENTER();
  CWebCommon web;
  auto place = [&web](IDispatch* object, LONG* x, LONG* y) {
    CComPtr<IHTMLElement> element = CComQIPtr<IHTMLElement>(object);
    if (CComQIPtr<IHTMLFrameBase>(object)) {
      web.GetElePosInWholeWebClient(element, x, y, WholePosition::kDocument);
    } else {
      web.GetElePosInSingleWebClient(element, x, y);
    }
  };
  LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  place(first, &x1, &y1);
  place(second, &x2, &y2);
  return y1 < y2 || (y1 == y2 && x1 < x2);
}

LONG CWebCommon::SequenceVec(ElementList* elements) {
  VL_LOG_ENTER();
  std::sort(elements->begin(), elements->end(), CompByAbsXY);
  return 0;
}
