#pragma once
// The extension's press records: what a page noted about the element under each trusted
// press before any of its own handlers ran, with the tab's screenshot of that moment;
// and the watched field or list, whose value and text the page reports as they change.
// The recorder builds every Chrome step from these, never from the page after the press.
#include <optional>
#include <string>

#include "client/web/webcommon/chrome/chromeprotocol.h"
#include "platform/base/types.h"

class CCalvorManager;

// The last value and text the page reported for the watched element; unset when the
// user changed nothing.
struct WatchedValue {
  LayerPath layers;
  std::optional<std::wstring> value;
  std::optional<std::wstring> text;
};

struct ChromePressRecord {
  LayerPath layers;
  std::wstring tag;
  std::wstring type;
  double x = 0, y = 0, width = 0, height = 0;  // CSS pixels of the top viewport
  double devicePixelRatio = 1;                 // screenshot pixels per CSS pixel (zoom included)
  std::wstring value;
  std::wstring text;
  std::optional<bool> checked;  // before the press; unset for elements that have none
  std::wstring info;            // JSON text of the element's facts
  std::wstring frameInfo;       // JSON text of the innermost frame's facts; empty at the top
  std::string screenshot;       // Base64 PNG
  std::optional<WatchedValue> watched;
};

// The record of the press at a screen point. TRUE with `found` false when the page noted
// no press there (a press on the browser's own controls, a dialog or a pop-up).
BOOL GetPressInfo(CCalvorManager* loader, LONG x, LONG y, ChromePressRecord* record, bool* found);
// Watches the element at `layers`; later press records carry its changes.
BOOL WatchElement(CCalvorManager* loader, const LayerPath& layers);
// The watched element's last report, ending the watch; unset when nothing was watched.
BOOL TakeWatchedValue(CCalvorManager* loader, std::optional<WatchedValue>* watched);

// Both pictures of the record's element from its screenshot: the element alone
// ("Object…jpg") and the page with the element framed ("Bg…jpg"), in the cache folder.
BOOL SavePressImages(const ChromePressRecord& record, std::wstring* object_image, std::wstring* background_image);
// The element's rectangle in screenshot pixels.
RECT PressRectInScreenshot(const ChromePressRecord& record);
