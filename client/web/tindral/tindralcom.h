#pragma once
// CTindralCom: the recorder object the plug-in creates, and its hidden window, the hub of
// a recording. The plug-in posts begin, pause, resume and end to the window; the hook
// host relays the user's presses to it; the browser preparation and the Chrome connection
// wait report back to it. Steps, status and readiness go to the plug-in's callback window
// through CEventHandle.
//
// Concurrency: apartment-threaded. Every method and message handler runs on the thread
// that made the hidden window; the preparation worker, the connection wait and the
// bridge's dialog listener only post to the window.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "client/web/tindral/chromerecorders.h"
#include "client/web/tindral/envmanager.h"
#include "client/web/tindral/ierecorders.h"
#include "client/web/tindral/itindralcom.h"
#include "platform/com/object.h"
#include "platform/com/server.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"

class CCalvorManager;

enum class RecordState { Idle, Preparing, Connecting, Recording, Paused, Failed };

class CTindralCom : public CComObjectRoot, public CDispatchImpl<ITindralCom> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_TindralCom, L"Tindral.TindralCom", 1, L"TindralCom Class", L"Apartment", LIBID_TindralLib, APPID_Tindral};
  using Interfaces = InterfaceList<ITindralCom>;

  HRESULT FinalConstruct();
  void FinalRelease();

  STDMETHODIMP SetCallBackHwnd(LONG hwnd) override;
  STDMETHODIMP GetRecordHwnd(LONG* hwnd) override;

  // "iexplore.exe", "chrome.exe", "firefox.exe" (any case); any other name: None.
  void SetBrowserType(const std::wstring& name);
  BrowserType GetBrowserType() const { return m_browserType; }
  RecordState GetState() const { return m_state; }

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);

 private:
  void OnBeginRecord();
  void OnEnvReady(bool prepared);
  void OnChromeWaitDone(bool connected);
  void OnPauseRecord();
  void OnResumeRecord();
  void OnEndRecord();
  void OnChromeDialogStep(LPARAM step);
  void OnMyMouseLButtonDown();

  // A failed begin or preparation: the plug-in learns of it (1180); logged by the caller.
  void FailRecording();
  BOOL StartRecordHook();
  BOOL ListeningForChromeDialog();
  void StartChromeWait();
  void StopChromeWait();
  void ReportReady();
  void SendOpenStep();
  // The steps of text typed and choices made since the last press (at a pause and the end).
  void FlushPendingSteps();
  // Compares the pending field and list with what the page reported.
  void FlushChromeRecorders(const std::optional<WatchedValue>& watched, const ChromePressRecord* latest);
  void RecordChromePress(POINT cursor);
  void RecordNativePress(HWND button);
  // The Internet Explorer branch (iepress.cpp), on the press the stand-in holds.
  void RecordIePress(HWND window, POINT cursor);
  // The browser of a content window, kept for the recording; null (logged) when none.
  IWebBrowser2* BrowserOfContentWindow(HWND window);
  // The stand-in holds presses only while the record hook runs.
  void ArmIePressGate(bool on);

  HWND m_hwnd = nullptr;
  BrowserType m_browserType = BrowserType::None;
  std::wstring m_browserPath;
  RecordState m_state = RecordState::Idle;
  bool m_recordOnAny = false;
  bool m_clickRecord = false;
  std::wstring m_startUrl;
  CEnvManager m_env;
  CChromeEditRecorder m_chromeEdit;
  CChromeWebListRecorder m_chromeList;
  CIeEditRecorder m_ieEdit;
  std::map<HWND, CComPtr<IWebBrowser2>> m_ieBrowsers;

  // The Chrome connection wait: its stop request exists before it starts.
  std::thread m_waitThread;
  std::mutex m_waitLock;
  std::condition_variable m_waitWake;
  bool m_waitStop = false;
};
