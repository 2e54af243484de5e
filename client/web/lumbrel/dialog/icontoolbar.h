#pragma once
// CIconToolBar: a dialog's toolbar built from a toolbar resource: one flat button per command,
// its 32 x 32 icon cut from a picture strip (pure red is see-through) and the command's text
// under it. The buttons are the dialog's own controls under the command ids, so a click, a
// BM_CLICK or a WM_COMMAND from another process reach the dialog's command handlers, and
// SetDlgItemText and enabling by id work on them as on any button.
//
//   m_bar.Create(this, AfxGetResourceHandle(), 1002, 1020, {kPause, kStop, kHide});
//   m_bar.SetIcon(32775, kPlay);
#include <cstddef>
#include <string>
#include <vector>

#include <wx/bitmap.h>

#include "platform/base/types.h"

class wxButton;
class wxWindow;

class CIconToolBar {
 public:
  // Lays the toolbar's buttons in a row at the top of `dialog`'s client area, the n-th with
  // the strip's icon startIcons[n]; a row wider than the client area widens the window.
  // FALSE (and the missing lookup logged) without the toolbar resource; a missing picture
  // leaves the buttons with their texts only.
  bool Create(wxWindow* dialog, HINSTANCE resources, UINT toolbarId, UINT stripId,
              const std::vector<size_t>& startIcons);
  // The strip's icon `index` on the command's button; nothing for an unknown command or icon.
  void SetIcon(int command, size_t index);
  // A new text on the command's button; the row is laid out again to fit it.
  void SetText(int command, const std::wstring& text);
  // The client height the bar takes at the top.
  int Height() const { return m_height; }

 private:
  wxButton* Button(int command) const;
  void Layout();

  wxWindow* m_dialog = nullptr;
  std::vector<wxBitmap> m_icons, m_disabled;
  std::vector<wxButton*> m_buttons;  // in toolbar order, null for a separator
  int m_height = 0;
};
