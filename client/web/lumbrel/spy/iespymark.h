#pragma once
// The spy's mark in Internet Explorer: the element under the pointer gets an aqua
// background (CStyleMark: its runtime style where the browser has one), put back exactly
// when the pointer moves to another element or spying ends. The page and the root element
// are never marked (the mark stays where it was). Stand-in calls block: the spy runs these
// on its pick worker.
#include "client/web/ferrund/diagnosis/stylemark.h"
#include "platform/base/types.h"

class CIESpyMark {
 public:
  // Marks the element at a client point of a content window (the previous mark goes).
  void Mark(HWND content, POINT client);
  void Restore() { m_mark.Restore(); }
  bool IsMarked() const { return m_mark.IsMarked(); }

 private:
  CStyleMark m_mark;
};
