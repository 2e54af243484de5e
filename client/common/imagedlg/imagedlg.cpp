#include "client/common/imagedlg/imagedlg.h"

#include <sys/stat.h>

#include "platform/base/wide.h"
#include "platform/ui/module.h"

#define IDD_IMAGE_DLG 340
#define IDC_IMAGE_FRAME 1181

CImageDlg::CImageDlg(wxWindow* parent) : CDialog(AfxGetResourceHandle(), IDD_IMAGE_DLG, parent) {}

wxSize CImageDlg::WindowSizeFor(int pictureWidth, int pictureHeight) {
  return pictureWidth > pictureHeight ? wxSize(800, 600) : wxSize(421, 748);
}

BOOL CImageDlg::OnInitDialog() {
  struct stat info;
  wxWindow* frame = GetDlgItem(IDC_IMAGE_FRAME);
  if (m_imagePath.empty() || stat(WideToUtf8(m_imagePath).c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !frame)
    return TRUE;
  m_picture.SetShowMode(1);
  m_picture.SubclassWindow(frame);
  m_picture.LoadImage(WideToUtf8(m_imagePath));
  SetSize(WindowSizeFor(m_picture.GetBitmapWidth(), m_picture.GetBitmapHeight()));
  CentreOnParent();
  FitPicture();
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FitPicture();
    e.Skip();
  });
  frame->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { Maximize(!IsMaximized()); });
  return TRUE;
}

void CImageDlg::FitPicture() {
  const wxSize client = GetClientSize();
  m_picture.SetSize(client.x, client.y);
  m_picture.Refresh();
}
