#pragma once
// The pending Chrome field and list: armed at the press on a text field or a list,
// compared at the next press that the page noted (or at the end of the recording), when
// the user has finished typing or choosing. A change becomes one "Set(%s)" or
// "Select(%s)" step; what the page reported is compared, never the page after a press.
#include <optional>

#include "client/web/tindral/chromepress.h"

class CCalvorManager;

class CChromeEditRecorder {
 public:
  // Arms with the field as it was pressed (its value then is the one compared).
  void Init(const ChromePressRecord& field);
  // Disarms; sends "Set(<value>)" when the watched value differs from the armed one.
  // `latest` (may be null) is the press that ends the typing: its screenshot shows the
  // new text. 1 when a step was sent.
  int Recording(CCalvorManager* loader, const std::optional<WatchedValue>& watched, const ChromePressRecord* latest);
  bool IsArmed() const { return m_armed; }
  const LayerPath& Layers() const { return m_field.layers; }

 private:
  bool m_armed = false;
  ChromePressRecord m_field;
};

class CChromeWebListRecorder {
 public:
  // Arms with the list as it was pressed and the pictures taken then.
  void Init(const ChromePressRecord& list, const std::wstring& object_image, const std::wstring& background_image);
  // Disarms; sends "Select(<text>)" when the watched text differs. 1 when a step was sent.
  int Recording(CCalvorManager* loader, const std::optional<WatchedValue>& watched);
  bool IsArmed() const { return m_armed; }
  const LayerPath& Layers() const { return m_list.layers; }

 private:
  bool m_armed = false;
  ChromePressRecord m_list;
  std::wstring m_objectImage;
  std::wstring m_backgroundImage;
};

// Sends one step for a pressed element: its description from the press's facts and the
// two pictures. FALSE (logged) when the description cannot be made.
BOOL SendChromeStep(CCalvorManager* loader, const ChromePressRecord& element, const std::wstring& object_image,
                    const std::wstring& background_image, const std::wstring& step_text);
