#pragma once
// CWebCapture: the pictures of a step, stored as JPEG files in the cache folder beside
// the module: the element alone ("Object...jpg") and the page with the element framed
// in red ("Bg...jpg"). A content window's print picture is its tab's screenshot (covered
// and headless windows print); other windows' come from the screen.
#include <memory>
#include <string>

#include "platform/com/stream.h"
#include "platform/imaging/bitmap.h"
#include "platform/mshtml/mshtml.h"

// Base64 screenshots larger than this, and pictures larger than this a side, are refused.
constexpr size_t kMaxScreenshotBase64 = 32u << 20;
constexpr int kMaxPictureSide = 16384;

class CWebCapture {
 public:
  // Both pictures of a page element; TRUE with the bare names when both files exist.
  BOOL GetStaticImage(IDispatch* element, std::wstring* objectName, std::wstring* bgName);
  // The page of the element's browser with `rect` (content-window coordinates) framed, and
  // the screen inside `rect`. Each name is handed out only when its file was written; none
  // when the element, its browser or its content window is missing.
  void GetDynamicImage(IDispatch* element, std::wstring* objectName, std::wstring* bgName, const RECT& rect);
  // Both pictures of the smallest rectangle holding two elements (page coordinates, with
  // the page's scroll offsets), of the first element's browser; names as GetDynamicImage.
  void GetPairStaticImage(IDispatch* first, IDispatch* second, std::wstring* objectName, std::wstring* bgName);
  // The screenshot (after its first comma) with `rect` framed, as JPEG at `path`.
  BOOL GetImageFromBase64(const std::string& screenshot, const RECT& rect, const std::wstring& path);
  BOOL SaveBase64BgImage(const std::string& screenshot, const RECT& rect, std::wstring* bgPath);
  BOOL GetChromeImage(HWND window, const RECT& rect, std::wstring* objectName, std::wstring* bgName,
                      const std::string& screenshot);
  BOOL CaptureWindowWithFrame(HWND window, const std::wstring& path, const RECT& rect);
  BOOL CaptureScreenWithFrame(HWND window, const std::wstring& path, const RECT& rect);
  BOOL CaptureWindowToFile(HWND window, const std::wstring& path, const RECT& rect);
  BOOL CaptureImageByDesktop(HWND window, const std::wstring& path, const RECT& rect);
  BOOL CaptureDesktopToFile(const std::wstring& path);
  // The desktop as JPEG in a new movable block and a stream on it (positioned at its
  // start) that leaves the block alone: the caller releases the stream, then frees the
  // block. FALSE, nothing handed out, when there is no screen to copy.
  BOOL CaptureDesktopImageToIStream(HGLOBAL* memory, IStream** stream);
  // The window's print picture with `rect` framed, under a new background name; the name
  // only when the file was written.
  void GetBGImage(HWND window, const RECT& rect, std::wstring* bgName);
  // The background picture of the element's page (its rectangle framed), by full path;
  // nothing when the element, its browser or the file is missing.
  void SaveElementBgImage(IDispatch* element, std::wstring* bgPath);
  // Pictures for the recorder, owned by the caller; null on failure. The screen inside
  // `rect`; the window's print picture with `rect` framed.
  void GetElementBitmap(HWND window, const RECT& rect, std::unique_ptr<CPixelBitmap>* bitmap);
  void GetBgBitmap(HWND window, const RECT& rect, std::unique_ptr<CPixelBitmap>* bitmap);
  // The picture as JPEG under a new background name ("Bg", whatever it shows).
  BOOL SaveBitmapToCache(const CPixelBitmap& bitmap, std::wstring* name);
  BOOL GetBrowserByWebElement(IDispatch* element, IWebBrowser2** browser);

  // A new capture file in the cache folder, reserved (created empty, O_EXCL) so that no
  // other thread or process takes the name: "<prefix>YYYYMMDD-HHMMSSmmm-<random>.jpg".
  // FALSE when the folder cannot be made.
  static BOOL ReserveCaptureFile(const wchar_t* prefix, std::wstring* name, std::wstring* path);
  static std::wstring CacheFolder();
  // The print picture of a window; the screen picture.
  static BOOL PrintPicture(HWND window, CPixelBitmap* out);
  static BOOL ScreenPicture(HWND window, CPixelBitmap* out);
};

// The content window in a browser's own window (waits up to 20 s).
HWND GetContentWindowHandle(IWebBrowser2* browser);
HWND FindContentWindowHandle(HWND window);
