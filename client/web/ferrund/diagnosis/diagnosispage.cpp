#include "client/web/ferrund/diagnosis/diagnosispage.h"

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include "client/common/log/log.h"
#include "client/common/text/textutil.h"
#include "client/hook/hookmanager.h"
#include "client/web/ferrund/app/ferrundapp.h"
#include "client/web/ferrund/diagnosis/diagnosissheet.h"
#include "client/web/ferrund/diagnosis/pickworker.h"
#include "client/web/ferrund/diagnosis/recordedpicture.h"
#include "client/web/ferrund/find/analysexml.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"
#include "platform/input/input.h"
#include "platform/ui/module.h"
#include "platform/ui/resourcewx.h"
#include "platform/user/winuser.h"

namespace {

enum {
  IDD_DIAGNOSIS = 1007,
  IDC_RECORDED_TITLE = 1008,
  IDC_LOOKUP_METHOD = 1014,
  IDC_RECORDED_GRID_SITE = 1013,
  IDC_PICKED_GRID_SITE = 1048,
  IDC_RECORDED_IMAGE = 1018,
  IDC_PICKED_IMAGE = 1020,
  IDC_SPY = 255,
  IDC_RECORDED_VALUE = 1016,
  IDC_PICKED_VALUE = 1017,
  IDC_MATCH_MODE = 1019,
  IDC_CHANGE_WARNING = 1025,
  IDC_RECORDED_GRID = 257,
  IDC_PICKED_GRID = 258,
  IDB_SPY_IDLE = 188,
  IDB_SPY_PICKING = 237,
  IDS_APP_TITLE = 1010,
  IDS_SELECT_TARGET = 1017,
};

const wchar_t kXPathMethod[] = L"xpath";
const wchar_t kPropertySetMethod[] = L"属性集";
const wchar_t kChromeContent[] = L"Chrome_RenderWidgetHostHWND";
const wchar_t kIEContent[] = L"Internet Explorer_Server";

// The content window under a screen point and the point in its client area.
bool IEContentAt(POINT screen, HWND* content, POINT* client) {
  *content = WindowFromPoint(screen);
  if (!*content || !EqualsIgnoringCase(WindowClassName(*content, 260), kIEContent)) return false;
  *client = screen;
  return ScreenToClient(*content, client) != FALSE;
}

}  // namespace

CPropertyPageDiagnosis::CPropertyPageDiagnosis() : CPropertyPage(AfxGetResourceHandle(), IDD_DIAGNOSIS) {}

CPropertyPageDiagnosis::~CPropertyPageDiagnosis() { m_worker.reset(); }

CDiagnosisPointSheet* CPropertyPageDiagnosis::Sheet() const { return static_cast<CDiagnosisPointSheet*>(GetSheet()); }

void CPropertyPageDiagnosis::ShowSpyBitmap(UINT id) {
  auto* spy = GetDlgItem<wxButton>(IDC_SPY);
  wxImage image = LoadResourceImage(AfxGetResourceHandle(), id);
  if (spy && image.IsOk()) spy->SetBitmap(wxBitmap(image));
}

BOOL CPropertyPageDiagnosis::OnInitDialog() {
  VL_LOG_ENTER();
  ShowSpyBitmap(IDB_SPY_IDLE);
  m_recordedImage.SetShowMode(1);
  m_recordedImage.SubclassWindow(GetDlgItem(IDC_RECORDED_IMAGE));
  m_pickedImage.SetShowMode(1);
  m_pickedImage.SubclassWindow(GetDlgItem(IDC_PICKED_IMAGE));
  m_warning.SubclassWindow(GetDlgItem(IDC_CHANGE_WARNING));
  m_warning.SetTextColor(RGB(255, 0, 0), CColorStatic::kAllStates);
  m_warning.SetTransparent(TRUE);
  m_warning.SetParentBackground(TRUE);
  // The grids first: a missing picture or an unreadable description leaves only its
  // own part empty.
  m_recordedGrid.Create(GetDlgItem(IDC_RECORDED_GRID_SITE), IDC_RECORDED_GRID,
                        [this](int code, const std::wstring& caption, int) { OnGridNotify(true, code, caption); });
  m_pickedGrid.Create(GetDlgItem(IDC_PICKED_GRID_SITE), IDC_PICKED_GRID,
                      [this](int code, const std::wstring& caption, int) { OnGridNotify(false, code, caption); });
  for (int id : {IDC_RECORDED_VALUE, IDC_PICKED_VALUE})
    if (auto* edit = GetDlgItem<wxTextCtrl>(id)) edit->SetEditable(false);
  OnCommand(IDC_SPY, [this] { OnBnClickedButtonSpy(); });
  OnMessage(WM_USER_HOOK_MOUSEMOVE, [this](WPARAM, LPARAM) { return OnMouseMoveEx(); });
  OnMessage(WM_USER_HOOK_LBUTTONUP, [this](WPARAM, LPARAM) { return OnLButtonUpEx(); });
  OnMessage(WM_USER_HOOK_RBUTTONUP, [this](WPARAM, LPARAM) { return OnRButtonUpEx(); });
  OnMessage(WM_USER_CTRL_LBUTTONDOWN, [this](WPARAM, LPARAM) { return OnPickSuspend(); });
  OnMessage(WM_USER_CTRL_LBUTTONUP, [this](WPARAM, LPARAM) { return OnPickResume(); });
  ShowRecorded();
  return TRUE;
}

void CPropertyPageDiagnosis::ShowRecorded() {
  std::wstring name;
  if (!ReadObjectIdentity(m_objectXml, &m_objectClass, &name)) {
    VL_LOG_ERROR(L"AnalyseXml Failed hr = 80004005");
    return;
  }
  SetDlgItemText(IDC_RECORDED_TITLE,
                 m_objectClass == L"Frame" ? L"对象所在的Frame未找到" : m_objectClass + L"对象未找到");
  CHashMap items;
  if (FAILED(AnalyseXml(m_objectXml, &m_identType, &items))) return;
  if (m_identType == IDENT_XPATH) {
    SetDlgItemText(IDC_LOOKUP_METHOD, kXPathMethod);
    m_recordedGrid.AddRow(kIdentCategory, kXPathMethod, items.GetValue(L"xpath"));
    m_recordedGrid.Select(kXPathMethod);
  } else if (m_identType == IDENT_PROPERTY_SET) {
    SetDlgItemText(IDC_LOOKUP_METHOD, kPropertySetMethod);
    for (const CHashMap::Entry& item : items.GetEntries()) {
      if (item.match == 0 || item.key == L"index") continue;
      PropertyRecord record{item.key, item.value, item.pattern};
      m_recordedGrid.AddRow(kIdentCategory, item.key, item.value, &record);
    }
    m_recordedGrid.AddRow(kIndexCategory, L"index", items.GetValue(L"index"));
  }
  const std::wstring picture = FetchRecordedPicture(m_stepId, RecordedPicture::Object);
  if (!picture.empty()) m_recordedImage.LoadImage(WideToUtf8(picture));
}

BOOL CPropertyPageDiagnosis::OnSetActive() {
  PostMessage(GetSafeHwnd(), PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT);
  return TRUE;
}

LRESULT CPropertyPageDiagnosis::OnWizardNext() {
  if (m_pickedGrid.IsEmpty() || m_objectClass.empty()) {
    AfxMessageBox(IDS_SELECT_TARGET);
    return -1;
  }
  CDiagnosisPointSheet* sheet = Sheet();
  sheet->SetImagePath(m_imagePath);
  sheet->SetBgImagePath(m_bgImagePath);
  sheet->SetStepXml(m_objectXml);
  sheet->SetObjectClass(m_objectClass);
  if (FerrundApp().GetBrowserType() == BROWSER_CHROME) {
    sheet->SetChromeLayers(m_pickedLayers);
  } else {
    sheet->SetIEElement(m_pickedElement);
    sheet->SetIEServerWnd(m_ieContent);
  }
  return 0;
}

void CPropertyPageDiagnosis::OnBnClickedButtonSpy() {
  if (m_picking) return;
  CHookManager* hooks = CHookManager::GetInstance();
  if (!hooks->StartHook(HOOK_MODE_SPY)) {
    VL_LOG_ERROR(L"the spy hook could not be started.");
    AfxMessageBox(IDS_OBJECT_NOT_OBTAINED);
    return;
  }
  hooks->SetCallBackWnd(GetSafeHwnd());
  for (UINT message :
       {512u, 514u, 517u, static_cast<UINT>(WM_USER_CTRL_LBUTTONDOWN), static_cast<UINT>(WM_USER_CTRL_LBUTTONUP)})
    hooks->AddListenMsg(message);
  m_picking = true;
  m_suspended = false;
  ++m_generation;
  ShowSpyBitmap(IDB_SPY_PICKING);
  if (wxWizard* wizard = GetSheet()->GetWizard()) wizard->SetCursor(wxCursor(wxCURSOR_HAND));
  if (!m_worker) StartWorker();
}

void CPropertyPageDiagnosis::StartWorker() {
  if (FerrundApp().GetBrowserType() == BROWSER_CHROME) {
    m_contentClass = kChromeContent;
    m_session.reset(new CChromePickSession(CCalvorManager::GetInstance(), m_objectClass));
    CChromePickSession* session = m_session.get();
    m_worker.reset(new CPickWorker([session](POINT point) { session->Highlight(point); },
                                   [this, session](POINT point) {
                                     const unsigned generation = m_generation;
                                     ChromePick pick = session->Pick(point);
                                     GetWindow()->CallAfter([this, generation, pick] {
                                       if (PickArrived(generation, pick.objectImage, pick.bgImage))
                                         CommitChromePick(pick);
                                     });
                                   }));
    return;
  }
  m_contentClass = kIEContent;
  std::vector<std::wstring> names;
  m_recordedGrid.RowsOf(kIdentCategory, &names);
  m_ieSession.reset(new CIEPickSession(m_objectClass, m_identType, names));
  CIEPickSession* session = m_ieSession.get();
  m_worker.reset(new CPickWorker(
      [session](POINT point) {
        HWND content = nullptr;
        POINT client{};
        if (IEContentAt(point, &content, &client)) session->Highlight(content, client);
      },
      [this, session](POINT point) {
        const unsigned generation = m_generation;
        HWND content = nullptr;
        POINT client{};
        IEPick pick;
        pick.refusal = IDS_OBJECT_NOT_OBTAINED;
        if (IEContentAt(point, &content, &client)) pick = session->Pick(content, client);
        GetWindow()->CallAfter([this, generation, pick] {
          if (PickArrived(generation, pick.objectImage, pick.bgImage)) CommitIEPick(pick);
        });
      }));
}

void CPropertyPageDiagnosis::EndPicking() {
  if (!m_picking) return;
  m_picking = false;
  ShowSpyBitmap(IDB_SPY_IDLE);
  CHookManager* hooks = CHookManager::GetInstance();
  if (hooks->IsHooking()) hooks->StopHook();
  if (wxWizard* wizard = GetSheet() ? GetSheet()->GetWizard() : nullptr) wizard->SetCursor(wxNullCursor);
  EndHighlight();
}

void CPropertyPageDiagnosis::EndHighlight() {
  CChromePickSession* session = m_session.get();
  CIEPickSession* ieSession = m_ieSession.get();
  if (m_worker)
    m_worker->Post([session, ieSession] {
      if (session) session->End();
      if (ieSession) ieSession->End();
    });
}

bool CPropertyPageDiagnosis::WindowClassAt(POINT point, std::wstring* className) const {
  wxWindow* top = GetSheet() ? GetSheet()->GetWizard() : nullptr;
  if (top && top->GetScreenRect().Contains(wxPoint(point.x, point.y))) return false;
  HWND window = WindowFromPoint(point);
  wchar_t name[261] = {0};
  if (window) GetClassName(window, name, 261);
  *className = name;
  return true;
}

LRESULT CPropertyPageDiagnosis::OnMouseMoveEx() {
  if (!m_picking) return 0;
  POINT point{};
  if (!GetCursorPos(&point) || (point.x == m_lastPoint.x && point.y == m_lastPoint.y)) return 0;
  m_lastPoint = point;
  std::wstring className;
  if (!WindowClassAt(point, &className)) return 0;
  if (m_worker && EqualsIgnoringCase(className, m_contentClass)) m_worker->Move(point);
  return 0;
}

LRESULT CPropertyPageDiagnosis::OnLButtonUpEx() {
  VL_LOG_ENTER();
  if (!m_picking) return 0;
  POINT point{};
  GetCursorPos(&point);
  EndPicking();
  std::wstring className;
  if (!WindowClassAt(point, &className)) return 0;
  if (m_worker && EqualsIgnoringCase(className, m_contentClass)) {
    VL_LOG_INFO(L"pointClient (" + std::to_wstring(point.x) + L"," + std::to_wstring(point.y) + L")");
    GetSheet()->SetWizardButtons(0);  // Next waits for the pick
    wxBeginBusyCursor();
    m_worker->Pick(point);
    return 0;
  }
  VL_LOG_INFO(L"the class of current select object is " + className);
  MessageBox(GetSafeHwnd(), AfxLoadString(IDS_NOT_HTML_ELEMENT), AfxLoadString(IDS_APP_TITLE), MB_ICONEXCLAMATION);
  return 0;
}

bool CPropertyPageDiagnosis::PickArrived(unsigned generation, const std::wstring& objectImage,
                                         const std::wstring& bgImage) {
  if (wxIsBusy()) wxEndBusyCursor();
  GetSheet()->SetWizardButtons(PSWIZB_NEXT);
  if (generation == m_generation) return true;
  // A pick of an earlier session: its captures go.
  DeleteCapture(objectImage);
  DeleteCapture(bgImage);
  return false;
}

void CPropertyPageDiagnosis::TakeCaptures(const std::wstring& objectImage, const std::wstring& bgImage) {
  if (m_imagePath != objectImage) DeleteCapture(m_imagePath);
  if (m_bgImagePath != bgImage) DeleteCapture(m_bgImagePath);
  m_imagePath = objectImage;
  m_bgImagePath = bgImage;
  m_pickedImage.LoadImage(WideToUtf8(m_imagePath));
}

void CPropertyPageDiagnosis::CommitChromePick(const ChromePick& pick) {
  if (pick.refusal) {
    if (pick.refusal != ChromePick::kRefusedSilently) AfxMessageBox(pick.refusal);
    return;
  }
  TakeCaptures(pick.objectImage, pick.bgImage);
  ShowChromeXpath(pick.layersText);
  m_pickedLayers = pick.layersText;
}

void CPropertyPageDiagnosis::CommitIEPick(const IEPick& pick) {
  if (pick.refusal) {
    if (pick.refusal != IEPick::kRefusedSilently) AfxMessageBox(pick.refusal);
    return;
  }
  TakeCaptures(pick.objectImage, pick.bgImage);
  ShowElementProperties(pick);
  m_pickedElement = pick.element;
  m_ieContent = pick.content;
}

void CPropertyPageDiagnosis::ShowElementProperties(const IEPick& pick) {
  m_pickedGrid.Clear();
  for (const PropertyRecord& record : pick.identification)
    m_pickedGrid.AddRow(kIdentCategory, record.name, record.value);
  if (m_identType == IDENT_PROPERTY_SET)
    m_pickedGrid.AddRow(kIndexCategory, L"index", pick.index);
  else
    m_pickedGrid.Select(kXPathMethod);
}

void CPropertyPageDiagnosis::ShowChromeXpath(const std::wstring& layers) {
  m_pickedGrid.Clear();
  if (GetDlgItemText(IDC_LOOKUP_METHOD) != kXPathMethod) return;
  m_pickedGrid.AddRow(kIdentCategory, kXPathMethod, layers);
  m_pickedGrid.Select(kXPathMethod);
}

LRESULT CPropertyPageDiagnosis::OnRButtonUpEx() {
  EndPicking();
  return 0;
}

LRESULT CPropertyPageDiagnosis::OnPickSuspend() {
  if (m_suspended) return 0;
  m_suspended = true;
  if (wxWizard* wizard = GetSheet()->GetWizard()) wizard->SetCursor(wxNullCursor);
  EndHighlight();
  return 0;
}

LRESULT CPropertyPageDiagnosis::OnPickResume() {
  m_suspended = false;
  if (wxWizard* wizard = GetSheet()->GetWizard()) wizard->SetCursor(wxCursor(wxCURSOR_HAND));
  return 0;
}

void CPropertyPageDiagnosis::OnGridNotify(bool, int code, const std::wstring& caption) {
  VL_LOG_ENTER();
  if (code != GRID_NOTIFY_SELECTION_CHANGED || caption.empty()) return;
  if (m_recordedGrid.HasRow(caption)) {
    if (PropertyRecord* record = m_recordedGrid.GetRecord(caption)) {
      static const wchar_t* kModes[] = {L"匹配方式：完全匹配", L"匹配方式：部分匹配", L"匹配方式：正则表达式匹配"};
      if (record->match >= 0 && record->match <= 2) SetDlgItemText(IDC_MATCH_MODE, kModes[record->match]);
    }
    SetDlgItemText(IDC_RECORDED_VALUE, m_recordedGrid.GetValue(caption));
  }
  if (m_pickedGrid.HasRow(caption)) SetDlgItemText(IDC_PICKED_VALUE, m_pickedGrid.GetValue(caption));
  const std::wstring recorded = GetDlgItemText(IDC_RECORDED_VALUE);
  const std::wstring picked = GetDlgItemText(IDC_PICKED_VALUE);
  if (!picked.empty() && recorded != picked) {
    m_warning.SetWindowText(caption + L" 属性发生了变化");
    m_warning.Redraw();
  }
}

void CPropertyPageDiagnosis::OnDestroyPage() {
  VL_LOG_ENTER();
  EndPicking();
  m_worker.reset();  // joins the call in flight; its result is dropped with the window
  m_session.reset();
  m_ieSession.reset();  // undoes the last highlight
  if (wxIsBusy()) wxEndBusyCursor();
}
