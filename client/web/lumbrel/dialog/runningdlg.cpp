#include "client/web/lumbrel/dialog/runningdlg.h"

#include <wx/display.h>

#include "client/common/config/config.h"
#include "client/common/controls/listctrlcl.h"
#include "client/common/log/log.h"
#include "client/common/stepaction/stepactiontable.h"
#include "client/common/text/textutil.h"
#include "client/hook/hookmanager.h"
#include "client/web/lumbrel/app/lumbrelapp.h"
#include "client/web/lumbrel/dialog/workareacorner.h"
#include "client/web/lumbrel/listctrl/thumbnail.h"
#include "client/web/lumbrel/run/runmessages.h"
#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/input/hotkey.h"
#include "platform/input/vkcodes.h"
#include "platform/ui/module.h"

namespace {

enum Column { COL_METHOD, COL_VALUE, COL_OBJECT, COL_RESULT };

struct SHotKey {
  UINT message;
  UINT virtualKey;
};
const SHotKey kHotKeys[] = {{WM_USER_RUN_SUSPEND, VK_F9}, {WM_USER_RUN_STOP, VK_F8}, {WM_USER_RUN_RESUME, VK_F10}};

// A key another program holds stays with it; the buttons still work.
void RegisterRunHotKeys(HWND dialog) {
  for (const SHotKey& key : kHotKeys)
    if (!RegisterHotKey(dialog, int(key.message), MOD_ALT, key.virtualKey))
      VL_LOG_WARN("hot key " + std::to_string(key.message) + " cannot be registered");
}

void UnregisterRunHotKeys(HWND dialog) {
  for (const SHotKey& key : kHotKeys) UnregisterHotKey(dialog, int(key.message));
}

// The pictures of the run's toolbar strip, in strip order.
enum ERunIcon : size_t { kPauseIcon, kPlayIcon, kStopIcon, kHideIcon, kShowIcon };

// The status text's height under the toolbar.
constexpr int kStatusHeight = 20;

// The running animation's frames fit into a square of this side (a row is 50 pixels high).
constexpr int kFrameSide = 48;

}  // namespace

CRunningDlg::CRunningDlg() : CDialog(AfxGetResourceHandle(), IDD_RUNNING_DLG) {}

CRunningDlg::~CRunningDlg() {
  // The thread is joined before its window goes (it may still be sending to it).
  if (m_thread) {
    m_thread->Stop();
    m_thread->Join();
  }
}

BOOL CRunningDlg::OnInitDialog() {
  SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
  m_bar.Create(this, AfxGetResourceHandle(), IDR_RUN_TOOLBAR, IDB_RUN_ICONS, {kPauseIcon, kStopIcon, kHideIcon});
  m_list = CListCtrlCl::ReplaceDlgItem(GetDlgItem(IDC_STEP_LIST), nullptr, CListCtrlCl::kPluginList);
  if (m_list) {
    m_list->SetStepGridLook();
    m_list->SetHeaderHeight(1.5f);  // the template shows no header
    const struct {
      const wchar_t* title;
      int width;
    } columns[] = {{L"操作", 100}, {L"值", 100}, {L"对象", 220}, {L"结果", 50}};
    for (int i = 0; i < 4; ++i) m_list->InsertColumn(i, columns[i].title, wxALIGN_CENTER, columns[i].width);
  }
  RecalcLayout();
  MoveToWorkAreaCorner(this);
  // Pressed anywhere but on a button or the list, the status text included, the window moves.
  m_drag.Attach(this, [this](wxWindow* control) { return control != m_list; });
  OnCommand(ID_RUN_SUSPEND, [this] { OnRunSuspend(false); });
  OnCommand(ID_RUN_STOP, [this] { OnRunStop(); });
  OnCommand(ID_RUN_MINI, [this] { OnRunMini(false); });
  OnMessage(WM_RUN_MODULE_NAME, [this](WPARAM, LPARAM text) -> LRESULT {
    OnModuleName(reinterpret_cast<const wchar_t*>(text));
    return 0;
  });
  OnMessage(WM_RUN_MODULE_STEPS, [this](WPARAM, LPARAM id) -> LRESULT {
    OnModuleSteps(reinterpret_cast<const wchar_t*>(id));
    return 0;
  });
  OnMessage(WM_SET_RUNNING_STATUS, [this](WPARAM step, LPARAM status) -> LRESULT {
    OnSetRunningStatus(step, status);
    return 0;
  });
  OnMessage(WM_SCRIPT_RUNNING, [](WPARAM, LPARAM) -> LRESULT {
    VL_LOG_ENTER_AS(L"CRunningDlg::OnScriptRunning");
    return 0;
  });
  for (UINT message :
       {WM_USER_RUN_FIRST, WM_USER_RUN_NEXT, WM_USER_RUN_NODE, WM_USER_RUN_NEXT_FLOW, WM_USER_RUN_NEXT_CASE})
    OnMessage(message, [this, message](WPARAM wParam, LPARAM) -> LRESULT {
      PassOn(message, wParam);
      return 0;
    });
  OnMessage(WM_USER_RUN_STOP, [this](WPARAM, LPARAM) -> LRESULT {
    OnRunStop();
    return 0;
  });
  OnMessage(WM_USER_RUN_SUSPEND, [this](WPARAM, LPARAM) -> LRESULT {
    OnRunSuspend(true);
    return 0;
  });
  OnMessage(WM_USER_RUN_RESUME, [this](WPARAM, LPARAM) -> LRESULT {
    OnRunMini(true);
    return 0;
  });
  OnMessage(WM_DOCK_RUNNING_DLG, [this](WPARAM, LPARAM) -> LRESULT {
    OnDockDialog();
    return 0;
  });
  OnMessage(WM_START_RUN_HOOK, [this](WPARAM, LPARAM) -> LRESULT {
    OnStartRunHook();
    return 0;
  });
  OnMessage(WM_STOP_RUN_HOOK, [this](WPARAM, LPARAM) -> LRESULT {
    OnStopRunHook();
    return 0;
  });
  // A hot key's id is the message it stands for.
  OnMessage(WM_HOTKEY, [this](WPARAM id, LPARAM) -> LRESULT {
    PostMessage(GetSafeHwnd(), UINT(id), 0, 0);
    return 0;
  });

  LoadRunningAnimation();
  SetDlgItemText(IDC_STATUS_TEXT, L"正在进行环境准备...");
  CallAfter([this] { OnEnvPrepareOK(); });
  return TRUE;
}

void CRunningDlg::LoadRunningAnimation() {
  if (!m_list) return;
  const std::string gif = ThisModuleFolder() + "/image/find.gif";
  // Without the animation the run goes on; running steps then show no picture.
  if (!wxFileExists(wxString::FromUTF8(gif)) || !m_images.Load(gif, [this](int frame) { ShowRunningFrame(frame); })) {
    VL_LOG_ERROR("GIF file not exist.");
    return;
  }
  for (const wxImage& frame : m_images.Frames()) m_frames.emplace_back(FitIntoSquare(frame, kFrameSide));
  ShowRunningFrame(m_images.CurrentFrame());
}

void CRunningDlg::ShowRunningFrame(int frame) {
  if (m_list && frame >= 0 && frame < int(m_frames.size())) m_list->SetRunningFrame(m_frames[frame]);
}

void CRunningDlg::RecalcLayout() {
  const wxSize client = GetClientSize();
  int top = m_bar.Height();
  if (wxWindow* status = GetDlgItem(IDC_STATUS_TEXT)) {
    status->SetSize(0, top, client.x, kStatusHeight);
    top += kStatusHeight;
  }
  if (m_list && client.y > top) m_list->SetSize(0, top, client.x, client.y - top);
}

void CRunningDlg::OnDockDialog() {
  // The right edge of the screen (not the work area), flipping between top and bottom.
  const wxRect screen = wxDisplay(0u).GetGeometry();
  const wxRect window = GetRect();
  Move(screen.width - window.width, window.y > screen.height / 2 ? 0 : screen.height - window.height);
}

void CRunningDlg::OnStartRunHook() {
  CHookManager* hook = CHookManager::GetInstance();
  if (hook->IsHooking()) return;
  if (!hook->StartHook(HOOK_MODE_RUN)) {
    VL_LOG_ERROR("the run hook cannot be started: the hot keys work only through the display");
    return;
  }
  hook->SetCallBackWnd(GetSafeHwnd());
  for (UINT message : {WM_USER_RUN_STOP, WM_USER_RUN_SUSPEND, WM_USER_RUN_RESUME}) hook->AddListenMsg(message);
  m_runHook = true;
  // The hook relays the same keys: the dialog's own would act a second time on each press.
  UnregisterRunHotKeys(GetSafeHwnd());
}

void CRunningDlg::OnStopRunHook() {
  CHookManager* hook = CHookManager::GetInstance();
  if (hook->IsHooking()) hook->StopHook();
  if (m_runHook && !m_closed) RegisterRunHotKeys(GetSafeHwnd());
  m_runHook = false;
}

void CRunningDlg::OnEnvPrepareOK() {
  VL_LOG_ENTER();
  if (HWND ide = LumbrelApp().GetMainWindow()) PostMessage(ide, WM_HIDE_MAIN_WINDOW, 0, 0);
  if (!m_runHook) RegisterRunHotKeys(GetSafeHwnd());
  std::wstring browser, browserPath;
  if (!CConfig::GetInstance()->GetRuntimeBrowser(browser, browserPath)) {
    VL_LOG_ERROR("failed to get webbrowser file");
    m_failure = "no runtime browser is configured";
    OnRunEnded();
    return;
  }
  SetTitle(wxString(browser) + L"回放");
  m_thread = std::make_unique<CRunThread>();
  m_thread->InitRunDlg(GetSafeHwnd());
  // The next case starts in fresh Internet Explorer windows; Chromium stays, with the bridge
  // and its extension.
  m_thread->SetCloseAllBrowsers([] { CIEBrowserCommon().CloseAllBrowsers(); });
  if (!GetSafeHwnd() || !m_thread->InitRunJson(m_request) || !m_thread->Start()) {
    m_failure = GetSafeHwnd() ? m_thread->LastFailure() : "the running dialog has no window handle";
    m_thread.reset();
    OnRunEnded();
  }
}

void CRunningDlg::OnRunEnded() {
  VL_LOG_ENTER_AS(L"CRunningDlg::OnCancel");
  if (m_closed) return;
  if (m_thread) {
    m_thread->Join();
    if (m_failure.empty()) m_failure = m_thread->LastFailure();
  }
  m_closed = true;
  if (m_runHook) OnStopRunHook();
  UnregisterRunHotKeys(GetSafeHwnd());
  m_images.Stop();
  if (!m_failure.empty()) AfxMessageBox(Utf8ToWide(m_failure), MB_OK | MB_ICONERROR);
  Clear();
  EndDialog(IDCANCEL);
}

// The run thread's end arrives as IDCANCEL and closes the dialog; Escape, the close box and
// any other IDCANCEL while the run plays ask first.
void CRunningDlg::OnCancel() {
  if (ThreadRunning())
    OnRunStop();
  else
    OnRunEnded();
}

void CRunningDlg::PassOn(UINT message, WPARAM wParam) {
  if (ThreadRunning()) PostThreadMessage(m_thread->GetThreadId(), message, message == WM_USER_RUN_NODE ? wParam : 0, 0);
}

void CRunningDlg::OnModuleName(const wchar_t* name) {
  SetDlgItemText(IDC_STATUS_TEXT, std::wstring(L"当前运行：") + (name ? name : L""));
}

void CRunningDlg::OnModuleSteps(const wchar_t* moduleId) {
  VL_LOG_ENTER();
  std::vector<StepData> steps;
  // A requester of its own: the run thread's object is busy on its thread.
  CRunThread requester;
  if (!requester.GetSteps(moduleId ? moduleId : L"", steps)) VL_LOG_ERROR(requester.LastFailure());
  Clear();
  if (!m_list) return;
  for (const StepData& step : steps) {
    const int row = m_list->InsertItem(m_list->GetItemCount(), step.displayName);
    m_list->SetItemText(row, COL_VALUE, step.params);
    ShowThumbnail(row, step);
  }
  m_steps = std::move(steps);
  for (size_t row = 0; row < m_steps.size(); ++row) m_list->SetItemData(int(row), &m_steps[row]);
  if (!m_steps.empty()) {
    m_list->SetItemSelected(0, true);
    m_list->SetFocusedItem(0);
    m_list->EnsureVisible(0);
  }
  Refresh();
  Update();
}

void CRunningDlg::ShowThumbnail(int row, const StepData& step) {
  wxImage picture;
  if (step.image.empty() || !LoadThumbnail(step.image, ThisModuleFolder() + "/cache", picture)) return;
  m_list->SetItemPicture(row, picture);  // drawn fitted into the object column
}

void CRunningDlg::OnSetRunningStatus(WPARAM stepId, LPARAM status) {
  VL_LOG_INFO("OnSetRunningStatus stepid:" + std::to_string(stepId) + "  status:" + std::to_string(status));
  if (!m_list) return;
  bool found = false;
  for (int row = 0; row < int(m_steps.size()) && row < m_list->GetItemCount(); ++row) {
    if (m_steps[row].stepId != std::to_wstring(stepId)) {
      m_list->SetItemSelected(row, false);
      continue;
    }
    found = true;
    // The list draws the status (EStepStatus), kept as its number: a number that is no status draws nothing.
    m_list->SetItemText(row, COL_RESULT, std::to_wstring(status));
    m_list->SetItemSelected(row, true);
    m_list->SetFocusedItem(row);
    m_list->EnsureVisible(row);
  }
  if (!found) VL_LOG_WARN("no row of the step list holds step " + std::to_string(stepId));
  Refresh();
  Update();
}

void CRunningDlg::OnRunSuspend(bool fromHotKey) {
  VL_LOG_ENTER();
  if (!ThreadRunning()) return;
  if (m_suspended) {
    m_thread->Resume();
    m_images.Resume();
    m_bar.SetIcon(ID_RUN_SUSPEND, kPauseIcon);
    m_bar.SetText(ID_RUN_SUSPEND, fromHotKey ? L"暂停(Alt+F9)" : L"暂停(F9)");
  } else {
    m_thread->Suspend();
    m_images.Pause();
    m_bar.SetIcon(ID_RUN_SUSPEND, kPlayIcon);
    m_bar.SetText(ID_RUN_SUSPEND, fromHotKey ? L"恢复(Alt+F9)" : L"恢复(F9)");
  }
  m_suspended = !m_suspended;
  RecalcLayout();
}

void CRunningDlg::OnRunStop() {
  VL_LOG_ENTER();
  if (ThreadRunning()) m_thread->Suspend();
  int answer = MessageBox(GetSafeHwnd(), AfxLoadString(IDS_STOP_QUESTION), AfxLoadString(IDS_APP_TITLE),
                          MB_YESNO | MB_ICONWARNING);
  if (!ThreadRunning()) return;
  // A run the user had suspended stays suspended when the answer is No.
  if (answer == IDYES || !m_suspended) m_thread->Resume();
  if (answer == IDYES) m_thread->Stop();
}

void CRunningDlg::OnRunMini(bool fromHotKey) {
  VL_LOG_ENTER();
  if (!m_list) return;
  wxWindow* status = GetDlgItem(IDC_STATUS_TEXT);
  int top = status ? status->GetPosition().y + status->GetSize().y : 0;
  if (m_listHidden) {
    m_bar.SetIcon(ID_RUN_MINI, kHideIcon);
    m_bar.SetText(ID_RUN_MINI, fromHotKey ? L"隐藏(Alt+F10)" : L"缩小窗口（F10）");
    m_list->Show();
    SetClientSize(GetClientSize().x, m_list->GetPosition().y + m_list->GetSize().y);
  } else {
    m_bar.SetIcon(ID_RUN_MINI, kShowIcon);
    m_bar.SetText(ID_RUN_MINI, fromHotKey ? L"显示(Alt+F10)" : L"恢复窗口（F10）");
    m_list->Hide();
    SetClientSize(GetClientSize().x, top);
  }
  m_listHidden = !m_listHidden;
  MoveToWorkAreaCorner(this);
}

void CRunningDlg::Clear() {
  if (m_list) m_list->DeleteAllItems();
  m_steps.clear();
}
