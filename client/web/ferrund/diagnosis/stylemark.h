#pragma once
// A mark on a page element in Internet Explorer: CSS declarations laid over the element's
// runtime style, or where the browser has none, after its inline style; the saved text
// puts the element back exactly. Stand-in calls block.
#include <string>

#include "platform/com/dispatch.h"
#include "platform/com/smartptr.h"

class CStyleMark {
 public:
  ~CStyleMark() { Restore(); }
  // Marks `element` with `css` (the previous mark goes first); false when it has no style.
  bool Mark(IDispatch* element, const std::wstring& css);
  // Takes the mark off; nothing without one.
  void Restore();
  bool IsMarked() const { return m_style != nullptr; }
  IDispatch* Element() const { return m_element; }

 private:
  CComPtr<IDispatch> m_element;
  CComPtr<IDispatch> m_style;
  std::wstring m_saved;
};
