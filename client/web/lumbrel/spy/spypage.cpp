#include "client/web/lumbrel/spy/spypage.h"

#include <wx/button.h>
#include <wx/utils.h>

#include "client/common/log/log.h"
#include "client/common/text/textutil.h"
#include "client/hook/hookmanager.h"
#include "client/web/ferrund/diagnosis/chromepick.h"
#include "client/web/ferrund/diagnosis/iepick.h"
#include "client/web/ferrund/diagnosis/pickworker.h"
#include "client/web/lumbrel/addstep/objectxml.h"
#include "client/web/lumbrel/spy/iespymark.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "platform/base/wide.h"
#include "platform/input/xwindows.h"
#include "platform/ui/module.h"
#include "platform/ui/pointergrab.h"
#include "platform/ui/resourcewx.h"
#include "platform/ui/windowmap.h"
#include "platform/user/winuser.h"

#define IDS_APP_TITLE 323
#define IDS_NOT_HTML_OBJECT 325

namespace {

bool IEClientPoint(POINT screen, HWND* content, POINT* client) {
  if (!EqualsIgnoringCase(WindowClassAtPoint(screen, content), kIEContentClass)) return false;
  *client = screen;
  return ScreenToClient(*content, client) != FALSE;
}

}  // namespace

CSpyPage::CSpyPage(UINT templateId) : CChildDialog(AfxGetResourceHandle(), templateId) {}

CSpyPage::~CSpyPage() {
  EndSpyMode();
  m_worker.reset();  // waits for the call in flight
}

BOOL CSpyPage::OnInitDialog() {
  ShowSpyBitmap(IDB_SPY_IDLE);
  m_picture.SetShowMode(1);
  m_picture.SubclassWindow(GetDlgItem(IDC_SPY_PICTURE));
  OnCommand(IDC_SPY_BUTTON, [this] { StartSpy(); });
  return TRUE;
}

bool CSpyPage::Show(bool show) {
  if (!show) EndSpyMode();
  return CChildDialog::Show(show);
}

void CSpyPage::ShowSpyBitmap(UINT id) {
  auto* button = dynamic_cast<wxButton*>(GetDlgItem(IDC_SPY_BUTTON));
  wxImage image = LoadResourceImage(AfxGetResourceHandle(), id);
  if (button && image.IsOk()) button->SetBitmap(wxBitmap(image));
}

void CSpyPage::StartWorker() {
  m_chrome.reset(new CChromePickSession(CCalvorManager::GetInstance(), std::wstring()));
  m_ie.reset(new CIESpyMark);
  CChromePickSession* chrome = m_chrome.get();
  CIESpyMark* ie = m_ie.get();
  m_worker.reset(new CPickWorker(
      [chrome, ie](POINT point) {
        HWND content = nullptr;
        POINT client{};
        if (IEClientPoint(point, &content, &client))
          ie->Mark(content, client);
        else
          chrome->Highlight(point);
      },
      [this, ie](POINT point) {
        const unsigned generation = m_generation;
        ie->Restore();  // the mark must not be in the pictures
        HWND content = nullptr;
        POINT client{};
        SpyCapture capture = IEClientPoint(point, &content, &client)
                                 ? CaptureIEElement(content, client)
                                 : CaptureChromeElement(CCalvorManager::GetInstance(), point);
        CallAfter([this, generation, capture] {
          if (wxIsBusy()) wxEndBusyCursor();
          if (generation != m_generation) {
            DiscardCapturePictures(capture);
            return;
          }
          TakeCapture(capture);
        });
      }));
}

void CSpyPage::StartSpy() {
  if (m_spying) return;
  if (!m_grab) {
    m_grab.reset(new CPointerGrab);
    m_grab->OnMove([this](POINT p) { OnPointerMove(p); });
    m_grab->OnRelease([this](int button, POINT p) { OnPointerRelease(button, p); });
  }
  if (!m_grab->Start()) {
    VL_LOG_ERROR(L"the pointer cannot be taken for spying");
    return;
  }
  // Browser windows are other programs' X windows: the release looks them up in the window
  // table, which holds them once they are tracked.
  VlTrackXWindows();
  m_spying = true;
  ++m_generation;
  m_element.Release();
  m_lastPoint = POINT{-1, -1};
  ShowSpyBitmap(IDB_SPY_ACTIVE);
  if (!m_worker) StartWorker();
  m_worker->Post([] { EnsureBridgeServing(CCalvorManager::GetInstance()); });
  // The hook host tells of Ctrl, which lets the pointer go for a while.
  auto* frame = dynamic_cast<CDialog*>(wxGetTopLevelParent(this));
  CHookManager* hooks = CHookManager::GetInstance();
  if (frame && hooks->StartHook(HOOK_MODE_SPY)) {
    hooks->SetCallBackWnd(frame->GetSafeHwnd());
    hooks->AddListenMsg(WM_USER_CTRL_LBUTTONDOWN);
    hooks->AddListenMsg(WM_USER_CTRL_LBUTTONUP);
    m_hooked = true;
  }
}

void CSpyPage::EndSpyMode() {
  if (m_grab) m_grab->Stop();
  if (m_hooked) {
    CHookManager* hooks = CHookManager::GetInstance();
    if (hooks->IsHooking()) hooks->StopHook();
    m_hooked = false;
  }
  EndPickSessions();
  if (m_spying) ShowSpyBitmap(IDB_SPY_IDLE);
  m_spying = false;
}

void CSpyPage::EndPickSessions() {
  if (!m_worker) return;
  CChromePickSession* chrome = m_chrome.get();
  CIESpyMark* ie = m_ie.get();
  m_worker->Post([chrome, ie] {
    chrome->End();
    ie->Restore();
  });
}

void CSpyPage::CancelSpy() {
  if (!m_spying) return;
  EndSpyMode();
}

void CSpyPage::SuspendSpy() {
  if (!m_spying || !m_grab) return;
  m_grab->Suspend();
  EndPickSessions();
}

void CSpyPage::ResumeSpy() {
  if (m_spying && m_grab && !m_grab->Resume()) VL_LOG_WARN(L"the pointer cannot be taken back for spying");
}

bool CSpyPage::OverOwnWindow(POINT screen) const {
  const wxWindow* top = wxGetTopLevelParent(const_cast<CSpyPage*>(this));
  return top && top->GetScreenRect().Contains(wxPoint(screen.x, screen.y));
}

void CSpyPage::OnPointerMove(POINT screen) {
  if (!m_spying || (screen.x == m_lastPoint.x && screen.y == m_lastPoint.y)) return;
  m_lastPoint = screen;
  if (OverOwnWindow(screen) || !m_worker) return;
  m_worker->Move(screen);
}

void CSpyPage::OnPointerRelease(int button, POINT screen) {
  if (!m_spying) return;
  if (button == 3) {
    CancelSpy();
    return;
  }
  if (button != 1) return;
  EndSpyMode();
  if (OverOwnWindow(screen)) return;
  HWND window = nullptr;
  const std::wstring className = WindowClassAtPoint(screen, &window);
  VL_LOG_INFO(L"the class of the selected window is " + className);
  if (IsChromeWindowClass(className) || EqualsIgnoringCase(className, kIEContentClass)) {
    wxBeginBusyCursor();
    m_worker->Pick(screen);
    return;
  }
  VL_LOG_WARN(L"not a page: " + className);
  AfxMessageBox(AfxLoadString(IDS_NOT_HTML_OBJECT), MB_ICONERROR);
}

void CSpyPage::TakeCapture(SpyCapture capture) {
  if (capture.outcome == SpyCapture::Outcome::kMessage) {
    AfxMessageBox(capture.messageId ? AfxLoadString(capture.messageId) : capture.message, MB_ICONERROR);
    return;
  }
  if (capture.outcome != SpyCapture::Outcome::kCaptured) return;
  if (!capture.objectImage.empty()) m_picture.LoadImage(WideToUtf8(StepCacheFolder() + L"/" + capture.objectImage));
  m_objectXml = capture.xml;
  m_objectImage = capture.objectImage;
  m_bgImage = capture.bgImage;
  m_objectClass = capture.objectClass;
  // The latest capture answers attribute questions, whichever browser it was in.
  m_layersText = capture.layersText;
  m_element = capture.element;
  OnObjectCaptured();
}

void CSpyPage::GetCapturedAttr(const std::wstring& name, std::wstring* value) {
  if (m_element) {
    ReadElementAttr(m_element, name, value);
  } else if (!m_layersText.empty()) {
    CChromeCommon::QueryElementAttr(CCalvorManager::GetInstance(), m_layersText, name, value, CheckedReading::Now);
  }
}
