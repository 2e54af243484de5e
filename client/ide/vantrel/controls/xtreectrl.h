#pragma once
// CXTreeCtrl: the tree of the two explorer panes. It hands right clicks, double clicks, the
// end of an in-place rename and left-button-up to its owner, lets module items be dragged
// onto a test flow's graph (message 1268 to the graph's parent), keeps per-item colours and
// fonts, and paints the selected row white on blue whether or not it has the focus.
// wx's settings first: dragimag.h reads wxUSE_DRAGIMAGE without including them.
#include <wx/defs.h>

#include <wx/dragimag.h>
#include <wx/treectrl.h>

#include <memory>
#include <unordered_map>

#include "client/ide/vantrel/controls/xtreeitem.h"

// The message that hands a flow pane a new node; lParam a heap FlowNodeInfo its handler frees.
enum : unsigned { WM_VL_ADDFLOWNODE = 1268 };

// What a flow graph gets when a module is dropped on it. The receiver owns it.
struct SDroppedModule {
  std::wstring moduleId, name;
  int x = 0, y = 0;                 // screen point of the drop
  unsigned long colour = 0xEE8000;  // blue, as a colour reference (0x00BBGGRR)
};
// Makes the record the flow pane takes over with 1268; the case view replaces it with its
// own node record when it lands. Default: a heap SDroppedModule.
typedef void* (*DropRecordFactory)(const SDroppedModule& dropped);
void SetDropRecordFactory(DropRecordFactory factory);
// In the IDE the drop goes straight to the case view, in the same process: with a handler
// set, it takes the drop in place of message 1268.
typedef void (*ModuleDropHandler)(const SDroppedModule& dropped);
void SetModuleDropHandler(ModuleDropHandler handler);

// The owning pane.
class IXTreeOwner {
 public:
  virtual ~IXTreeOwner() = default;
  virtual void OnTreeRButtonDown(const wxPoint& point, const wxTreeItemId& item) = 0;
  virtual void OnTreeDoubleClick(const wxPoint& point, const wxTreeItemId& item) = 0;
  // `cancelled`: Escape ended the edit. The tree never takes the text over itself.
  virtual void OnTreeEndLabelEdit(const wxTreeItemId& item, const std::wstring& text, bool cancelled) = 0;
};

class CXTreeCtrl : public wxTreeCtrl {
 public:
  CXTreeCtrl(wxWindow* parent, int id, long style);
  ~CXTreeCtrl() override;

  void SetNotifyWnd(IXTreeOwner* owner) { m_owner = owner; }
  IXTreeOwner* GetNotifyWnd() const { return m_owner; }
  void EnableDrag(int enable) { m_dragEnabled = enable != 0; }

  // The item's record; null for an item without one (the loading placeholder).
  CXTreeItemData* Data(const wxTreeItemId& item) const;
  wxTreeItemId InsertItemWithImage(const std::wstring& text, int image, const wxTreeItemId& parent,
                                   CXTreeItemData* data = nullptr);

  // Per-item colour and font: the first setter of an item makes its entry, later ones leave it.
  void SetItemFontEntry(const wxTreeItemId& item, const wxFont& font);
  void SetItemColorEntry(const wxTreeItemId& item, const wxColour& colour);
  bool GetItemFontEntry(const wxTreeItemId& item, wxFont* font) const;
  // wxNullColour when the item has no entry or no colour.
  wxColour GetItemColorEntry(const wxTreeItemId& item) const;
  void SetItemBoldState(const wxTreeItemId& item, bool bold) { SetItemBold(item, bold); }
  bool IsItemBoldState(const wxTreeItemId& item) const { return IsBold(item); }

  // Copies the item's text and image, and those of its children in order, as the last child
  // of `newParent` (records are not copied). Returns the copy.
  wxTreeItemId CopyBranch(const wxTreeItemId& newParent, const wxTreeItemId& item);
  // Moves the item with its record, check state, expansion and subtree under `newParent`, at
  // `index` among its children as they are before the move (last by default).
  wxTreeItemId MoveBranch(const wxTreeItemId& newParent, const wxTreeItemId& item, size_t index = size_t(-1));
  bool AreSiblings(const wxTreeItemId& a, const wxTreeItemId& b) const;

  bool IsDragging() const { return m_dragImage != nullptr; }
  // The drop at a screen point, as the end of a drag makes it (for callers without a mouse).
  void DropAt(const wxTreeItemId& item, const wxPoint& screen);

 private:
  struct SColourFont {
    wxColour colour;
    wxFont font;
  };
  void OnRightDown(wxMouseEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  void OnBeginDrag(wxTreeEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnEndLabelEdit(wxTreeEvent& event);
  void EndDrag();

  IXTreeOwner* m_owner = nullptr;
  bool m_dragEnabled = false;
  std::unique_ptr<wxDragImage> m_dragImage;
  wxTreeItemId m_draggedItem;
  std::unordered_map<void*, SColourFont> m_attributes;
};
