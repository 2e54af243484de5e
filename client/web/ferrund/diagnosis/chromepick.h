#pragma once
// The Chrome side of picking an element on screen: the element under the pointer is
// highlighted by the extension; a pick reads the element, checks its kind against the
// test object's class and writes its two captures to the cache folder. Bridge calls
// block: a page runs these on its pick worker, never on the GUI thread.
#include <string>

#include "client/web/webcommon/chrome/chromecommon.h"
#include "platform/base/types.h"

class IBridgeChannel;

// String ids of the messages that refuse a pick.
#define IDS_NOT_HTML_ELEMENT 1008
#define IDS_CLASS_NOT_MATCH 1015
#define IDS_OBJECT_NOT_OBTAINED 1016

struct ChromePick {
  UINT refusal = 0;          // 0 accepted; else the message's string id, or kRefusedSilently
  std::wstring layersText;   // of the element, or of its frame for a Frame object
  std::wstring objectImage;  // full paths of the captures in the cache folder
  std::wstring bgImage;
  static constexpr UINT kRefusedSilently = 0xFFFFFFFF;  // logged only
};

class CChromePickSession {
 public:
  CChromePickSession(IBridgeChannel* channel, const std::wstring& objectClass)
      : m_channel(channel), m_objectClass(objectClass) {}
  // Highlights the element under a screen point.
  void Highlight(POINT screen);
  ChromePick Pick(POINT screen);
  // Undoes the highlight.
  void End();

 private:
  BOOL Viewport(ChromeViewportInfo* viewport);
  IBridgeChannel* m_channel;
  std::wstring m_objectClass;
  bool m_haveViewport = false;
  ChromeViewportInfo m_viewport;
  LayerPath m_highlighted;
};

// Writes the element's crop and the page framed at it (both from one screenshot, in its
// device pixels) as new files of the cache folder; FALSE, logged, with no file left.
BOOL SaveChromeCaptures(const std::string& screenshot, const RECT& deviceRect, std::wstring* objectImage,
                        std::wstring* bgImage);
// Deletes a capture file; an empty path does nothing.
void DeleteCapture(const std::wstring& path);
