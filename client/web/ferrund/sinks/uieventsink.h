#pragma once
// CUIEventSink: a DOM event listener (added with the target's addEventListener) that counts
// the events whose source element is the element it watches. Created with `new` by the
// action layer, not by class id; the event target and the watched element are held by
// counted references, so neither can go away while the sink is attached. Script's thread only.
#include <atomic>
#include <string>

#include "platform/com/dispatch.h"
#include "platform/com/smartptr.h"

// IDispatchEx answered by hand: Invoke and GetIDsOfNames do nothing, the script engine's
// other members are not implemented; events arrive through InvokeEx.
class CUIEventListener : public IDispatchEx {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return S_OK; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return S_OK; }
  STDMETHODIMP GetDispID(BSTR, DWORD, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP DeleteMemberByName(BSTR, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP DeleteMemberByDispID(DISPID) override { return E_NOTIMPL; }
  STDMETHODIMP GetMemberProperties(DISPID, DWORD, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMemberName(DISPID, BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP GetNextDispID(DWORD, DISPID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP GetNameSpaceParent(IUnknown**) override { return E_NOTIMPL; }
  virtual bool Advise(IDispatch* target) = 0;
  virtual bool Unadvise() = 0;

 protected:
  virtual ~CUIEventListener() = default;
  bool m_connected = false;
  CComPtr<IDispatch> m_target;

 private:
  std::atomic<ULONG> m_refs{0};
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
