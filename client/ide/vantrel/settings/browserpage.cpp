#include "client/ide/vantrel/settings/browserpage.h"

#include <wx/combobox.h>

#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "client/common/text/hashmap.h"
#include "client/web/webcommon/chrome/chromestarter.h"
#include "platform/base/wide.h"
#include "platform/input/xwindows.h"
#include "platform/shell/xdg_folders.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/module.h"
#include "platform/user/winuser.h"

namespace {

enum : int {
  kBrowserList = 359,
  kPathBox = 1278,
  kSelectPath = 1002,
  kStartChrome = 1286,
  kExtensionBox = 1284,
};
// The Chromium extension group.
const int kExtensionGroup[] = {1283, 1284, 247, 248, 249, 1286, 1287};
const UINT kBrowserNotFound = IDS_BROWSER_NOT_FOUND;
const int kWaitTickMs = 100;
const wchar_t kNoBrowserHint[] = L"未找到目标浏览器，请手动选择安装路径";

bool IsProgram(const std::wstring& path) { return !path.empty() && IsExecutableFile(WideToUtf8(path)); }

struct WindowSearch {
  DWORD pid;
  HWND found = nullptr;
};

BOOL FindProcessChromeWindow(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<WindowSearch*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t className[64] = {};
  GetClassName(hwnd, className, 64);
  if (pid != search->pid || std::wstring(className) != L"Chrome_WidgetWin_1") return TRUE;
  search->found = hwnd;
  return FALSE;
}

}  // namespace

bool IsChromeItem(const std::wstring& name) { return ToLowerWide(name) == L"chrome.exe"; }

BOOL CBrowserConfigPage::OnInitDialog() {
  OnCommand(kSelectPath, [this] { OnSelectPath(); });
  OnCommand(kStartChrome, [this] { OnStartChrome(); });
  if (m_startChrome.SubclassDlgItem(kStartChrome, GetWindow())) {
    for (int face : {CButtonST::kBackgroundOver, CButtonST::kBackgroundOut, CButtonST::kBackgroundFocus})
      m_startChrome.SetColor(face, kStartChromeFace, FALSE);
    m_startChrome.SetColor(CButtonST::kTextOver, kStartChromeTextOver, FALSE);
    m_startChrome.SetColor(CButtonST::kTextOut, kStartChromeText, FALSE);
    m_startChrome.SetColor(CButtonST::kTextFocus, kStartChromeText);
  }
  if (wxWindow* list = GetDlgItem(kBrowserList))
    list->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelchangeBrowser(); });
  m_waitTimer.SetOwner(GetWindow());
  GetWindow()->Bind(wxEVT_TIMER, &CBrowserConfigPage::OnWaitTimer, this, m_waitTimer.GetId());

  std::wstring runtime;
  CHashMap table;
  if (!m_context.Config().GetBrowsers(runtime, table)) {
    VL_LOG_ERROR("get browser infomation failed.");
    ShowBrowser(L"");
    return FALSE;
  }
  m_browsers.clear();
  for (const CHashMap::Entry& entry : table.GetEntries()) m_browsers.emplace_back(entry.key, entry.value);
  auto* list = GetDlgItem<wxComboBox>(kBrowserList);
  if (!list) return FALSE;
  list->Clear();
  for (const auto& browser : m_browsers) list->Append(wxString(browser.first.c_str()));
  // The stored name in any letter case, else the first that begins with it.
  const std::wstring wanted = ToLowerWide(runtime);
  int chosen = wxNOT_FOUND;
  for (size_t i = 0; i < m_browsers.size() && chosen == wxNOT_FOUND; ++i)
    if (ToLowerWide(m_browsers[i].first) == wanted) chosen = static_cast<int>(i);
  for (size_t i = 0; i < m_browsers.size() && chosen == wxNOT_FOUND && !wanted.empty(); ++i)
    if (ToLowerWide(m_browsers[i].first).rfind(wanted, 0) == 0) chosen = static_cast<int>(i);
  if (chosen != wxNOT_FOUND) list->SetSelection(chosen);
  m_loaded = TRUE;
  ShowBrowser(SelectedText(list));
  return TRUE;
}

std::wstring CBrowserConfigPage::GetBrowserPath(const std::wstring& name) const {
  auto picked = m_picked.find(name);
  if (picked != m_picked.end()) return picked->second;
  for (const auto& browser : m_browsers)
    if (browser.first == name) return browser.second;
  return std::wstring();
}

std::wstring CBrowserConfigPage::ExtensionFolder() const { return m_context.programFolder + L"/vl_chrome_extention"; }

void CBrowserConfigPage::ShowBrowser(const std::wstring& name) {
  const std::wstring path = GetBrowserPath(name);
  SetDlgItemText(kPathBox, IsProgram(path) ? path : std::wstring(kNoBrowserHint));
  const bool chrome = IsChromeItem(name);
  for (int id : kExtensionGroup)
    if (wxWindow* control = GetDlgItem(id)) control->Show(chrome);
  if (chrome) SetDlgItemText(kExtensionBox, ExtensionFolder());
}

void CBrowserConfigPage::OnSelchangeBrowser() { ShowBrowser(SelectedText(GetDlgItem(kBrowserList))); }

void CBrowserConfigPage::OnSelectPath() {
  const std::wstring name = SelectedText(GetDlgItem(kBrowserList));
  if (name.empty()) return;
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, L"*|*||", GetSafeHwnd());
  if (dialog.DoModal() != IDOK) return;
  const std::wstring path = dialog.GetPathName();
  if (!IsProgram(path)) {
    AfxMessageBox(AfxLoadString(kBrowserNotFound) + path, MB_OK | MB_ICONWARNING);
    return;
  }
  m_picked[name] = path;
  ShowBrowser(name);
}

void CBrowserConfigPage::OnStartChrome() {
  if (IsWaitingForChrome()) return;
  const std::wstring path = GetBrowserPath(SelectedText(GetDlgItem(kBrowserList)));
  if (!IsProgram(path)) {
    AfxMessageBox(AfxLoadString(kBrowserNotFound) + path, MB_OK);
    return;
  }
  ChromeStartOptions options;
  pid_t pid = 0;
  if (!OpenChrome(path, L"chrome://extensions/", m_context.programFolder, options, &pid) || pid <= 0) {
    VL_LOG_ERROR(L"Chromium could not be started: " + path);
    return;
  }
  VL_LOG_INFO("wait for input idel of chrome.");
  VlTrackXWindows();
  m_waitPid = m_startedPid = pid;
  m_waitedMs = 0;
  if (wxWindow* button = GetDlgItem(kStartChrome)) button->Disable();
  m_waitTimer.Start(kWaitTickMs);
}

void CBrowserConfigPage::OnWaitTimer(wxTimerEvent&) {
  WindowSearch search{static_cast<DWORD>(m_waitPid)};
  EnumWindows(FindProcessChromeWindow, reinterpret_cast<LPARAM>(&search));
  m_waitedMs += kWaitTickMs;
  if (!search.found && m_waitedMs < kWindowWaitMs) return;
  if (!search.found) VL_LOG_ERROR("Chromium showed no window in " + std::to_string(kWindowWaitMs / 1000) + " s.");
  m_waitTimer.Stop();
  m_waitPid = 0;
  if (wxWindow* button = GetDlgItem(kStartChrome)) button->Enable();
}

void CBrowserConfigPage::OnDestroyPage() {
  m_waitTimer.Stop();
  m_waitPid = 0;
}

void CBrowserConfigPage::OnOK() {
  // A page whose table could not be read, or without a chosen browser, commits nothing.
  const std::wstring name = SelectedText(GetDlgItem(kBrowserList));
  if (!m_loaded || name.empty()) return;
  for (const auto& picked : m_picked) NoteStore(m_context.Config().UpdateBrowserPath(picked.first, picked.second));
  NoteStore(m_context.Config().SetRuntimeBrowser(name));
  if (IsChromeItem(name))
    MessageBox(GetSafeHwnd(), L"注意：Chrome浏览器需要安装扩展才能正常使用，您确定已经安装Chrome扩展了吗？",
               L"Pellimar", MB_OK | MB_ICONWARNING);
}
