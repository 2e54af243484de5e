#pragma once
// The command layer toward the browser extension: each operation sends one command
// through the caller's channel (SendBridgeCommand), judges the reply and hands back what
// the reply carries. A command fails (FALSE, outputs untouched) when there is no bridge,
// no reply (no extension, or none within the bridge's wait), a reply that is not JSON, or
// a reply whose "code" is not 0; the failure has been logged once, with its cause, when
// the operation returns.
//
// "Layers text" is the body of a JSON array of XPath strings, one per document level
// (FormatLayers makes it from a LayerPath; an object's stored "xpath" value is one).
#include <string>

#include "client/web/webcommon/chrome/bridgechannel.h"
#include "client/web/webcommon/chrome/chromeprotocol.h"
#include "platform/base/types.h"

class CCalvorManager;

// How QueryElementAttr answers for "checked".
enum class CheckedReading {
  // The state a click would give: "no" when the box is checked, "yes" when not. The
  // recorder asks as the button goes down, so the text names the recorded click's result.
  AfterClick,
  // The state now: "yes" when checked. For checks and outputs.
  Now,
};

// Where the page's viewport lies on the screen, for real pointer input.
struct ChromeViewportInfo {
  double viewportX = 0;  // screen position of the viewport's top left corner
  double viewportY = 0;
  bool fromPointer = false;  // measured from a real pointer event (else estimated from the window)
  double devicePixelRatio = 1;
  double zoom = 1;
  LONG viewportWidth = 0;  // CSS pixels
  LONG viewportHeight = 0;
};

class CChromeCommon {
 public:
  // Element actions on a layers text.
  static BOOL Click(IBridgeChannel* channel, const std::wstring& layers);
  static BOOL RightClick(IBridgeChannel* channel, const std::wstring& layers);
  static BOOL DoubleClick(IBridgeChannel* channel, const std::wstring& layers);
  static BOOL Focus(IBridgeChannel* channel, const std::wstring& layers);
  static BOOL SetChecked(IBridgeChannel* channel, const std::wstring& layers, BOOL checked);
  static BOOL Select(IBridgeChannel* channel, const std::wstring& layers, const std::wstring& text);
  static BOOL SetText(IBridgeChannel* channel, const std::wstring& layers, const std::wstring& text);
  static BOOL RestoreElementStyle(IBridgeChannel* channel, const LayerPath& layers);

  // Whether the layers locate an element now (the finders' question).
  static BOOL IsElementExists(IBridgeChannel* channel, const std::wstring& layers, BOOL* exists);
  // The element's rectangle in CSS pixels of the top viewport: left = abs_x, top = abs_y,
  // right = left + width, bottom = top + height, each truncated; a field the reply lacks
  // keeps its value.
  static BOOL GetElementRect(IBridgeChannel* channel, const std::wstring& layers, RECT* rect);
  static BOOL GetChromeElementInfo(IBridgeChannel* channel, const LayerPath& layers, std::wstring* tag,
                                   std::wstring* type, LONG* x, LONG* y, LONG* width, LONG* height);
  // One attribute as text: a string as it stands, "checked" as "yes"/"no" (see
  // CheckedReading); any other kind of answer leaves `value` untouched.
  static BOOL QueryElementAttr(IBridgeChannel* channel, const std::wstring& layers, const std::wstring& name,
                               std::wstring* value, CheckedReading checked = CheckedReading::AfterClick);
  static BOOL GetChromeElementAttr(IBridgeChannel* channel, const LayerPath& layers, const std::wstring& name,
                                   std::wstring* value, CheckedReading checked = CheckedReading::AfterClick);
  // The layers of the element under a point of the top viewport (CSS pixels); the list
  // is replaced when the reply carries layers.
  static BOOL GetChromeElementLayers(IBridgeChannel* channel, LONG x, LONG y, LayerPath* layers);

  // The current tab's screenshot as Base64 PNG text.
  static BOOL GetChromeBg(IBridgeChannel* channel, std::string* image);
  // Closes the tabs whose title (kind "title") or URL (kind "url") matches `value`:
  // match 0 exact, 1 partial, 2 regular expression. Another kind sends nothing.
  static BOOL CloseTab(IBridgeChannel* channel, const std::wstring& kind, const std::wstring& value, LONG match);
  static BOOL RestoreZoom(IBridgeChannel* channel);
  static BOOL MaxWindow(IBridgeChannel* channel);
  static BOOL GetCurrentTabInfo(IBridgeChannel* channel, std::wstring* title, std::wstring* url, std::wstring* status);
  // Answers the open JavaScript dialog: accepted when `accept` is "true" (any case).
  static BOOL HandleJavaScriptDialog(IBridgeChannel* channel, const std::wstring& prompt_text,
                                     const std::wstring& accept);
  static BOOL GetViewportInfo(IBridgeChannel* channel, ChromeViewportInfo* info);

  // Asks the bridge once whether the extension is connected.
  static BOOL WaitConnected(CCalvorManager* loader);
  // Asks the bridge every few ms (a question in this process) until the extension is
  // connected (TRUE) or `timeout_ms` has passed (FALSE): a new interpreter's bridge is found
  // by the extension within moments, and the first step goes on as soon as it is.
  static BOOL WaitExtension(CCalvorManager* loader, DWORD timeout_ms);
  // Asks for the tab's status every 50 ms until it is "complete" (TRUE), the query fails
  // or `timeout_ms` has passed (FALSE).
  static BOOL WaitDocReady(IBridgeChannel* channel, DWORD timeout_ms);

  // These ask the bridge object itself, which only the loader holds.
  // The description of an element from the browser down: Root > Browser > Page >
  // [the innermost Frame] > element, each Object as the bridge describes it; empty on
  // any failure.
  static std::wstring GetWebEleXmlTree(CCalvorManager* loader, const LayerPath& layers, std::wstring tag,
                                       std::wstring type);
  // The same tree from facts the extension noted at a press (JSON texts of a press
  // record's "info" and "frameInfo"), without asking the page again.
  static std::wstring GetWebEleXmlTreeFromInfo(CCalvorManager* loader, const LayerPath& layers, const std::wstring& tag,
                                               const std::wstring& type, const std::wstring& info,
                                               const std::wstring& frame_info);
  static BOOL GetChromeEleXMLFromInfo(CCalvorManager* loader, const LayerPath& layers, const std::wstring& tag,
                                      const std::wstring& type, const std::wstring& info,
                                      const std::wstring& frame_info, std::wstring* xml,
                                      const std::wstring& object_image, const std::wstring& background_image);
  // The same tree for a step, with ObjImage and BgImage written into the element's Object.
  static BOOL GetChromeEleXML(CCalvorManager* loader, const LayerPath& layers, std::wstring tag, std::wstring type,
                              RECT rect, std::wstring* xml, const std::wstring& object_image,
                              const std::wstring& background_image);
};
