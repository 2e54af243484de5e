#include "client/web/tindral/ierecorders.h"

#include "client/common/log/log.h"
#include "client/web/tindral/eventhandle.h"
#include "client/web/tindral/iesteps.h"

void CIeEditRecorder::Init(IHTMLElement* element, const std::wstring& value, const std::wstring& object_image,
                           const std::wstring& background_image) {
  VL_LOG_ENTER();
  m_element = element;
  m_value = value;
  m_objectImage = object_image;
  m_backgroundImage = background_image;
}

int CIeEditRecorder::Recording() {
  VL_LOG_ENTER();
  if (!m_element) return 1;
  CComPtr<IHTMLElement> element;
  element.Attach(m_element.Detach());
  std::wstring value;
  // A field of a page that went cannot be read: nothing to compare.
  if (!ReadIeProperty(element, L"value", &value) || value == m_value) return 1;
  const std::wstring xml = DescribeIeElement(element, m_objectImage, m_backgroundImage);
  if (xml.empty()) return 0;
  CEventHandle::GetInstance()->SendStep(xml, L"Set(" + value + L")");
  return 1;
}
