#pragma once
// CImageDlg: one picture file in a resizable window (template 340), painted stretched over
// control 1181 by a picture control in its whole-picture mode, large enough to look at a
// capture. A missing file leaves the window empty.
//
//   CImageDlg dlg;  dlg.SetImagePath(path);  dlg.DoModal();
#include <string>

#include "client/common/imagestatic/pictureex.h"
#include "platform/ui/dialogwx.h"

class CImageDlg : public CDialog {
 public:
  explicit CImageDlg(wxWindow* parent = nullptr);
  void SetImagePath(const std::wstring& path) { m_imagePath = path; }
  BOOL OnInitDialog() override;
  // The window's size for a picture: 800 x 600 when wider than high, else 421 x 748.
  static wxSize WindowSizeFor(int pictureWidth, int pictureHeight);
  const CPictureEx& GetPicture() const { return m_picture; }

 private:
  void FitPicture();
  std::wstring m_imagePath;
  CPictureEx m_picture;
};
