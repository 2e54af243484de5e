#pragma once
// CHtmlDlg: the frame the IDE's HTML dialogs share: a modal dialog from a template without
// caption or controls, filled by its page (CHtmlayoutWnd), dragged by the page's top strip.
#include <string>

#include "platform/ui/dialogwx.h"

class CHtmlayoutWnd;

class CHtmlDlg : public CDialog {
 public:
  CHtmlDlg(UINT templateId, CHtmlayoutWnd& page, wxWindow* parent);

  // Creates the page window and loads the page; a page path that cannot be had ends the
  // dialog with -1.
  BOOL OnInitDialog() override;

  // Dragging: the point of the last left-button press (client coordinates), then each move
  // with the left button held puts the dialog's corner at the cursor minus that point.
  void OnLButtonDown(int x, int y);
  void OnMouseMove(bool leftDown);
  void Minimize();
  // Posted, as WM_CLOSE and the OK command are: handled after the page's event.
  void PostClose();
  void PostOk();

 protected:
  // The page to load; FALSE when it cannot be had (the reason is logged).
  virtual BOOL GetPagePath(std::string* path) = 0;
  // After the page window exists and its page is loading.
  virtual void OnPageCreated() {}

 private:
  void Post(UINT message, WPARAM wParam);

  CHtmlayoutWnd& m_page;
  int m_pressX = 0, m_pressY = 0;
};
