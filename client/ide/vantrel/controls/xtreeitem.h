#pragma once
// The record behind every item of the explorer trees: a case, a module, a folder of either,
// or the project root. It is the item's wxTreeItemData, so it moves and goes with the item.
#include <wx/treebase.h>

#include <string>

enum class ETreeKind { kCase, kModule };

// Types as the service sends them.
enum : int { kModuleType = 0, kCaseType = 1, kFolderType = 2 };
// Image indexes of bitmap 221.
enum : int { kModuleImage = 0, kCaseImage = 1, kFolderImage = 2, kRootImage = 3 };

struct STreeRecord {
  std::wstring id;    // for the root: the project id
  std::wstring name;  // for the root: the project name
  std::wstring desp;  // cases only; kept, never shown
  int type = kModuleType;
  std::wstring parentId;
  std::wstring projectId;
  float position = 0.0f;
};

class CXTreeItemData : public wxTreeItemData {
 public:
  CXTreeItemData(ETreeKind kind, bool root, STreeRecord record)
      : m_kind(kind), m_root(root), m_record(std::move(record)) {}
  ETreeKind GetKind() const { return m_kind; }
  bool IsRoot() const { return m_root; }
  bool IsFolder() const { return !m_root && m_record.type == kFolderType; }
  STreeRecord& Record() { return m_record; }
  const STreeRecord& Record() const { return m_record; }

 private:
  ETreeKind m_kind;
  bool m_root;
  STreeRecord m_record;
};
