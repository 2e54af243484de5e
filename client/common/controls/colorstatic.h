#pragma once
// CColorStatic: a static text control that paints itself: its own font, and text, text
// background and fill colours for three states (normal, hovered, clicked), an optional
// transparent text background, the parent's colour behind it, a cursor while the mouse is
// over it. It takes over a label of a dialog:
//
//   m_warning.SubclassWindow(GetDlgItem(1025));
//   m_warning.SetTextColor(RGB(255, 0, 0), CColorStatic::kAllStates);
//   m_warning.SetWindowText(L"...");
#include <memory>
#include <string>

#include "client/common/controls/colorref.h"
#include "platform/base/types.h"

class wxWindow;
class wxFont;

class CColorStatic {
 public:
  // State masks of the colour calls.
  static constexpr int kNormal = 1, kHovered = 2, kClicked = 4, kAllStates = 7;
  enum State { STATE_NORMAL = 0, STATE_HOVERED = 1, STATE_CLICKED = 2 };

  CColorStatic();
  ~CColorStatic();
  CColorStatic(const CColorStatic&) = delete;
  CColorStatic& operator=(const CColorStatic&) = delete;

  // Takes over the control's painting; its font becomes the control's own copy. FALSE
  // when attached already or without a control.
  BOOL SubclassWindow(wxWindow* window);
  wxWindow* GetWindow() const { return m_window; }

  void SetTextColor(COLORREF color, int states);
  void SetTextBkColor(COLORREF color, int states);
  void SetBkColor(COLORREF color, int states);
  // The colours of the selected states one after another (normal, hovered, clicked).
  void GetTextColor(COLORREF* colors, int states) const;
  void GetTextBkColor(COLORREF* colors, int states) const;
  void GetBkColor(COLORREF* colors, int states) const;

  BOOL SetBold(BOOL on, BOOL redraw = TRUE);
  BOOL SetItalic(BOOL on, BOOL redraw = TRUE);
  BOOL SetUnderline(BOOL on, BOOL redraw = TRUE);
  BOOL SetFont(const wxFont& font, BOOL redraw = TRUE);
  // The face (at most 31 characters) at height 16; `unused` has no effect.
  BOOL SetFontName(const std::wstring& face, int unused = 0, BOOL redraw = TRUE);
  // A font of `pixelHeight` pixels in that face (Tahoma and other Windows faces mapped).
  BOOL SetFontFace(const std::wstring& face, int pixelHeight, BOOL redraw = TRUE);

  void SetTransparent(BOOL on);
  void SetParentBackground(BOOL on);
  // The hand cursor (IDC_HAND) or the arrow while over the control.
  BOOL SetHandCursor(BOOL on);

  void SetWindowText(const std::wstring& text);
  std::wstring GetWindowText() const;
  int GetFontStyle() const { return m_fontStyle; }
  State GetState() const;
  void Redraw();

 private:
  void Paint();
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  wxWindow* m_window = nullptr;
  COLORREF m_text[3];
  COLORREF m_textBk[3];
  COLORREF m_fill[3];
  int m_fontStyle = 0;
  BOOL m_hovered = FALSE;
  BOOL m_clicked = FALSE;
  BOOL m_transparent = FALSE;
  BOOL m_parentBackground = FALSE;
};
