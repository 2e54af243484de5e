#pragma once
// CUIEventSink: a DOM event listener (added with the target's addEventListener) that counts
// the events whose source element is the element it watches. Created with `new` by the
// action layer, not by class id; the event target and the watched element are held by
// counted references, so neither can go away while the sink is attached. Script's thread only.
#include <string>

#include "platform/com/eventlistener.h"
#include "platform/com/smartptr.h"

class CUIEventListener : public CDomEventListener {
 public:
  virtual bool Advise(IDispatch* target) = 0;
  virtual bool Unadvise() = 0;

 protected:
  bool m_connected = false;
  CComPtr<IDispatch> m_target;
};

class CUIEventSink : public CUIEventListener {
 public:
  enum EventKind { EVENT_ANY = 0, EVENT_CLICK = 1 };
  CUIEventSink(EventKind kind, IDispatch* element) : m_kind(kind), m_element(element) {}
  STDMETHODIMP InvokeEx(DISPID id, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, IServiceProvider*) override;
  // Adds the sink as a capturing listener of the event kind; true when the target took it.
  bool Advise(IDispatch* target) override;
  // Removes it again; false without a target or when the target refuses.
  bool Unadvise() override;
  void SetEventName(const std::wstring& name) { m_eventName = name; }
  const std::wstring& GetEventName() const { return m_eventName; }
  LONG GetEventCount() const { return m_eventCount; }
  bool IsConnected() const { return m_connected; }

 private:
  ~CUIEventSink() override;
  HRESULT CallListener(const wchar_t* method);

  EventKind m_kind;
  std::wstring m_eventName;
  CComPtr<IDispatch> m_element;
  LONG m_eventCount = 0;
};
