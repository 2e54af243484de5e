#include "client/ide/vantrel/htmlwnd/htmldlg.h"

#include <wx/utils.h>

#include "client/common/log/log.h"
#include "client/ide/vantrel/htmlwnd/htmlayoutwnd.h"
#include "platform/ui/module.h"
#include "platform/user/winuser.h"

CHtmlDlg::CHtmlDlg(UINT templateId, CHtmlayoutWnd& page, wxWindow* parent)
    : CDialog(AfxGetResourceHandle(), templateId, parent), m_page(page) {}

BOOL CHtmlDlg::OnInitDialog() {
  std::string path;
  if (!GetPagePath(&path) || !m_page.Create(this)) {
    EndDialog(-1);
    return FALSE;
  }
  // A page that cannot be loaded leaves the window empty; Escape still closes it.
  m_page.LoadFile(path);
  OnPageCreated();
  return TRUE;
}

void CHtmlDlg::OnLButtonDown(int x, int y) {
  m_pressX = x;
  m_pressY = y;
}

void CHtmlDlg::OnMouseMove(bool leftDown) {
  if (!leftDown) return;
  const wxPoint cursor = wxGetMousePosition();
  Move(cursor.x - m_pressX, cursor.y - m_pressY);
  Refresh();
}

void CHtmlDlg::Minimize() { Iconize(true); }

void CHtmlDlg::PostClose() { Post(WM_CLOSE, 0); }

void CHtmlDlg::PostOk() { Post(WM_COMMAND, IDOK); }

void CHtmlDlg::Post(UINT message, WPARAM wParam) {
  if (GetSafeHwnd() && PostMessage(GetSafeHwnd(), message, wParam, 0)) return;
  // Without the message system the same happens once the page's event is done.
  CallAfter([this, message, wParam] {
    LRESULT result = 0;
    OnWindowMessage(message, wParam, 0, &result);
  });
}
