#pragma once
// CEventHandle: the recorder's process-wide hand-over of recorded steps to the plug-in's
// callback window, the event table of Config/Event.xml (which DOM events of which
// test-object kind are listened to) and the Internet Explorer elements listened to.
//
// Concurrency: the callback window is read by the Chrome dialog listener on a bridge
// thread, everything else runs on the recorder's window thread; the members are
// guarded by one lock, and SendStep sends without holding it.
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/types.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"

class CBrowserSink;

// A browser the browser sink opened for a new window, and the sink's connection to it.
struct NewWindowRecord {
  DWORD cookie = 0;
  CComPtr<IWebBrowser2> browser;
};

class CEventHandle {
 public:
  using EventList = std::vector<std::pair<std::wstring, std::wstring>>;  // (event name, record flag)

  static CEventHandle* GetInstance();
  // Deletes the singleton; the next GetInstance makes a fresh one.
  static void FreeInstance();

  void SetCallbackHwnd(HWND window);
  HWND GetCallbackHwnd();

  // Reloads the event table; FALSE (logged) when the file or its base node is missing,
  // and then the old table stays.
  BOOL UpdateEventConfig() { return LoadEventConfig(); }
  BOOL LoadEventConfig();
  BOOL LoadEventConfigFile(const std::wstring& path);
  // The events of a test-object kind (exact name); false when it has no entry.
  bool GetEvents(const std::wstring& type_name, EventList* events);
  // Whether the kind's event is listened to (its record flag is exactly "1").
  bool IsEventRecorded(const std::wstring& type_name, const std::wstring& event_name);

  // Internet Explorer element listeners. Whether the element has an entry (the same
  // page object); registering the configured events of its kind (0, or -1 when a failure
  // stopped it; nothing is registered twice for what is listened already); removing
  // every one at the end of a recording.
  bool IsWebEleListened(IHTMLElement* element);
  long AddEventListener(IHTMLElement* element, const std::wstring& object_image, const std::wstring& background_image);
  void RemoveAllListeners();

  // The browser sink this handle owns (one reference for the caller): advised on a
  // browser, it serves that browser's new windows, which this handle keeps.
  HRESULT GetBrowserSink(IDispatch** sink);
  // Keeps a new window with its connection; the connections are undone with UnadviseNewWindows.
  void AddNewWindow(const NewWindowRecord& record);
  std::vector<NewWindowRecord> NewWindows();
  // Undoes every kept connection (a closed tab's is gone already) and drops the records.
  void UnadviseNewWindows();

  // Sends one step (1182) to the callback window and waits until it has been handled.
  void SendStep(const std::wstring& object_xml, const std::wstring& step_text);
  // Sends a status text (1181); posts readiness (1252) and failure (1180).
  void SendStatus(const std::wstring& text);
  void PostToCallback(UINT message);

 private:
  CEventHandle();
  ~CEventHandle();
  std::mutex m_lock;
  CComPtr<IDispatch> m_browserSink;
  std::vector<NewWindowRecord> m_newWindows;
  HWND m_callbackHwnd = nullptr;
  std::map<std::wstring, EventList> m_events;
  struct ListenedElement {
    CComPtr<IHTMLElement> element;
    CComPtr<IDispatch> listener;
    CComPtr<IHTMLElement> registeredOn;
    // The parent's event target when the listener was added in the standard model (held
    // so that removal does not ask a page that may have gone); null for an attached one.
    CComPtr<IEventTarget> target;
    std::wstring eventName;  // as registered
  };
  std::vector<ListenedElement> m_listened;
};
