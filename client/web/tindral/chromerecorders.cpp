#include "client/web/tindral/chromerecorders.h"

#include "client/common/log/log.h"
#include "client/web/tindral/eventhandle.h"
#include "client/web/webcommon/chrome/chromecommon.h"

namespace {

// The watched report when it concerns this element.
const WatchedValue* WatchedOf(const std::optional<WatchedValue>& watched, const LayerPath& layers) {
  return watched && watched->layers == layers ? &*watched : nullptr;
}

}  // namespace

BOOL SendChromeStep(CCalvorManager* loader, const ChromePressRecord& element, const std::wstring& object_image,
                    const std::wstring& background_image, const std::wstring& step_text) {
  std::wstring xml;
  if (!CChromeCommon::GetChromeEleXMLFromInfo(loader, element.layers, element.tag, element.type, element.info,
                                              element.frameInfo, &xml, object_image, background_image)) {
    VL_LOG_ERROR("GetWebEleXmlTree failed");
    return FALSE;
  }
  CEventHandle::GetInstance()->SendStep(xml, step_text);
  return TRUE;
}

void CChromeEditRecorder::Init(const ChromePressRecord& field) {
  VL_LOG_ENTER();
  m_field = field;
  m_armed = true;
}

int CChromeEditRecorder::Recording(CCalvorManager* loader, const std::optional<WatchedValue>& watched,
                                   const ChromePressRecord* latest) {
  VL_LOG_ENTER();
  if (!m_armed) return 0;
  m_armed = false;
  const WatchedValue* report = WatchedOf(watched, m_field.layers);
  if (!report || !report->value || *report->value == m_field.value) return 0;
  ChromePressRecord pictured = m_field;
  if (latest && !latest->screenshot.empty()) pictured.screenshot = latest->screenshot;
  std::wstring object_image, background_image;
  if (!SavePressImages(pictured, &object_image, &background_image)) return 0;
  return SendChromeStep(loader, m_field, object_image, background_image, L"Set(" + *report->value + L")") ? 1 : 0;
}

void CChromeWebListRecorder::Init(const ChromePressRecord& list, const std::wstring& object_image,
                                  const std::wstring& background_image) {
  VL_LOG_ENTER();
  m_list = list;
  m_objectImage = object_image;
  m_backgroundImage = background_image;
  m_armed = true;
}

int CChromeWebListRecorder::Recording(CCalvorManager* loader, const std::optional<WatchedValue>& watched) {
  VL_LOG_ENTER();
  if (!m_armed) return 0;
  m_armed = false;
  const WatchedValue* report = WatchedOf(watched, m_list.layers);
  if (!report || !report->text || *report->text == m_list.text) return 0;
  return SendChromeStep(loader, m_list, m_objectImage, m_backgroundImage, L"Select(" + *report->text + L")") ? 1 : 0;
}
