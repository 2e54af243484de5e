#pragma once
// The windows a launcher publishes for Chromium's: one "IEFrame" per browser window and,
// per tab, "Frame Tab" > "TabWindowClass" > "Shell DocObject View" >
// "Internet Explorer_Server" over the page, and one tab row per browser window ("WorkerW" >
// "ReBarWindow32" > "TabBandClass" > "DirectUIHWND") whose accessible tab list selects a
// tab (acctree.h); a JavaScript dialog as a "#32770" owned by an
// "Alternate Modal Top Most" window. Calls on these windows act on Chromium's, and the
// descriptor in the runtime folder tells clients which tab a content window's token names.
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <functional>

#include <json/value.h>

#include "platform/user/winuser.h"

class CRelay;
class CXMarker;

class CTabWindows {
 public:
  // `chromium`: the browser's process, whose X windows are marked when headed.
  CTabWindows(CRelay* relay, std::string descriptorPath, std::string socketPath, pid_t chromium);
  ~CTabWindows();
  CTabWindows(const CTabWindows&) = delete;
  CTabWindows& operator=(const CTabWindows&) = delete;

  // Called with the launcher's own session of each tab it attaches.
  void SetAttachedSink(std::function<void(const std::string& sessionId)> sink) { attached_ = std::move(sink); }
  // Started without a page: the first tab is published on its blank page (other blank
  // tabs wait for the page they are opened for).
  void SetStartedBlank(bool blank) { startedBlank_ = blank; }
  // Starts following the page targets and writes the first descriptor.
  bool Start();
  void OnEvent(const Json::Value& event);
  // Follows moves of Chromium's windows (called about once a second).
  void Refresh();
  // The last tab has closed.
  bool Done() const { return hadTab_ && tabs_.empty(); }

  static LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT ContentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT TabRowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  struct Tab;
  struct Frame;
  Tab* TabOf(const std::string& targetId);
  Tab* TabOfSession(const std::string& sessionId);
  Tab* TabOfWindow(HWND hwnd);
  Frame* FrameOfWindow(HWND hwnd);
  Frame* FrameOfTabRow(HWND hwnd);
  void Attach(const std::string& targetId);
  void Publish(Tab* tab);
  void Unpublish(Tab* tab);
  void PlaceContent(const std::string& targetId);
  void RefreshTitle(const std::string& targetId);
  void OpenDialog(Tab* tab, const Json::Value& params);
  void CloseDialog(Tab* tab);
  void UpdateFrame(Frame* frame);
  void PublishTabRow(Frame* frame);
  void PlaceTabRow(Frame* frame, int height);
  void RemoveTabRow(Frame* frame);
  // The frame's tabs in the order they were opened.
  std::vector<Tab*> TabsOf(const Frame* frame);
  // The row's accessible objects (VLM_ACCTREE); their number.
  LRESULT TabRowTree(const Frame* frame, std::wstring* text);
  bool SelectTab(Frame* frame, LONG serial);
  void WriteDescriptor();

  CRelay* relay_;
  std::function<void(const std::string& sessionId)> attached_;
  std::string descriptorPath_, socketPath_;
  std::map<std::string, std::unique_ptr<Tab>> tabs_;
  std::map<int, std::unique_ptr<Frame>> frames_;
  bool hadTab_ = false;
  LONG nextSerial_ = 1;
  bool startedBlank_ = false;
  pid_t chromium_;
  std::unique_ptr<CXMarker> marker_;
  UINT getObjectMessage_;
};
