#pragma once
// CExplorerPane: what the case tree pane and the module tree pane share. The tree (control id
// 4101) shows "Loading..." until the two-second timer starts the loader; the loaded levels
// arrive as batches on the GUI thread. Every change is made on the service first and shown
// once it was accepted; positions of new items are one more than the largest among their
// future siblings, and Up/Down renumber the siblings 0, 1, 2 … on the service.
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/ide/vantrel/controls/xtreectrl.h"
#include "client/ide/vantrel/explorer/explorerhost.h"
#include "client/ide/vantrel/explorer/treeloader.h"

// Commands both panes take.
enum : int { kNewFolderCommand = 18211, kExpandAllCommand = 18230, kCollapseAllCommand = 18231 };

class CExplorerPane : public wxPanel, public IXTreeOwner {
 public:
  ~CExplorerPane() override;

  CXTreeCtrl* GetTree() const { return m_tree; }
  // Starts the loader now (the timer's work); once per pane.
  void StartLoader();
  // True once the last level was shown.
  bool IsLoaded() const { return m_loaded; }
  // The project was renamed: the root's record and text follow.
  void SetProjectName(const std::wstring& name);
  // Runs a command as its menu entry would.
  void ExecuteCommand(int id);

  void OnExpandAll() { ExpandOrCollapse(true); }
  void OnCollapseAll() { ExpandOrCollapse(false); }
  void OnRename();
  void OnMoveUp() { MoveSelected(-1); }
  void OnMoveDown() { MoveSelected(+1); }

  // The first item, depth first in pre-order, whose record's id is `id` (the root's is the
  // project id).
  wxTreeItemId FindItemById(const std::wstring& id) const;
  // Calls `visit` for the item and everything below it, an item before its children.
  void ForEachInPreOrder(const wxTreeItemId& item, const std::function<void(const wxTreeItemId&)>& visit) const;
  float GetMaxChildPosition(const wxTreeItemId& item) const;
  bool ChildNameExists(const wxTreeItemId& item, const std::wstring& name, int type,
                       const wxTreeItemId& except = wxTreeItemId()) const;

 protected:
  CExplorerPane(wxWindow* parent, ETreeKind kind, const SExplorerHost& host, long treeStyle);

  // Where a new item goes when the command starts from `start`.
  struct STarget {
    wxTreeItemId folder;
    std::wstring projectId, parentId;
  };
  // False while the root has no record (the tree is still loading).
  bool TargetOf(const wxTreeItemId& start, STarget* target) const;
  // ADD_* and the new item as the last child of the target (expanded and selected when
  // `select`); invalid when the service refused.
  wxTreeItemId AddNewItem(const STarget& target, int type, const std::wstring& name, float position, bool select);
  // The name of a new folder asked with the dialog titled `titleId`, checked against the
  // target's folders (box `existsId`); the folder is made, expanded and selected.
  void NewFolder(UINT titleId, UINT existsId);
  // The checks of a rename both trees make; the name to send, or empty when nothing is sent.
  std::wstring AcceptRename(const wxTreeItemId& item, const std::wstring& text, bool cancelled, UINT existsId);
  // UPDATE_*_NAME, then the record and the label; `failure` is logged when the service refuses.
  void RenameItem(const wxTreeItemId& item, const std::wstring& name, const char* failure);
  void ShowMenu(UINT menuId, const wxTreeItemId& item);
  void AddCommand(int commandId, std::function<void()> handler) { m_commands[commandId] = std::move(handler); }
  void RemoveItem(const wxTreeItemId& item) { m_tree->Delete(item); }

  virtual int ImageOf(int type) const { return type; }
  // The pane's own keys: true when handled.
  virtual bool OnKey(const wxKeyEvent& event);
  virtual void OnDeleteCommand() = 0;

  SExplorerHost m_host;
  CTreeRequests m_requests;
  CXTreeCtrl* m_tree;

 private:
  void OnTimer(wxTimerEvent& event);
  void OnLevel(const SLoadedLevel& level);
  void OnLoadDone();
  void ExpandOrCollapse(bool expand);
  void MoveSelected(int direction);
  void OnCharHook(wxKeyEvent& event);

  wxImageList m_images;
  wxTimer m_timer;
  std::unique_ptr<CTreeLoader> m_loader;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  std::map<std::wstring, wxTreeItemId> m_folders;  // loaded folders by id
  std::map<int, std::function<void()>> m_commands;
  bool m_loaded = false;
};
