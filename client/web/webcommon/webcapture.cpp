#include "client/web/webcommon/webcapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "client/common/file/capturefile.h"
#include "client/common/file/filecreator.h"
#include "client/common/log/log.h"
#include "client/common/text/base64.h"
#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/module.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/imaging/codec.h"
#include "platform/input/capture.h"
#include "platform/user/winuser.h"

namespace {

constexpr ARGB kFrameRed = MakeArgb(255, 255, 0, 0);
constexpr float kFrameWidth = 5.0f;

// A picture's size from its header, before anything is decoded: PNG's IHDR, JPEG's
// first start-of-frame.
bool PictureSize(const std::string& bytes, int* width, int* height) {
  auto byte = [&bytes](size_t i) { return unsigned(static_cast<unsigned char>(bytes[i])); };
  if (bytes.size() >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    *width = int(byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19));
    *height = int(byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23));
    return true;
  }
  if (bytes.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return false;
  for (size_t i = 2; i + 9 < bytes.size();) {
    if (byte(i) != 0xFF) return false;
    unsigned marker = byte(i + 1);
    size_t length = byte(i + 2) << 8 | byte(i + 3);
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      *height = int(byte(i + 5) << 8 | byte(i + 6));
      *width = int(byte(i + 7) << 8 | byte(i + 8));
      return true;
    }
    i += 2 + length;
  }
  return false;
}

// The rectangle inside the picture (an empty one when it lies outside).
RECT Clamped(const RECT& rect, const CPixelBitmap& picture) {
  RECT r{std::max<LONG>(0, rect.left), std::max<LONG>(0, rect.top), std::min<LONG>(rect.right, picture.Width()),
         std::min<LONG>(rect.bottom, picture.Height())};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void Frame(CPixelBitmap* picture, const RECT& rect) {
  RECT r = Clamped(rect, *picture);
  picture->DrawRectangle(kFrameRed, kFrameWidth, float(r.left), float(r.top), float(r.right - r.left),
                         float(r.bottom - r.top));
}

BOOL SaveJpeg(const CPixelBitmap& picture, const std::wstring& path) {
  if (picture.IsEmpty() || !SaveImageFile(picture, WideToUtf8(path), "image/jpeg")) {
    VL_LOG_ERROR(L"save bitmap failed. " + path);
    return FALSE;
  }
  return TRUE;
}

BOOL SaveCrop(const CPixelBitmap& picture, const RECT& rect, const std::wstring& path) {
  RECT r = Clamped(rect, picture);
  if (r.right <= r.left || r.bottom <= r.top) {
    VL_LOG_ERROR("the element lies outside the picture");
    return FALSE;
  }
  return SaveJpeg(picture.Cropped(r), path);
}

}  // namespace

std::wstring CWebCapture::CacheFolder() { return Utf8ToWide(ThisModuleFolder() + "/cache"); }

BOOL CWebCapture::ReserveCaptureFile(const wchar_t* prefix, std::wstring* name, std::wstring* path) {
  return ReserveCaptureFileIn(CacheFolder(), prefix, name, path);
}

BOOL CWebCapture::PrintPicture(HWND window, CPixelBitmap* out) {
  if (WindowClassName(window) != L"Internet Explorer_Server") return CaptureWindowRect(window, out);
  std::string base64, bytes;
  int width = 0, height = 0;
  if (FAILED(VlCaptureContentWindow(window, &base64)) || !CBase64::TryDecode(base64, &bytes) ||
      !PictureSize(bytes, &width, &height) || width > kMaxPictureSide || height > kMaxPictureSide) {
    VL_LOG_ERROR("the content window gave no picture");
    return FALSE;
  }
  return DecodeImage(bytes.data(), bytes.size(), out);
}

BOOL CWebCapture::ScreenPicture(HWND window, CPixelBitmap* out) { return CaptureWindowRect(window, out); }

BOOL CWebCapture::CaptureWindowWithFrame(HWND window, const std::wstring& path, const RECT& rect) {
  CPixelBitmap picture;
  if (!PrintPicture(window, &picture)) return FALSE;
  Frame(&picture, rect);
  return SaveJpeg(picture, path);
}

BOOL CWebCapture::CaptureScreenWithFrame(HWND window, const std::wstring& path, const RECT& rect) {
  CPixelBitmap picture;
  if (!ScreenPicture(window, &picture)) return FALSE;
  Frame(&picture, rect);
  return SaveJpeg(picture, path);
}

BOOL CWebCapture::CaptureWindowToFile(HWND window, const std::wstring& path, const RECT& rect) {
  CPixelBitmap picture;
  return PrintPicture(window, &picture) && SaveCrop(picture, rect, path);
}

BOOL CWebCapture::CaptureImageByDesktop(HWND window, const std::wstring& path, const RECT& rect) {
  CPixelBitmap picture;
  return ScreenPicture(window, &picture) && SaveCrop(picture, rect, path);
}

BOOL CWebCapture::CaptureDesktopToFile(const std::wstring& path) {
  CPixelBitmap picture;
  return CaptureScreen(&picture) && SaveJpeg(picture, path);
}

BOOL CWebCapture::GetImageFromBase64(const std::string& screenshot, const RECT& rect, const std::wstring& path) {
  VL_LOG_ENTER();
  if (screenshot.size() > kMaxScreenshotBase64) {
    VL_LOG_ERROR("get bitmap faild. the screenshot is larger than allowed");
    return FALSE;
  }
  size_t comma = screenshot.find(',');
  std::string_view text(screenshot);
  if (comma != std::string::npos) text.remove_prefix(comma + 1);
  std::string bytes;
  int width = 0, height = 0;
  CPixelBitmap picture;
  if (!CBase64::TryDecode(text, &bytes) || !PictureSize(bytes, &width, &height) || width <= 0 || height <= 0 ||
      width > kMaxPictureSide || height > kMaxPictureSide || !DecodeImage(bytes.data(), bytes.size(), &picture)) {
    VL_LOG_ERROR("get bitmap faild.");
    return FALSE;
  }
  Frame(&picture, rect);
  return SaveJpeg(picture, path);
}

BOOL CWebCapture::SaveBase64BgImage(const std::string& screenshot, const RECT& rect, std::wstring* bgPath) {
  std::wstring name, path;
  if (!ReserveCaptureFile(L"Bg", &name, &path)) return FALSE;
  if (!GetImageFromBase64(screenshot, rect, path)) {
    unlink(WideToUtf8(path).c_str());
    VL_LOG_ERROR("get static image failed.");
    return FALSE;
  }
  *bgPath = path;
  return TRUE;
}

BOOL CWebCapture::GetChromeImage(HWND window, const RECT& rect, std::wstring* objectName, std::wstring* bgName,
                                 const std::string& screenshot) {
  VL_LOG_ENTER();
  std::wstring bg, bgPath, object, objectPath;
  if (!ReserveCaptureFile(L"Bg", &bg, &bgPath)) return FALSE;
  if (!GetImageFromBase64(screenshot, rect, bgPath)) {
    unlink(WideToUtf8(bgPath).c_str());
    VL_LOG_ERROR("get static image failed.");
    return FALSE;
  }
  if (!ReserveCaptureFile(L"Object", &object, &objectPath) || !CaptureImageByDesktop(window, objectPath, rect)) {
    unlink(WideToUtf8(bgPath).c_str());
    if (!objectPath.empty()) unlink(WideToUtf8(objectPath).c_str());
    VL_LOG_ERROR("capture static image to file failed.");
    return FALSE;
  }
  *objectName = object;
  *bgName = bg;
  return TRUE;
}

BOOL CWebCapture::GetBrowserByWebElement(IDispatch* element, IWebBrowser2** browser) {
  VL_LOG_ENTER();
  CComPtr<IHTMLElement> html = CComQIPtr<IHTMLElement>(element);
  if (!html) {
    VL_LOG_ERROR("get htmlelement from dispatch failed.");
    return FALSE;
  }
  CWebCommon web;
  CComPtr<IHTMLDocument2> top;
  CComPtr<IHTMLWindow2> window;
  if (FAILED(web.GetTopDocument(html, &top)) || !top) {
    VL_LOG_ERROR("get top document failed.");
    return FALSE;
  }
  HRESULT hr = top->get_parentWindow(&window);
  if (FAILED(hr) || !window) {
    VL_LOG_ERROR("get parent window from document2 failed,hr=" + HexText(ULONG(hr)));
    return FALSE;
  }
  CComPtr<IServiceProvider> services = CComQIPtr<IServiceProvider>(window);
  if (!services) {
    VL_LOG_ERROR("get service provider from window2 failed");
    return FALSE;
  }
  hr = services->QueryService(IID_IWebBrowserApp, IID_OF(IWebBrowser2), reinterpret_cast<void**>(browser));
  if (FAILED(hr)) {
    VL_LOG_ERROR("get webbrowser2 from service provider failed,hr = " + HexText(ULONG(hr)));
    return FALSE;
  }
  return TRUE;
}

namespace {

// The element's rectangle: its position in the whole client area (in `form`) and its
// offset size.
RECT ElementRect(IHTMLElement* html, WholePosition form) {
  LONG x = 0, y = 0;
  CWebCommon().GetElePosInWholeWebClient(html, &x, &y, form);
  LONG width = 0, height = 0;
  CComVariant w, h;
  InvokeByName(html, L"offsetWidth", DISPATCH_PROPERTYGET, nullptr, 0, &w);
  InvokeByName(html, L"offsetHeight", DISPATCH_PROPERTYGET, nullptr, 0, &h);
  if (w.vt == VT_I4) width = w.lVal;
  if (h.vt == VT_I4) height = h.lVal;
  return RECT{x, y, x + width, y + height};
}

// Writes one picture to a new capture file; its name when it was written, else nothing
// (and no file left behind).
template <class Write>
std::wstring WriteCapture(const wchar_t* prefix, Write write) {
  std::wstring name, path;
  if (!CWebCapture::ReserveCaptureFile(prefix, &name, &path)) return L"";
  if (write(path)) return name;
  unlink(WideToUtf8(path).c_str());
  return L"";
}

}  // namespace

BOOL CWebCapture::GetStaticImage(IDispatch* element, std::wstring* objectName, std::wstring* bgName) {
  VL_LOG_ENTER();
  CComPtr<IWebBrowser2> browser;
  if (!GetBrowserByWebElement(element, &browser) || !browser) {
    VL_LOG_ERROR("get browser by web element failed.");
    return FALSE;
  }
  HWND content = GetContentWindowHandle(browser);
  if (!content) {
    VL_LOG_ERROR("get content window handle failed.");
    return FALSE;
  }
  CComPtr<IHTMLElement> html = CComQIPtr<IHTMLElement>(element);
  const RECT rect = ElementRect(html, WholePosition::kClient);
  std::wstring bg, bgPath, object, objectPath;
  if (!ReserveCaptureFile(L"Bg", &bg, &bgPath) || !CaptureWindowWithFrame(content, bgPath, rect)) {
    if (!bgPath.empty()) unlink(WideToUtf8(bgPath).c_str());
    VL_LOG_ERROR("capture background image to file failed.");
    return FALSE;
  }
  if (!ReserveCaptureFile(L"Object", &object, &objectPath) || !CaptureWindowToFile(content, objectPath, rect)) {
    unlink(WideToUtf8(bgPath).c_str());
    if (!objectPath.empty()) unlink(WideToUtf8(objectPath).c_str());
    VL_LOG_ERROR("capture static image to file failed.");
    return FALSE;
  }
  *objectName = object;
  *bgName = bg;
  return TRUE;
}

// The content window of the element's browser; null (logged) when there is none.
static HWND ContentWindowOfElement(CWebCapture& capture, IDispatch* element) {
  CComPtr<IWebBrowser2> browser;
  if (!CComQIPtr<IHTMLElement>(element) || !capture.GetBrowserByWebElement(element, &browser) || !browser) {
    VL_LOG_ERROR("get browser by web element failed.");
    return nullptr;
  }
  HWND content = GetContentWindowHandle(browser);
  if (!content) VL_LOG_ERROR("get content window handle failed.");
  return content;
}

void CWebCapture::GetDynamicImage(IDispatch* element, std::wstring* objectName, std::wstring* bgName,
                                  const RECT& rect) {
  VL_LOG_ENTER_AT(LOG_LEVEL_INFO);
  HWND content = ContentWindowOfElement(*this, element);
  if (!content) return;
  *bgName = WriteCapture(L"Bg", [&](const std::wstring& path) { return CaptureWindowWithFrame(content, path, rect); });
  *objectName =
      WriteCapture(L"Object", [&](const std::wstring& path) { return CaptureImageByDesktop(content, path, rect); });
}

void CWebCapture::GetPairStaticImage(IDispatch* first, IDispatch* second, std::wstring* objectName,
                                     std::wstring* bgName) {
  CComQIPtr<IHTMLElement> one(first), two(second);
  HWND content = two ? ContentWindowOfElement(*this, first) : nullptr;
  if (!content) return;
  const RECT a = ElementRect(one, WholePosition::kDocument), b = ElementRect(two, WholePosition::kDocument);
  const RECT rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
  *bgName = WriteCapture(L"Bg", [&](const std::wstring& path) { return CaptureWindowWithFrame(content, path, rect); });
  *objectName =
      WriteCapture(L"Object", [&](const std::wstring& path) { return CaptureWindowToFile(content, path, rect); });
}

HWND FindContentWindowHandle(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  struct Search {
    DWORD pid;
    HWND found;
  } search{pid, nullptr};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(child, &owner);
        if (WindowClassName(child) != L"Internet Explorer_Server" || owner != s->pid) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND GetContentWindowHandle(IWebBrowser2* browser) {
  VL_LOG_ENTER();
  const ULONGLONG start = GetTickCount64();
  HWND content = nullptr;
  for (;;) {
    HWND own = GetBrowserWindowHandle(browser);
    content = own ? FindContentWindowHandle(own) : nullptr;
    if ((content && IsWindow(content)) || GetTickCount64() - start > 20000) return content;
    Sleep(100);
  }
}

void CWebCapture::GetBGImage(HWND window, const RECT& rect, std::wstring* bgName) {
  VL_LOG_ENTER();
  *bgName = WriteCapture(L"Bg", [&](const std::wstring& path) { return CaptureWindowWithFrame(window, path, rect); });
}

void CWebCapture::SaveElementBgImage(IDispatch* element, std::wstring* bgPath) {
  HWND content = ContentWindowOfElement(*this, element);
  if (!content) return;
  const RECT rect = ElementRect(CComQIPtr<IHTMLElement>(element), WholePosition::kClient);
  std::wstring name =
      WriteCapture(L"Bg", [&](const std::wstring& path) { return CaptureWindowWithFrame(content, path, rect); });
  if (!name.empty()) *bgPath = CacheFolder() + L"/" + name;
}

void CWebCapture::GetElementBitmap(HWND window, const RECT& rect, std::unique_ptr<CPixelBitmap>* bitmap) {
  VL_LOG_TRACE("Enter CWebCapture::GetElementBitmap ");
  bitmap->reset();
  CPixelBitmap picture;
  if (!ScreenPicture(window, &picture)) return;
  const RECT r = Clamped(rect, picture);
  if (r.right <= r.left || r.bottom <= r.top) {
    VL_LOG_ERROR("the element lies outside the picture");
    return;
  }
  *bitmap = std::make_unique<CPixelBitmap>(picture.Cropped(r));
}

void CWebCapture::GetBgBitmap(HWND window, const RECT& rect, std::unique_ptr<CPixelBitmap>* bitmap) {
  VL_LOG_TRACE("Enter CWebCapture::GetBgBitmap ");
  bitmap->reset();
  auto picture = std::make_unique<CPixelBitmap>();
  if (!PrintPicture(window, picture.get())) return;
  Frame(picture.get(), rect);
  *bitmap = std::move(picture);
}

BOOL CWebCapture::SaveBitmapToCache(const CPixelBitmap& bitmap, std::wstring* name) {
  std::wstring saved = WriteCapture(L"Bg", [&](const std::wstring& path) { return SaveJpeg(bitmap, path); });
  if (saved.empty()) return FALSE;
  *name = saved;
  return TRUE;
}

BOOL CWebCapture::CaptureDesktopImageToIStream(HGLOBAL* memory, IStream** stream) {
  VL_LOG_ENTER();
  *memory = nullptr;
  *stream = nullptr;
  CPixelBitmap picture;
  std::vector<BYTE> jpeg;
  if (!CaptureScreen(&picture) || !EncodeImage(picture, "image/jpeg", &jpeg)) {
    VL_LOG_ERROR("capture desktop image failed.");
    return FALSE;
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
  CComPtr<IStream> opened;
  if (!block || FAILED(CreateStreamOnHGlobal(block, FALSE, &opened)) ||
      FAILED(opened->Write(jpeg.data(), ULONG(jpeg.size()), nullptr)) ||
      FAILED(opened->Seek(0, STREAM_SEEK_SET, nullptr))) {
    opened.Release();
    GlobalFree(block);
    VL_LOG_ERROR("write desktop image to stream failed.");
    return FALSE;
  }
  *memory = block;
  *stream = opened.Detach();
  return TRUE;
}
