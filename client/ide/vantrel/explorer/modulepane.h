#pragma once
// CModulePane: the module explorer (docking pane 18233). Modules and folders under the
// project's root; a module opens in the action editor, can be dragged onto a test flow's
// graph, and can be copied with its steps (Ctrl+C, Ctrl+V). It answers message 1275 (the
// id of a module to show) on its own handle.
#include "client/ide/vantrel/explorer/explorerpane.h"
#include "platform/base/types.h"

enum : UINT { WM_LOCATE_MODULE = 1275 };

class CModulePane : public CExplorerPane {
 public:
  enum : int {
    kNewModule = 18216,
    kRename = 33117,
    kDelete = 33116,
    kMoveUp = 33113,
    kMoveDown = 33114,
    kOpen = 33111,
    kCopy = 33157,
    kPaste = 33158,
  };
  CModulePane(wxWindow* parent, const SExplorerHost& host);
  HWND GetSafeHwnd() const { return m_hwnd; }

  // A new module in the folder the selection gives, opened; its document, or null.
  CDocument* NewModule();
  // The same at the top level, whatever is selected (Record without an open action).
  CDocument* NewModuleForRecording();
  wxTreeItemId CreateNewModule(const wxTreeItemId& start);
  CDocument* OpenModule(const wxTreeItemId& item);
  void OnNewFolder();
  void OnDeleteModule();
  void OnOpenModule() { OpenModule(m_tree->GetSelection()); }
  void OnCopyModule();
  void OnPasteModule();
  // Selects the first item whose id is `id`, expanded; nothing when there is none.
  void LocateModule(const std::wstring& id);

  void OnTreeRButtonDown(const wxPoint& point, const wxTreeItemId& item) override;
  void OnTreeDoubleClick(const wxPoint& point, const wxTreeItemId& item) override;
  void OnTreeEndLabelEdit(const wxTreeItemId& item, const std::wstring& text, bool cancelled) override;

 protected:
  void OnDeleteCommand() override { OnDeleteModule(); }
  bool OnKey(const wxKeyEvent& event) override;
  int ImageOf(int type) const override { return type == kFolderType ? kFolderImage : kModuleImage; }

 private:
  HWND m_hwnd = nullptr;
};
