#pragma once
// The accessible objects of a window as its program tells them (VLM_ACCTREE): a flat list
// in which each object names its parent's place, with a key the program knows it by when
// asked to act on it (VLM_ACCDODEFAULT). Shared by the asking side (oleacc) and the
// programs that answer. Library vl_acctree.
#include <string>
#include <vector>

#include "platform/base/types.h"

struct VlAccNode {
  LONG parent = -1;  // index of the parent in the list; -1 for the root (first) object
  LONG role = 0;
  LONG key = 0;  // 0: the object has no default action
  std::wstring name;
  std::wstring description;
};

// Our own messages, answered by a window's program:
// VLM_ACCTREE: lParam a std::wstring* that receives VlFormatAccTree's text of the window's
// objects; the result is the number of objects, 0 when the window tells none.
#define VLM_ACCTREE 0x03F3
// VLM_ACCDODEFAULT: wParam the key of an object; the program carries out its default
// action. The result is nonzero when it did.
#define VLM_ACCDODEFAULT 0x03F4

// One line per object; tabs, line breaks and backslashes in texts are escaped.
std::wstring VlFormatAccTree(const std::vector<VlAccNode>& nodes);
// The list back; a line that is not well formed, or a parent that does not come before
// its child, ends the list there.
std::vector<VlAccNode> VlParseAccTree(const std::wstring& text);
