#pragma once
// The copied modules of the process: the copied item first, then everything below it in
// pre-order. Kept until the next copy; a paste reads it without changing it.
#include <vector>

#include "client/ide/vantrel/controls/xtreeitem.h"

class ModuleClipboard {
 public:
  static ModuleClipboard& Instance();
  void Set(std::vector<STreeRecord> items) { m_items = std::move(items); }
  const std::vector<STreeRecord>& Items() const { return m_items; }
  bool IsEmpty() const { return m_items.empty(); }

 private:
  std::vector<STreeRecord> m_items;
};
