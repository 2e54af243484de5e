#include "client/web/ferrund/diagnosis/objectreplacedlg.h"

#include <sys/stat.h>

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/richtooltip.h>
#include <wx/settings.h>

#include "client/common/config/config.h"
#include "client/common/controls/colorref_wx.h"
#include "client/common/imagedlg/imagedlg.h"
#include "client/common/log/log.h"
#include "client/web/ferrund/app/ferrundapp.h"
#include "client/web/ferrund/diagnosis/recordedpicture.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"
#include "platform/ui/resourcewx.h"
#include "platform/ui/xhandlemark.h"

namespace {

bool FileExists(const std::wstring& path) {
  struct stat info;
  return stat(WideToUtf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// Paints one picture file at the control's top-left corner in its own size, on the
// button face colour, never beyond 300 x 300 pixels.
class CObjectReplaceDlg::FailedPicture : public wxEvtHandler {
 public:
  BOOL Show(wxWindow* control, const std::wstring& path) {
    wxImage image;
    if (!control || !image.LoadFile(wxString(path.c_str()))) return FALSE;
    m_bitmap = wxBitmap(image);
    control->SetBackgroundStyle(wxBG_STYLE_PAINT);
    control->Bind(wxEVT_PAINT, &FailedPicture::OnPaint, this);
    control->Refresh();
    return TRUE;
  }

 private:
  void OnPaint(wxPaintEvent& e) {
    auto* control = static_cast<wxWindow*>(e.GetEventObject());
    wxAutoBufferedPaintDC dc(control);
    const wxSize size = control->GetClientSize();
    dc.SetClippingRegion(0, 0, std::min(size.x, 300), std::min(size.y, 300));
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.DrawBitmap(m_bitmap, 0, 0, true);
  }
  wxBitmap m_bitmap;
};

CObjectReplaceDlg::CObjectReplaceDlg() : CDialog(AfxGetResourceHandle(), IDD_OBJECT_REPLACE) {}

CObjectReplaceDlg::~CObjectReplaceDlg() = default;

void CObjectReplaceDlg::SetObjectData(CObjectData* data) {
  if (!data) {
    VL_LOG_ERROR(L"input params error.");
    return;
  }
  m_data = data;
}

const wchar_t* CObjectReplaceDlg::ReasonsTitle() { return L"对象没有找到的原因如下："; }

std::wstring CObjectReplaceDlg::ReasonsText() {
  return L"1、软件界面发生变化了，导致录制时的对象真的不存在；您可以点击【跳过并继续】或【删除并继续】。\n\n"
         L"2、软件界面没有发生变化，对象的属性（如：xpath,id,name等）变了；您可以点击【错误修复】进行解决。\n\n\n"
         L"双击对象可以查看录制时的背景图片。";
}

void CObjectReplaceDlg::ShowReasons() {
  wxWindow* button = GetDlgItem(IDC_REASONS);
  if (!button) return;
  wxRichToolTip tip(ReasonsTitle(), ReasonsText());
  tip.SetIcon(wxICON_INFORMATION);
  tip.SetTimeout(100000);
  tip.ShowFor(button);
}

void CObjectReplaceDlg::StayAboveRunner() {
  HWND runner = FerrundApp().GetCallBackWnd();
  if (runner && !UiSetForeignOwner(this, runner)) VL_LOG_WARN(L"the box cannot be owned by the running window.");
}

BOOL CObjectReplaceDlg::OnInitDialog() {
  VL_LOG_ENTER();
  if (wxWindow* reasons = GetDlgItem(IDC_REASONS)) {
    reasons->SetBackgroundColour(ColourOf(0xEE7B00));
    reasons->SetForegroundColour(ColourOf(0xF5F5F5));
    reasons->Bind(wxEVT_ENTER_WINDOW, [reasons](wxMouseEvent& e) {
      reasons->SetForegroundColour(ColourOf(0xFFFFFF));
      e.Skip();
    });
    reasons->Bind(wxEVT_LEAVE_WINDOW, [reasons](wxMouseEvent& e) {
      reasons->SetForegroundColour(ColourOf(0xF5F5F5));
      e.Skip();
    });
  }
  OnCommand(IDC_REASONS, [this] { ShowReasons(); });
  OnCommand(IDC_CAUSE_DIAGNOSIS, [this] { EndDialog(IDOK); });
  // The runner's window (another process's, kept on top) would hide the box and its
  // buttons: the box is owned by it, and comes to the front with the focus once shown.
  StayAboveRunner();
  CallAfter([this] {
    StayAboveRunner();
    Raise();
    if (wxWindow* diagnose = GetDlgItem(IDC_CAUSE_DIAGNOSIS)) diagnose->SetFocus();
  });
  m_object.SetShowMode(1);
  m_object.SubclassWindow(GetDlgItem(IDC_OBJECT_PICTURE));
  if (wxWindow* picture = GetDlgItem(IDC_OBJECT_PICTURE))
    picture->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) {
      CImageDlg preview(this);
      preview.SetImagePath(m_bgImagePath);
      preview.DoModal();
    });

  const std::wstring failed = CConfig::GetModuleDir() + L"/image/failed.png";
  if (!FileExists(failed)) {
    VL_LOG_DEBUG(L"failed.png not found.");
    return TRUE;
  }
  m_failed.reset(new FailedPicture);
  m_failed->Show(GetDlgItem(IDC_FAILED_PICTURE), failed);
  m_message.SubclassWindow(GetDlgItem(IDC_ERROR_TEXT));
  m_message.SetFontFace(L"Tahoma", 20, FALSE);
  m_message.SetTextColor(RGB(255, 0, 0), CColorStatic::kAllStates);
  m_message.Redraw();

  const std::wstring object = FetchRecordedPicture(m_stepId, RecordedPicture::Object);
  if (object.empty()) return TRUE;
  m_object.LoadImage(WideToUtf8(object));
  m_bgImagePath = FetchRecordedPicture(m_stepId, RecordedPicture::Background);
  return TRUE;
}
