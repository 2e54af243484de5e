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
  m_picture.SetDrawMode(1);
  m_picture.Attach(frame);
  m_picture.Load(WideToUtf8(m_imagePath));
  m_picture.SetSize(m_picture.GetImageWidth(), m_picture.GetImageHeight());
  SetSize(WindowSizeFor(m_picture.GetImageWidth(), m_picture.GetImageHeight()));
  CentreOnParent();
  FitPicture();
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FitPicture();
    e.Skip();
  });
  frame->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { Maximize(!IsMaximized()); });
  return TRUE;
}

// Control 1181 and the picture fill the client area.
void CImageDlg::FitPicture() {
  const wxSize client = GetClientSize();
  m_picture.SetSize(client.x, client.y);
  m_picture.Refresh();
}
