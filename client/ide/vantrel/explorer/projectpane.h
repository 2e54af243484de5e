#pragma once
// CProjectPane: the case explorer (docking pane 18232). Folders and cases under the project's
// root, each with a check box whose state reaches every item below it; the ticked cases are
// what Run plays. The root renames the project on the account service.
#include <vector>

#include "client/ide/vantrel/explorer/explorerpane.h"

class CProjectPane : public CExplorerPane {
 public:
  enum : int {
    kNewCase = 10920,
    kRename = 33035,
    kDelete = 10016,
    kMoveUp = 33033,
    kMoveDown = 33034,
    kOpenCase = 10980,
    kRunSelection = 18213,
  };
  CProjectPane(wxWindow* parent, const SExplorerHost& host);

  void OnNewCase();
  // A case of that name in the folder the selection gives; opened once made.
  void NewCase(const std::wstring& name);
  void OnNewFolder();
  void OnDelete();
  void OnOpenCase();
  void OnRunSelection();
  // The signed project rename; true when the account service took the name.
  bool UpdateProjectName(const std::wstring& name);
  // The records of the cases below `item`, an item before its children; only ticked ones
  // with `tickedOnly`.
  void CollectCases(const wxTreeItemId& item, std::vector<STreeRecord>* cases, bool tickedOnly) const;
  bool IsTicked(const wxTreeItemId& item) const { return m_tree->GetItemState(item) == 1; }
  // Ticks or unticks the item and everything below it, as a click on its box does.
  void SetTicked(const wxTreeItemId& item, bool ticked);

  void OnTreeRButtonDown(const wxPoint& point, const wxTreeItemId& item) override;
  void OnTreeDoubleClick(const wxPoint& point, const wxTreeItemId& item) override;
  void OnTreeEndLabelEdit(const wxTreeItemId& item, const std::wstring& text, bool cancelled) override;

 protected:
  void OnDeleteCommand() override { OnDelete(); }

 private:
  // Deletes the item's descendants, children before their folder; each one the service
  // deleted leaves the tree at once. False when one was refused or a document stayed open.
  bool DeleteBelow(const wxTreeItemId& item);

  wxImageList m_checkImages;
};
