#pragma once
// CButtonST: gives a dialog's push button colours of its own: a background and a text
// colour for each of three states, the pointer over it, the pointer away, and the focus
// with the pointer away. The button stays the dialog's own (its command, keys, default
// button); the colours follow the state as the pointer and the focus move:
//
//   m_ok.SubclassDlgItem(IDOK, this);
//   m_ok.SetColor(CButtonST::kBackgroundOver, RGB(0, 123, 238));
//   m_ok.SetColor(CButtonST::kTextOver, RGB(255, 255, 255));
#include <memory>

#include "client/common/controls/colorref.h"
#include "platform/base/types.h"

class wxWindow;

class CButtonST {
 public:
  enum ColorIndex {
    kBackgroundOver = 0,
    kTextOver,
    kBackgroundOut,
    kTextOut,
    kBackgroundFocus,
    kTextFocus,
    kColorCount
  };
  enum State { kOut, kOver, kFocus };

  CButtonST();
  ~CButtonST();
  CButtonST(const CButtonST&) = delete;
  CButtonST& operator=(const CButtonST&) = delete;

  // Takes over the button's colours. FALSE when attached already or without a control.
  BOOL SubclassWindow(wxWindow* button);
  BOOL SubclassDlgItem(int id, wxWindow* parent);
  wxWindow* GetWindow() const { return m_window; }

  // FALSE (nothing changed) for an index out of range.
  BOOL SetColor(int index, COLORREF color, BOOL repaint = TRUE);
  BOOL GetColor(int index, COLORREF* color) const;
  // The system's button face and text in every state.
  void SetDefaultColors(BOOL repaint = TRUE);

  State GetState() const;

 private:
  void Apply();
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  wxWindow* m_window = nullptr;
  COLORREF m_colors[kColorCount];
  bool m_over = false;
};
