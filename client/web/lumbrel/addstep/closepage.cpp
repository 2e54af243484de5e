#include "client/web/lumbrel/addstep/closepage.h"

#include <unistd.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>

#include "client/common/cxml/xml.h"
#include "client/common/file/pathutil.h"
#include "client/common/log/log.h"
#include "client/common/text/textutil.h"
#include "client/web/ferrund/diagnosis/stylemark.h"
#include "client/web/lumbrel/addstep/objectxml.h"
#include "client/web/lumbrel/addstep/stepframe.h"
#include "client/web/lumbrel/addstep/steptext.h"
#include "client/web/lumbrel/spy/spycapture.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/varnokmanager.h"
#include "client/web/webcommon/webcapture.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"
#include "platform/com/dispatch.h"
#include "platform/input/xwindows.h"
#include "platform/mshtml/mshtml.h"
#include "platform/ui/module.h"
#include "platform/ui/pointergrab.h"
#include "platform/ui/resourcewx.h"
#include "platform/user/winuser.h"

namespace {

enum {
  IDD_CLOSE = 1024,
  IDC_CAPTURE = 255,
  IDC_PICTURE = 1013,
  IDC_CLOSE_ATTRIBUTES = 1028,
  IDC_VALUE = 1128,
  IDC_FULL = 1039,
  IDC_CLOSE_PARTIAL = 1040,
  IDB_IDLE = 188,
  IDB_ACTIVE = 237,
  IDS_NO_OBJECT = 326,
  IDS_NO_ATTRIBUTE = 330,
  IDS_ATTRIBUTE_NULL = 331,
};

const wchar_t kBorder[] = L"border:4px dashed aqua;";

CComPtr<IDispatch> BodyOf(IWebBrowser2* browser) {
  CComPtr<IDispatch> dispatch;
  if (!browser || FAILED(browser->get_Document(&dispatch)) || !dispatch) return nullptr;
  CComVariant body;
  if (FAILED(InvokeByName(dispatch, L"body", DISPATCH_PROPERTYGET, nullptr, 0, &body)) || body.vt != VT_DISPATCH)
    return nullptr;
  return CComPtr<IDispatch>(body.pdispVal);
}

}  // namespace

COperationClosePage::COperationClosePage()
    : CChildDialog(AfxGetResourceHandle(), IDD_CLOSE), m_border(new CStyleMark) {}

COperationClosePage::~COperationClosePage() { EndCapture(); }

BOOL COperationClosePage::OnInitDialog() {
  auto* button = dynamic_cast<wxButton*>(GetDlgItem(IDC_CAPTURE));
  wxImage idle = LoadResourceImage(AfxGetResourceHandle(), IDB_IDLE);
  if (button && idle.IsOk()) button->SetBitmap(wxBitmap(idle));
  m_picture.SetShowMode(1);
  m_picture.SubclassWindow(GetDlgItem(IDC_PICTURE));
  if (auto* list = dynamic_cast<wxComboBox*>(GetDlgItem(IDC_CLOSE_ATTRIBUTES)))
    list->Bind(wxEVT_COMBOBOX, [this, list](wxCommandEvent&) {
      auto found = m_attrs.find(list->GetStringSelection().ToStdWstring());
      if (found != m_attrs.end()) SetControlText(GetDlgItem(IDC_VALUE), found->second);
    });
  OnCommand(IDC_CAPTURE, [this] { StartCapture(); });
  OnCommand(IDC_PAGE_OK, [this] { OnOk(); });
  return TRUE;
}

bool COperationClosePage::Show(bool show) {
  if (!show) EndCapture();
  return CChildDialog::Show(show);
}

void COperationClosePage::StartCapture() {
  if (m_capturing) return;
  if (!m_grab) {
    m_grab.reset(new CPointerGrab);
    m_grab->OnMove([this](POINT p) { OnPointerMove(p); });
    m_grab->OnRelease([this](int button, POINT p) { OnPointerRelease(button, p); });
  }
  if (!m_grab->Start()) {
    VL_LOG_ERROR(L"the pointer cannot be taken for the capture");
    return;
  }
  VlTrackXWindows();  // the browsers' windows, for the pointer's moves and release
  m_capturing = true;
  EnsureBridgeServing(CCalvorManager::GetInstance());
  auto* button = dynamic_cast<wxButton*>(GetDlgItem(IDC_CAPTURE));
  wxImage active = LoadResourceImage(AfxGetResourceHandle(), IDB_ACTIVE);
  if (button && active.IsOk()) button->SetBitmap(wxBitmap(active));
}

void COperationClosePage::EndCapture() {
  if (m_grab) m_grab->Stop();
  MarkBrowser(nullptr);
  if (!m_capturing) return;
  m_capturing = false;
  auto* button = dynamic_cast<wxButton*>(GetDlgItem(IDC_CAPTURE));
  wxImage idle = LoadResourceImage(AfxGetResourceHandle(), IDB_IDLE);
  if (button && idle.IsOk()) button->SetBitmap(wxBitmap(idle));
}

void COperationClosePage::MarkBrowser(IWebBrowser2* browser) {
  if (browser && m_marked && CWebCommon().IsDispatchEqual(browser, m_marked)) return;
  m_border->Restore();  // the page's own style again
  m_marked.Release();
  if (!browser) return;
  CComPtr<IDispatch> body = BodyOf(browser);
  if (body && m_border->Mark(body, kBorder)) m_marked = browser;
}

void COperationClosePage::OnPointerMove(POINT screen) {
  if (!m_capturing) return;
  wxWindow* top = wxGetTopLevelParent(this);
  if (top && top->GetScreenRect().Contains(wxPoint(screen.x, screen.y))) return;
  HWND window = nullptr;
  if (!EqualsIgnoringCase(WindowClassAtPoint(screen, &window), kIEContentClass)) {
    MarkBrowser(nullptr);
    return;
  }
  CComPtr<IWebBrowser2> browser;
  if (FAILED(CWebCommon().GetIWebBrowserInterface(window, &browser)) || !browser) {
    VL_LOG_INFO(L"Get IE browser interface failed");
    return;
  }
  MarkBrowser(browser);
}

void COperationClosePage::OnPointerRelease(int button, POINT screen) {
  if (!m_capturing || button != 1) return;
  CComPtr<IWebBrowser2> browser = m_marked;
  EndCapture();
  wxWindow* top = wxGetTopLevelParent(this);
  if (top && top->GetScreenRect().Contains(wxPoint(screen.x, screen.y))) return;
  HWND window = nullptr;
  const std::wstring className = WindowClassAtPoint(screen, &window);
  if (EqualsIgnoringCase(className, kIEContentClass)) {
    if (!browser) CWebCommon().GetIWebBrowserInterface(window, &browser);
    if (browser) CaptureIEBrowser(browser);
  } else if (IsChromeWindowClass(className)) {
    CaptureChromeTab();
  }
}

BOOL COperationClosePage::CaptureIEBrowser(IWebBrowser2* browser) {
  CComPtr<IDispatch> body = BodyOf(browser);
  IVarnokCom* proxy = CVarnokManager::GetInstance()->GetObject();
  if (!body || !proxy) return FALSE;
  CWebCapture capture;
  std::wstring objectImage, bgImage;
  if (!capture.GetStaticImage(body, &objectImage, &bgImage)) {
    VL_LOG_ERROR(L"get static image failed.");
    return FALSE;
  }
  CComBSTR text;
  std::wstring xml;
  if (FAILED(proxy->GetBrowserAttrs(browser, &text)) || !text ||
      !MakeIEBrowserXml(text.m_str, objectImage, bgImage, &xml) || !FillPageAttrs(xml)) {
    VL_LOG_ERROR(L"load xml failed.");
    // A capture not taken leaves no pictures behind.
    SpyCapture pictures;
    pictures.objectImage = objectImage;
    pictures.bgImage = bgImage;
    DiscardCapturePictures(pictures);
    return FALSE;
  }
  ShowPicture(objectImage);
  m_objectXml = xml;
  return TRUE;
}

BOOL COperationClosePage::CaptureChromeTab() {
  CCalvorManager* loader = CCalvorManager::GetInstance();
  std::wstring title, url, status;
  if (!CChromeCommon::GetCurrentTabInfo(loader, &title, &url, &status)) {
    VL_LOG_ERROR(L"get current tab info failed.");
    return FALSE;
  }
  std::string screenshot;
  std::wstring path;
  const RECT none = {0, 0, 0, 0};
  CWebCapture capture;
  if (!CChromeCommon::GetChromeBg(loader, &screenshot) || !capture.SaveBase64BgImage(screenshot, none, &path)) {
    VL_LOG_ERROR(L"get static image failed.");
    return FALSE;
  }
  const std::wstring picture = GetFileName(path);
  const std::wstring xml = MakeChromeBrowserXml(CWebCommon::GUID_Generator(), picture, url, title);
  if (!FillPageAttrs(xml)) {
    unlink(WideToUtf8(path).c_str());
    return FALSE;
  }
  ShowPicture(picture);
  m_objectXml = xml;
  return TRUE;
}

void COperationClosePage::ShowPicture(const std::wstring& name) {
  if (!name.empty()) m_picture.LoadImage(WideToUtf8(StepCacheFolder() + L"/" + name));
}

BOOL COperationClosePage::FillPageAttrs(const std::wstring& objectXml) {
  CXml doc;
  if (!doc.LoadXml(objectXml)) {
    VL_LOG_ERROR(L"load xml failed.");
    return FALSE;
  }
  CXmlNodesPtr objects = doc.SelectNodes(L"//Object");
  if (objects->GetCount() == 0) {
    VL_LOG_ERROR(L"get node failed.");
    return FALSE;
  }
  CXmlNodesPtr items = objects->GetItem(objects->GetCount() - 1)->SelectNodes(L"Properties/item");
  std::map<std::wstring, std::wstring> attrs;
  for (LONG i = 0; i < items->GetCount(); ++i) {
    std::wstring name, value;
    items->GetItem(i)->_GetAttribute(L"name", &name);
    items->GetItem(i)->_GetAttribute(L"value", &value);
    if ((name == L"url" || name == L"title") && !attrs.count(name)) attrs[name] = value;
  }
  if (attrs.empty()) {
    VL_LOG_ERROR(L"get node failed.");
    return FALSE;
  }
  m_attrs = attrs;
  auto* list = dynamic_cast<wxComboBox*>(GetDlgItem(IDC_CLOSE_ATTRIBUTES));
  if (list) {
    list->Clear();
    for (const auto& entry : m_attrs) list->Append(entry.first);  // "title" before "url"
    list->SetSelection(0);
    SetControlText(GetDlgItem(IDC_VALUE), m_attrs.begin()->second);
  }
  if (auto* full = dynamic_cast<wxRadioButton*>(GetDlgItem(IDC_FULL))) full->SetValue(true);
  return TRUE;
}

void COperationClosePage::OnOk() {
  if (m_objectXml.empty()) {
    AfxMessageBox(IDS_NO_OBJECT);
    return;
  }
  auto* list = dynamic_cast<wxComboBox*>(GetDlgItem(IDC_CLOSE_ATTRIBUTES));
  if (!list || list->GetSelection() == wxNOT_FOUND) {
    AfxMessageBox(IDS_NO_ATTRIBUTE);
    return;
  }
  const std::wstring value = GetControlText(GetDlgItem(IDC_VALUE));
  if (value.empty()) {
    AfxMessageBox(IDS_ATTRIBUTE_NULL);
    return;
  }
  auto* full = dynamic_cast<wxRadioButton*>(GetDlgItem(IDC_FULL));
  const bool partial = !(full && full->GetValue());
  if (auto* frame = dynamic_cast<CStepFrame*>(GetParent()))
    frame->Finish(m_objectXml, CloseStepText(list->GetStringSelection().ToStdWstring(), value, partial));
}
