#pragma once
// What the object spy reads of the browsers: the mark under the pointer while spying and
// the capture at the release (object class, description with its two pictures in the
// cache folder). These calls block on the browser: the spy runs them on its pick worker.
#include <string>

#include "platform/base/types.h"
#include "platform/com/dispatch.h"
#include "platform/com/smartptr.h"

class CCalvorManager;
class CChromePickSession;
class CIEPickSession;

// The content windows the spy works in.
extern const wchar_t kChromeContentClass[];
extern const wchar_t kIEContentClass[];
// A Chromium window at a point: its content window, or its top-level window where the
// window table holds no content window of its own.
bool IsChromeWindowClass(const std::wstring& className);

struct SpyCapture {
  enum class Outcome { kCaptured, kRefusedSilently, kMessage };
  Outcome outcome = Outcome::kRefusedSilently;
  UINT messageId = 0;  // kMessage: a string of the language library, or 0 with `message`
  std::wstring message;
  std::wstring objectClass;    // known also when a later step failed
  std::wstring layersText;     // Chrome
  CComPtr<IDispatch> element;  // Internet Explorer
  std::wstring xml;
  std::wstring objectImage;  // bare names in the cache folder
  std::wstring bgImage;
};

// Chrome: the element under a screen point of the driven tab. A point outside the tab's
// viewport belongs to another window (string 325).
SpyCapture CaptureChromeElement(CCalvorManager* loader, POINT screen);
// Internet Explorer: the element under a client point of a content window.
SpyCapture CaptureIEElement(HWND content, POINT client);
// Serves the extension, so that the spy can reach Chrome also when no recording runs (the
// server, once started, stays); FALSE, logged, without a bridge or when the port is taken.
BOOL EnsureBridgeServing(CCalvorManager* loader);
// The window under a screen point and its class name ("" for none).
std::wstring WindowClassAtPoint(POINT screen, HWND* window);
// Deletes a capture's picture files (a capture that is not taken).
void DiscardCapturePictures(const SpyCapture& capture);
