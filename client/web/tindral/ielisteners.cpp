#include "client/web/tindral/ielisteners.h"

#include "client/common/log/log.h"
#include "client/web/tindral/eventhandle.h"
#include "client/web/tindral/iesteps.h"
#include "client/web/webcommon/webcommon.h"

namespace {

// The text of the list's selected entry; false when none is selected.
bool SelectedText(IHTMLElement* list, std::wstring* text) {
  std::wstring index;
  if (!ReadIeProperty(list, L"selectedIndex", &index) || index.empty() || index[0] == L'-') return false;
  const std::wstring path = L"options." + index + L".text";
  return ReadIeProperty(list, path.c_str(), text);
}

}  // namespace

std::wstring ListenedStepText(const ListenedEvent& listened, IHTMLElement* element, bool olderModel) {
  const std::wstring& event = listened.eventName;
  const std::wstring& type = listened.typeName;
  const std::wstring change = olderModel ? L"onchange" : L"change";
  std::wstring step;
  if (event == (olderModel ? L"onclick" : L"click")) step = L"SimuClick()";
  if (event == L"mousedown") step = L"SimuClick()";
  if (olderModel && event == L"mouseup") step = L"SimuClick()";
  if (event == (olderModel ? L"ondblclick" : L"dblclick")) step = L"DoubleClick()";
  if (type == L"WebEdit" && event == change) {
    std::wstring value;
    if (ReadIeProperty(element, L"value", &value)) step = L"Set(" + value + L")";
  }
  if (type == L"WebList" && event == change) {
    std::wstring text;
    if (SelectedText(element, &text)) step = L"Select(" + text + L")";
  }
  if (type == L"WebCheckBox" && event == change) {
    std::wstring checked;
    ReadIeProperty(element, L"checked", &checked);
    step = checked == L"true" ? L"Set(yes)" : L"Set(no)";
  }
  if (type == L"WebRadio" && event == change) step = L"Select()";
  // The file the user chose: the browser's own chooser cannot be answered by a run.
  if (type == L"WebFile" && event == change) {
    std::vector<std::wstring> paths;
    if (SUCCEEDED(VlGetFileInputPaths(element, &paths)) && !paths.empty()) step = L"Set(" + paths.front() + L")";
  }
  if (olderModel && type == L"WebTable") step.clear();
  return step;
}

void RecordListenedEvent(IHTMLElement* source, const ListenedEvent& listened, bool olderModel) {
  if (!CWebCommon().IsDispatchEqual(source, listened.element)) {
    VL_LOG_INFO("EventElement Or Parent not Equal ListenedElement\n");
    return;
  }
  VL_LOG_INFO(L"object name  = " + listened.typeName + L",event name = " + listened.eventName + L"\n");
  const std::wstring xml = DescribeIeElement(source, listened.objectImage, listened.backgroundImage);
  if (xml.empty()) return;  // logged
  const std::wstring step = ListenedStepText(listened, source, olderModel);
  if (!step.empty()) CEventHandle::GetInstance()->SendStep(xml, step);
}

STDMETHODIMP CIE9UIEvent::InvokeEx(DISPID id, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, IServiceProvider*) {
  if (id != 0 || !params || params->cArgs != 2 || !params->rgvarg) return S_OK;
  const VARIANT& argument = params->rgvarg[1];
  if (argument.vt != VT_DISPATCH || !argument.pdispVal) return S_OK;
  CComQIPtr<IDOMEvent> event(argument.pdispVal);
  if (event) {
    USHORT phase = 0;
    if (SUCCEEDED(event->get_eventPhase(&phase)) && phase == 1) VL_LOG_INFO("event accured on CAPTURING_PHASE ");
    VARIANT_BOOL bubbles = VARIANT_FALSE;
    HRESULT hr = event->get_bubbles(&bubbles);
    if (SUCCEEDED(hr))
      VL_LOG_INFO("get_bubbles : " + std::to_string(bubbles ? 1 : 0));
    else
      VL_LOG_ERROR("get_bubbles Failed. hr = " + std::to_string(hr));
    CComPtr<IEventTarget> current, target;
    if (FAILED(hr = event->get_currentTarget(&current)))
      VL_LOG_ERROR("get_currentTarget Failed. hr = " + std::to_string(hr));
    else
      VL_LOG_INFO(L"CurrentTaget Element tagName:" + IeTagName(current));
    if (FAILED(hr = event->get_target(&target)))
      VL_LOG_ERROR("get_target Failed. hr = " + std::to_string(hr));
    else
      VL_LOG_INFO(L"Taget Element tagName:" + IeTagName(target));
  }
  CComQIPtr<IHTMLEventObj> object(argument.pdispVal);
  CComPtr<IHTMLElement> source;
  if (!object || FAILED(object->get_srcElement(&source)) || !source) return S_OK;
  VL_LOG_INFO(L"Src Element tagName:" + IeTagName(source));
  VL_LOG_INFO(L"Input Src Element tagName:" + IeTagName(m_listened.element));
  RecordListenedEvent(source, m_listened, false);
  return S_OK;
}
