#include "client/common/objecttype/objecttype.h"
#include "platform/user/winuser.h"

int32_t GetObjectTypeByWin32Class(HWND hwnd) {
  wchar_t class_name[256] = {};
  GetClassName(hwnd, class_name, 256);
  uint32_t style = static_cast<uint32_t>(GetWindowLong(hwnd, GWL_STYLE));
  return GetObjectTypeByWin32ClassName(class_name, style);
}
