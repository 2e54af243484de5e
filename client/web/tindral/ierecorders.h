#pragma once
// The pending Internet Explorer field: armed at the press on a text field with its value
// and the pictures of that press, compared at the next press in a page (or at the end of
// the recording): a changed value becomes one "Set(%s)" step.
#include <string>

#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"

class CIeEditRecorder {
 public:
  void Init(IHTMLElement* element, const std::wstring& value, const std::wstring& object_image,
            const std::wstring& background_image);
  // Disarms; 0 when the changed value could not be described, 1 otherwise.
  int Recording();
  bool IsArmed() const { return m_element != nullptr; }

 private:
  CComPtr<IHTMLElement> m_element;
  std::wstring m_value;
  std::wstring m_objectImage;
  std::wstring m_backgroundImage;
};
