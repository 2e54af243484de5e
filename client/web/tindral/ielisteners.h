#pragma once
// The listeners that turn an Internet Explorer element's events into steps: CIE9UIEvent
// for the standard model (added to the element's parent, capturing), CHtmlElementSink
// (iesinks.h) for pages with only attachEvent. Both record an event of their own element
// only, as a step chosen from the event's name and the element's kind, with the pictures
// taken at the press that bound them.
#include <string>

#include "platform/com/eventlistener.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"

// What a listener knows of its element, set when it is bound.
struct ListenedEvent {
  std::wstring eventName;           // as bound: "change" (standard model) or "onchange"
  std::wstring typeName;            // the element's test-object kind, e.g. WebList
  IHTMLElement* element = nullptr;  // kept alive by the listened list's entry
  std::wstring objectImage;
  std::wstring backgroundImage;
};

// Records one event whose source element is `source` for the listened element;
// `olderModel` picks the attachEvent names. Nothing is sent for another element's event.
void RecordListenedEvent(IHTMLElement* source, const ListenedEvent& listened, bool olderModel);
// The step text for an event of an element of a kind; "" when none is recorded.
std::wstring ListenedStepText(const ListenedEvent& listened, IHTMLElement* element, bool olderModel);

// Added with addEventListener on the listened element's parent, capturing.
class CIE9UIEvent : public CDomEventListener {
 public:
  void SetListened(const ListenedEvent& listened) { m_listened = listened; }
  STDMETHODIMP InvokeEx(DISPID id, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                        IServiceProvider* caller) override;

 private:
  ListenedEvent m_listened;
};
