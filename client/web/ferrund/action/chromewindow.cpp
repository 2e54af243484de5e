#include "client/web/ferrund/action/chromewindow.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "client/common/log/log.h"
#include "client/common/text/textutil.h"
#include "platform/input/xwindows.h"
#include "platform/user/winuser.h"

namespace {

bool Holds(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

struct Search {
  HWND render = nullptr;  // of the current top-level window
};

BOOL FindRenderChild(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  wchar_t name[256] = {0};
  GetClassName(child, name, 256);
  if (!EqualsIgnoringCase(name, L"Chrome_RenderWidgetHostHWND")) return TRUE;
  search->render = child;
  return IsWindowVisible(child) ? FALSE : TRUE;
}

struct TopSearch {
  bool haveOrigin = false;
  POINT origin{};
  HWND first = nullptr;    // the first Chromium window's widget
  HWND holding = nullptr;  // the topmost one's that holds the origin
};

BOOL FindChromeTop(HWND top, LPARAM param) {
  auto* search = reinterpret_cast<TopSearch*>(param);
  wchar_t name[256] = {0};
  GetClassName(top, name, 256);
  if (std::wcscmp(name, L"Chrome_WidgetWin_1") != 0) return TRUE;
  Search children;
  EnumChildWindows(top, FindRenderChild, reinterpret_cast<LPARAM>(&children));
  if (!children.render) return TRUE;
  if (!search->first) search->first = children.render;
  RECT rect{};
  if (search->haveOrigin && IsWindowVisible(top) && GetWindowRect(top, &rect) && Holds(rect, search->origin)) {
    search->holding = children.render;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

POINT ViewportToScreen(const ChromeViewportInfo& viewport, double cssX, double cssY) {
  const double zoom = viewport.zoom > 0 ? viewport.zoom : 1;
  const double ratio = viewport.devicePixelRatio > 0 ? viewport.devicePixelRatio : 1;
  POINT point;
  point.x = static_cast<LONG>(std::lround(viewport.viewportX * ratio / zoom + cssX * ratio));
  point.y = static_cast<LONG>(std::lround(viewport.viewportY * ratio / zoom + cssY * ratio));
  return point;
}

POINT ScreenToViewport(const ChromeViewportInfo& viewport, POINT screen) {
  const double zoom = viewport.zoom > 0 ? viewport.zoom : 1;
  const double ratio = viewport.devicePixelRatio > 0 ? viewport.devicePixelRatio : 1;
  POINT point;
  point.x = static_cast<LONG>((screen.x - viewport.viewportX * ratio / zoom) / ratio);
  point.y = static_cast<LONG>((screen.y - viewport.viewportY * ratio / zoom) / ratio);
  return point;
}

HWND FindChromeRenderWindow(const ChromeViewportInfo* viewport) {
  VlTrackXWindows();
  TopSearch search;
  if (viewport) {
    search.haveOrigin = true;
    search.origin = ViewportToScreen(*viewport, 1, 1);
  }
  EnumWindows(FindChromeTop, reinterpret_cast<LPARAM>(&search));
  HWND found = search.holding ? search.holding : search.first;
  if (!found) VL_LOG_ERROR(L"GetChromeWnd Failed.");
  return found;
}
