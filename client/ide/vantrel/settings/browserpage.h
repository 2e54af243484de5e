#pragma once
// The Settings sheet's browser page: the browser that recording and running use, its
// program, and while Chromium is chosen the way to install our extension (its folder and a
// button that starts Chromium on its extensions page). A picked program is held by the page
// and stored only on OK, with the chosen browser.
#include <sys/types.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <wx/timer.h>

#include "client/common/controls/buttonst.h"
#include "client/ide/vantrel/resourceids.h"
#include "client/ide/vantrel/settings/settingspage.h"

class CBrowserConfigPage : public CSettingsPage {
 public:
  // How long Start Chrome waits for the browser's window.
  static constexpr int kWindowWaitMs = 10000;

  explicit CBrowserConfigPage(const SettingsContext& context) : CSettingsPage(context, IDD_BROWSER_PAGE) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDestroyPage() override;

  void OnSelchangeBrowser();
  // A file picked in the open dialog; taken when executable, else box 447.
  void OnSelectPath();
  void OnStartChrome();

  // The path shown for the browser: the picked one, else the stored one (empty for neither).
  std::wstring GetBrowserPath(const std::wstring& name) const;
  std::wstring ExtensionFolder() const;
  // Start Chrome waits for its window.
  BOOL IsWaitingForChrome() const { return m_waitPid > 0; }
  // The process Start Chrome started last (its process group too); 0 before.
  pid_t StartedChrome() const { return m_startedPid; }
  // Start Chrome's colours: blue in every state, its text white under the pointer, else
  // light grey.
  static constexpr COLORREF kStartChromeFace = RGB(0, 123, 238);
  static constexpr COLORREF kStartChromeTextOver = RGB(255, 255, 255);
  static constexpr COLORREF kStartChromeText = RGB(245, 245, 245);
  const CButtonST& StartChromeButton() const { return m_startChrome; }

 private:
  void ShowBrowser(const std::wstring& name);
  void OnWaitTimer(wxTimerEvent& event);

  CButtonST m_startChrome;
  BOOL m_loaded = FALSE;
  std::vector<std::pair<std::wstring, std::wstring>> m_browsers;  // table order
  std::map<std::wstring, std::wstring> m_picked;
  wxTimer m_waitTimer;
  pid_t m_waitPid = 0;
  pid_t m_startedPid = 0;
  int m_waitedMs = 0;
};

// Whether a browser name stands for Chromium (any letter case).
bool IsChromeItem(const std::wstring& name);
