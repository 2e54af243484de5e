#include "client/common/winutil/winutil.h"

#include "platform/user/winuser.h"

namespace {

BOOL MoveCorners(HWND window, RECT* rect, BOOL (*convert)(HWND, LPPOINT)) {
  if (rect == nullptr) return FALSE;
  POINT topLeft{rect->left, rect->top}, bottomRight{rect->right, rect->bottom};
  if (!convert(window, &topLeft) || !convert(window, &bottomRight)) return FALSE;
  *rect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  return TRUE;
}

}  // namespace

BOOL ClientRectToScreen(HWND window, RECT* rect) { return MoveCorners(window, rect, ClientToScreen); }

BOOL ScreenRectToClient(HWND window, RECT* rect) { return MoveCorners(window, rect, ScreenToClient); }
