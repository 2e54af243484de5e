#include "client/win/osprel/objectcapture.h"

#include <cwctype>

#include "client/common/file/capturefile.h"
#include "client/common/log/log.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/imaging/codec.h"
#include "platform/input/capture.h"
#include "platform/user/winuser.h"

namespace {

constexpr ARGB kFrameRed = MakeArgb(255, 255, 0, 0);
constexpr float kFrameWidth = 5.0f;

bool IsDialog(HWND h) {
  wchar_t name[257] = {};
  GetClassName(h, name, 257);
  return std::wstring(name) == L"#32770";
}

// The nearest "#32770" from the window up; without one, the top-level window.
HWND BackgroundOf(HWND h) {
  for (HWND w = h; w; w = GetParent(w))
    if (IsDialog(w)) return w;
  return GetAncestor(h, GA_ROOT);
}

std::wstring CacheFolder() { return Utf8ToWide(ThisModuleFolder() + "/cache"); }

// Copies the screen over the window's rectangle (what covers it comes along), frames
// `frame` (picture coordinates) when given, and saves a JPEG into a reserved file.
std::wstring Capture(HWND window, const wchar_t* prefix, const RECT* frame) {
  std::wstring name, path;
  if (!ReserveCaptureFileIn(CacheFolder(), prefix, &name, &path)) return std::wstring();
  CPixelBitmap picture;
  if (!CaptureWindowRect(window, &picture)) {
    VL_LOG_ERROR(L"cannot capture the window for " + name);
    return std::wstring();
  }
  if (frame)
    picture.DrawRectangle(kFrameRed, kFrameWidth, float(frame->left), float(frame->top),
                          float(frame->right - frame->left), float(frame->bottom - frame->top));
  if (!SaveImageFile(picture, WideToUtf8(path), "image/jpeg")) {
    VL_LOG_ERROR(L"cannot save the capture " + path);
    return std::wstring();
  }
  return name;
}

}  // namespace

ObjectImages CaptureObjectImages(HWND hwnd) {
  ObjectImages images;
  HWND background = BackgroundOf(hwnd);
  RECT object{}, back{};
  if (!background || !GetWindowRect(hwnd, &object) || !GetWindowRect(background, &back)) {
    VL_LOG_ERROR("cannot capture a window that is gone");
    return images;
  }
  // The frame sits at the control's offset from the picture's own corner.
  RECT frame{object.left - back.left, object.top - back.top, object.right - back.left, object.bottom - back.top};
  images.background = Capture(background, L"Bg", &frame);
  images.object = Capture(hwnd, L"Object", nullptr);
  return images;
}
