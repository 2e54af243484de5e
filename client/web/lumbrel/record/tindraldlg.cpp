#include "client/web/lumbrel/record/tindraldlg.h"

#include "client/common/config/config.h"
#include "client/common/controls/listctrlcl.h"
#include "client/common/log/log.h"
#include "client/common/stepaction/stepdatacodec.h"
#include "client/web/lumbrel/addstep/addstep.h"
#include "client/web/lumbrel/app/lumbrelapp.h"
#include "client/web/lumbrel/dialog/workareacorner.h"
#include "client/web/lumbrel/record/recordmanager.h"
#include "client/web/lumbrel/record/recordstep.h"
#include "client/web/lumbrel/run/runmessages.h"
#include "client/web/tindral/tindralmessages.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"
#include "platform/user/recordsend.h"

namespace {

// The object column shows the step's picture.
enum TindralColumn { TINDRAL_COL_METHOD, TINDRAL_COL_VALUE, TINDRAL_COL_OBJECT };

// The dialog's own: the hand-over, posted behind the recorder's end.
constexpr UINT WM_RECORD_HAND_OVER = WM_USER + 310;
constexpr UINT WM_SHOW_MAIN_WINDOW = 1260;

struct SStatusText {
  const wchar_t* status;
  UINT stringId;
};
const SStatusText kStatusTexts[] = {{RECORD_STATUS_CONNECTING, IDS_CONNECTING_CHROME},
                                    {RECORD_STATUS_CHROME_READY, IDS_CHROME_READY},
                                    {RECORD_STATUS_IE_READY, IDS_IE_READY}};

void EnableButton(wxWindow* dialog, int id, bool enable) {
  if (wxWindow* button = dialog->FindWindow(id)) button->Enable(enable);
}

}  // namespace

CTindralDlg::CTindralDlg() : CDialog(AfxGetResourceHandle(), IDD_TINDRAL_DLG) {}

CTindralDlg::~CTindralDlg() {
  m_mask.Hide();
  Clear();
}

BOOL CTindralDlg::OnInitDialog() {
  RegisterStepDataCodec();
  SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
  m_bar.Create(this, AfxGetResourceHandle(), IDR_RECORD_TOOLBAR, IDB_RECORD_ICONS, {0, 1, 2, 3});
  m_list = CListCtrlCl::ReplaceDlgItem(GetDlgItem(IDC_RECORD_STEP_LIST), nullptr, CListCtrlCl::kPluginList);
  if (m_list) {
    m_list->SetStepGridLook();
    m_list->SetHeaderHeight(1.5f);  // the template shows no header
    const struct {
      const wchar_t* title;
      int width;
    } columns[] = {{L"操作", 100}, {L"值", 100}, {L"对象", 220}};
    for (int i = 0; i < 3; ++i) m_list->InsertColumn(i, columns[i].title, wxALIGN_CENTER, columns[i].width);
  }
  RepositionControls();
  MoveToWorkAreaCorner(this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    RepositionControls();
  });
  // Enter and Escape would end the recording with the IDE hidden: they do nothing here.
  Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key != WXK_ESCAPE && key != WXK_RETURN && key != WXK_NUMPAD_ENTER) event.Skip();
  });
  OnCommand(ID_RECORD_STOP, [this] { OnRecordStop(); });
  OnCommand(ID_RECORD_DELETE, [this] { OnDeleteStep(); });
  OnCommand(ID_RECORD_SETTINGS, [] {});
  OnCommand(ID_RECORD_ADD_STEP, [this] { AddStepFrom(RunAddOperationDialog); });
  OnCommand(ID_RECORD_ADD_CHECK, [this] { AddStepFrom(RunAddCheckPointDialog); });
  OnMessage(WM_RECORD_STEP, [this](WPARAM xml, LPARAM text) {
    return OnRecordStep(reinterpret_cast<const wchar_t*>(xml), reinterpret_cast<const wchar_t*>(text));
  });
  OnMessage(WM_RECORD_STATUS,
            [this](WPARAM, LPARAM status) { return OnRecordStatus(reinterpret_cast<const wchar_t*>(status)); });
  OnMessage(WM_RECORD_CONNECT_FAILED, [this](WPARAM, LPARAM) { return OnChromeFailed(); });
  OnMessage(WM_ENV_READY, [this](WPARAM, LPARAM) { return OnRecordReady(); });
  OnMessage(WM_RECORD_HAND_OVER, [this](WPARAM, LPARAM) -> LRESULT {
    HandOver();
    return 0;
  });
  CallAfter([this] { OnStartRecording(); });
  return TRUE;
}

void CTindralDlg::RepositionControls() {
  const wxSize client = GetClientSize();
  if (!m_list || IsIconized() || client.x <= 0 || client.y <= m_bar.Height()) return;
  m_list->SetSize(0, m_bar.Height(), client.x, client.y - m_bar.Height());
}

void CTindralDlg::ShowMaskText(UINT stringId) { m_mask.SetText(stringId ? AfxLoadString(stringId) : std::wstring()); }

void CTindralDlg::OnStartRecording() {
  if (m_stage != Stage::kPreparing) return;  // stopped before it began
  if (HWND ide = LumbrelApp().GetMainWindow()) PostMessage(ide, WM_HIDE_MAIN_WINDOW, 0, 0);
  if (m_list) m_mask.Show(m_list, FALSE, FALSE, nullptr, *wxBLACK, 150);
  ShowMaskText(IDS_PREPARING);
  for (int id : {ID_RECORD_ADD_STEP, ID_RECORD_ADD_CHECK, ID_RECORD_DELETE}) EnableButton(this, id, false);
  std::wstring browser, browserPath;
  if (!CConfig::GetInstance()->GetRuntimeBrowser(browser, browserPath)) {
    VL_LOG_ERROR("failed to get webbrowser file");
    ShowMaskText(IDS_NO_RECORDER);
    return;
  }
  SetTitle(wxString(browser) + L"录制");
  CRecordManager* recorder = CRecordManager::GetInstance();
  recorder->SetOwner(GetSafeHwnd());
  if (!recorder->StartTindral()) ShowMaskText(IDS_NO_RECORDER);
}

LRESULT CTindralDlg::OnRecordStatus(const wchar_t* status) {
  UINT stringId = 0;
  for (const SStatusText& known : kStatusTexts)
    if (status && std::wcscmp(status, known.status) == 0) stringId = known.stringId;
  ShowMaskText(stringId);
  return 0;
}

LRESULT CTindralDlg::OnRecordReady() {
  if (m_stage != Stage::kPreparing) return 0;
  m_stage = Stage::kRecording;
  for (int id : {ID_RECORD_ADD_STEP, ID_RECORD_ADD_CHECK, ID_RECORD_DELETE}) EnableButton(this, id, true);
  m_mask.Hide();
  if (m_list) {
    m_list->Refresh();
    m_list->Update();
  }
  return 0;
}

LRESULT CTindralDlg::OnChromeFailed() {
  if (m_stage == Stage::kStopping || m_stage == Stage::kHandingOver || m_stage == Stage::kHandOverFailed) return 0;
  const UINT stringId = ::FindWindow(L"Chrome_WidgetWin_1", nullptr) ? IDS_CHROME_NOT_CONNECTED : IDS_NO_CHROME;
  const std::wstring text = AfxLoadString(stringId);
  VL_LOG_ERROR(text);
  m_mask.SetText(text);
  MessageBox(GetSafeHwnd(), text, AfxLoadString(323), MB_OK | MB_ICONERROR);
  PostMessage(GetSafeHwnd(), WM_COMMAND, ID_RECORD_STOP, 0);
  return 0;
}

// A step made in an add dialog joins the list as a recorded one does. The recorder pauses
// while the dialog is open (its spy takes the hook host and the pointer) and resumes once
// however the dialog ends.
void CTindralDlg::AddStepFrom(AddStepDialog runDialog) {
  if (m_stage != Stage::kRecording) return;
  CRecordManager* recorder = CRecordManager::GetInstance();
  recorder->PauseRecord();
  std::wstring objectXml, stepText;
  if (runDialog(&objectXml, &stepText, this) == S_OK) OnRecordStep(objectXml.c_str(), stepText.c_str());
  recorder->ResumeRecord();
}

LRESULT CTindralDlg::OnRecordStep(const wchar_t* objectXml, const wchar_t* stepText) {
  if (m_stage == Stage::kHandingOver) {
    VL_LOG_WARN("a step arrived after the steps were handed over; it is dropped");
    return -1;
  }
  auto step = std::make_unique<StepData>();
  const std::string cache = WideToUtf8(CConfig::GetModuleDir()) + "/cache";
  const RecordedStep read = ReadRecordedStep(objectXml ? objectXml : L"", stepText ? stepText : L"", cache, *step);
  if (read == RecordedStep::kNotXml) return -1;
  if (!m_list) return 0;
  if (read == RecordedStep::kRead) {
    const int row = m_list->InsertItem(m_list->GetItemCount(), step->displayName);
    m_list->SetItemText(row, TINDRAL_COL_VALUE, step->params);
    m_list->SetItemPicture(row, step->thumbnail);  // drawn fitted into the object column
    m_list->SetItemData(row, step.get());
    m_steps.push_back(std::move(step));
  }
  const int last = m_list->GetItemCount() - 1;
  m_list->ClearSelection();
  if (last >= 0) {
    m_list->SetItemSelected(last, true);
    m_list->SetFocusedItem(last);
    m_list->EnsureVisible(last);
  }
  return 0;
}

void CTindralDlg::OnDeleteStep() {
  if (!m_list || m_stage == Stage::kStopping || m_stage == Stage::kHandingOver) return;
  const int row = m_list->GetFirstSelectedItem();
  if (row < 0 || row >= int(m_steps.size())) return;
  m_list->DeleteItem(row);
  m_steps.erase(m_steps.begin() + row);
}

void CTindralDlg::OnRecordStop() {
  VL_LOG_ENTER();
  if (m_stage == Stage::kHandOverFailed) {  // the recorder has ended: only the steps are left to give
    HandOver();
    return;
  }
  if (m_stage == Stage::kStopping || m_stage == Stage::kHandingOver) return;
  m_stage = Stage::kStopping;
  m_mask.Hide();
  if (HWND ide = LumbrelApp().GetMainWindow()) PostMessage(ide, WM_SHOW_MAIN_WINDOW, 0, 0);
  CRecordManager::GetInstance()->StopRecord();
  // One queue: the recorder's end, with the steps it flushes, is handled before this.
  if (!PostMessage(GetSafeHwnd(), WM_RECORD_HAND_OVER, 0, 0)) HandOver();
}

void CTindralDlg::HandOver() {
  if (m_stage == Stage::kHandingOver) return;
  m_stage = Stage::kHandingOver;
  if (!m_receiver || !IsWindow(m_receiver)) {
    VL_LOG_WARN("the receiver of the recorded steps is gone; " + std::to_string(m_steps.size()) +
                " steps are discarded");
    if (!m_steps.empty())
      MessageBox(GetSafeHwnd(), AfxLoadString(IDS_HAND_OVER_GONE), AfxLoadString(323), MB_OK | MB_ICONWARNING);
    Clear();
    EndDialog(IDCANCEL);
    return;
  }
  size_t given = 0;
  for (; given < m_steps.size(); ++given) {
    BOOL sent = FALSE;
    SendRecordMessage(m_receiver, WM_RECORD_HANDOVER_STEP, given, kStepDataCodec, m_steps[given].get(), &sent);
    if (!sent) break;
  }
  if (given < m_steps.size()) {
    // The receiver has what it took; the rest stay here for another Stop.
    VL_LOG_WARN("the receiver did not take recorded step " + std::to_string(given) + "; " +
                std::to_string(m_steps.size() - given) + " steps are kept");
    for (size_t row = 0; m_list && row < given; ++row) m_list->DeleteItem(0);
    m_steps.erase(m_steps.begin(), m_steps.begin() + long(given));
    m_stage = Stage::kHandOverFailed;
    for (int id : {ID_RECORD_ADD_STEP, ID_RECORD_ADD_CHECK}) EnableButton(this, id, false);
    EnableButton(this, ID_RECORD_DELETE, true);
    MessageBox(GetSafeHwnd(), AfxLoadString(IDS_HAND_OVER_FAILED), AfxLoadString(323), MB_OK | MB_ICONWARNING);
    return;
  }
  VL_LOG_INFO("handed " + std::to_string(given) + " recorded steps over");
  SendMessage(m_receiver, WM_RECORD_HANDOVER_END, m_steps.size(), 0);
  Clear();
  // Ends the modal loop and hides the dialog (hiding it earlier would end the loop before
  // the hand-over).
  EndDialog(IDCANCEL);
}

void CTindralDlg::Clear() {
  if (m_list) m_list->DeleteAllItems();
  m_steps.clear();
}
