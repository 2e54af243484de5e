#include "client/ide/vantrel/controls/xtreectrl.h"

#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/utils.h>

#include "platform/ui/flowgraph.h"
#include "platform/ui/windowmap.h"
#include "platform/user/winuser.h"

namespace {

const wxColour kSelectedBack(0, 128, 238);

void* DefaultDropRecord(const SDroppedModule& dropped) { return new SDroppedModule(dropped); }
DropRecordFactory g_dropRecord = &DefaultDropRecord;

// Paints the explorer trees' selected rows in their own blue, focused or not; every other
// window and every other part is painted by the native renderer.
class CXTreeRenderer : public wxDelegateRendererNative {
 public:
  CXTreeRenderer() : wxDelegateRendererNative(wxRendererNative::GetDefault()) {}
  void DrawItemSelectionRect(wxWindow* win, wxDC& dc, const wxRect& rect, int flags) override {
    if (!dynamic_cast<CXTreeCtrl*>(win) || !(flags & wxCONTROL_SELECTED)) {
      wxDelegateRendererNative::DrawItemSelectionRect(win, dc, rect, flags);
      return;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kSelectedBack));
    dc.DrawRectangle(rect);
  }
};

void InstallRenderer() {
  // The toolkit picks its renderer on the first Get() and drops one Set before that: ask first.
  if (dynamic_cast<CXTreeRenderer*>(&wxRendererNative::Get())) return;
  wxRendererNative::Set(new CXTreeRenderer);  // the previous one is the default: nothing to free
}

bool IsFlowGraph(wxWindow* window) {
  HWND hwnd = window ? UiHandleOfWindow(window) : nullptr;
  if (!hwnd) return false;
  wchar_t name[64] = {0};
  return GetClassName(hwnd, name, 64) > 0 && std::wstring(name) == kFlowGraphClass;
}

}  // namespace

void SetDropRecordFactory(DropRecordFactory factory) { g_dropRecord = factory ? factory : &DefaultDropRecord; }

namespace {
ModuleDropHandler g_dropHandler = nullptr;
}
void SetModuleDropHandler(ModuleDropHandler handler) { g_dropHandler = handler; }

CXTreeCtrl::CXTreeCtrl(wxWindow* parent, int id, long style)
    : wxTreeCtrl(parent, id, wxPoint(10, 10), wxSize(290, 90), style) {
  InstallRenderer();
  SetDoubleBuffered(true);
  Bind(wxEVT_RIGHT_DOWN, &CXTreeCtrl::OnRightDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CXTreeCtrl::OnDoubleClick, this);
  Bind(wxEVT_TREE_BEGIN_DRAG, &CXTreeCtrl::OnBeginDrag, this, id);
  Bind(wxEVT_MOTION, &CXTreeCtrl::OnMouseMove, this);
  Bind(wxEVT_LEFT_UP, &CXTreeCtrl::OnLeftUp, this);
  Bind(wxEVT_TREE_END_LABEL_EDIT, &CXTreeCtrl::OnEndLabelEdit, this, id);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndDrag(); });
  // The selected row's text is white wherever the selection goes.
  Bind(
      wxEVT_TREE_SEL_CHANGED,
      [this](wxTreeEvent& event) {
        if (event.GetOldItem().IsOk()) SetItemTextColour(event.GetOldItem(), wxNullColour);
        if (event.GetItem().IsOk()) SetItemTextColour(event.GetItem(), *wxWHITE);
        event.Skip();
      },
      id);
}

CXTreeCtrl::~CXTreeCtrl() {
  if (HasCapture()) ReleaseMouse();
}

CXTreeItemData* CXTreeCtrl::Data(const wxTreeItemId& item) const {
  return item.IsOk() ? dynamic_cast<CXTreeItemData*>(GetItemData(item)) : nullptr;
}

wxTreeItemId CXTreeCtrl::InsertItemWithImage(const std::wstring& text, int image, const wxTreeItemId& parent,
                                             CXTreeItemData* data) {
  wxTreeItemId item = parent.IsOk() ? AppendItem(parent, text, image, image, data) : AddRoot(text, image, image, data);
  if (!item.IsOk()) delete data;
  return item;
}

void CXTreeCtrl::SetItemFontEntry(const wxTreeItemId& item, const wxFont& font) {
  m_attributes.emplace(item.GetID(), SColourFont{wxNullColour, font});
}

void CXTreeCtrl::SetItemColorEntry(const wxTreeItemId& item, const wxColour& colour) {
  m_attributes.emplace(item.GetID(), SColourFont{colour, wxNullFont});
}

bool CXTreeCtrl::GetItemFontEntry(const wxTreeItemId& item, wxFont* font) const {
  auto it = m_attributes.find(item.GetID());
  if (it == m_attributes.end() || !it->second.font.IsOk()) return false;
  *font = it->second.font;
  return true;
}

wxColour CXTreeCtrl::GetItemColorEntry(const wxTreeItemId& item) const {
  auto it = m_attributes.find(item.GetID());
  return it == m_attributes.end() ? wxNullColour : it->second.colour;
}

wxTreeItemId CXTreeCtrl::CopyBranch(const wxTreeItemId& newParent, const wxTreeItemId& item) {
  if (!newParent.IsOk() || !item.IsOk()) return wxTreeItemId();
  int image = GetItemImage(item);
  wxTreeItemId copy = AppendItem(newParent, GetItemText(item), image, image);
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
    CopyBranch(copy, child);
  return copy;
}

wxTreeItemId CXTreeCtrl::MoveBranch(const wxTreeItemId& newParent, const wxTreeItemId& item, size_t index) {
  if (!newParent.IsOk() || !item.IsOk()) return wxTreeItemId();
  int image = GetItemImage(item);
  wxTreeItemData* data = GetItemData(item);
  SetItemData(item, nullptr);  // the record goes with the copy, so it is freed once
  wxTreeItemId copy = index == size_t(-1) ? AppendItem(newParent, GetItemText(item), image, image, data)
                                          : InsertItem(newParent, index, GetItemText(item), image, image, data);
  SetItemState(copy, GetItemState(item));
  std::vector<wxTreeItemId> children;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
    children.push_back(child);
  for (const wxTreeItemId& child : children) MoveBranch(copy, child);
  if (IsExpanded(item)) Expand(copy);
  Delete(item);
  return copy;
}

bool CXTreeCtrl::AreSiblings(const wxTreeItemId& a, const wxTreeItemId& b) const {
  for (wxTreeItemId i = a; i.IsOk(); i = GetNextSibling(i))
    if (i == b) return true;
  for (wxTreeItemId i = b; i.IsOk(); i = GetNextSibling(i))
    if (i == a) return true;
  return false;
}

void CXTreeCtrl::OnRightDown(wxMouseEvent& event) {
  int flags = 0;
  wxTreeItemId item = HitTest(event.GetPosition(), flags);
  if (item.IsOk()) SelectItem(item);
  if (m_owner) m_owner->OnTreeRButtonDown(event.GetPosition(), item);
}

void CXTreeCtrl::OnDoubleClick(wxMouseEvent& event) {
  int flags = 0;
  wxTreeItemId item = HitTest(event.GetPosition(), flags);
  if (item.IsOk()) SelectItem(item);
  event.Skip();  // folders still open and close
  if (m_owner && item.IsOk() && (flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON)))
    m_owner->OnTreeDoubleClick(event.GetPosition(), item);
}

// Only module items travel: the root, folders and every case-tree item stay.
void CXTreeCtrl::OnBeginDrag(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  const CXTreeItemData* data = Data(item);
  if (!m_dragEnabled || !data || data->IsRoot() || data->GetKind() != ETreeKind::kModule ||
      data->Record().type != kModuleType)
    return;
  m_draggedItem = item;
  // The item's picture and text in a frame two pixels wide.
  wxString text = GetItemText(item);
  wxMemoryDC measure;
  measure.SetFont(GetFont());
  wxSize textSize = measure.GetTextExtent(text);
  wxBitmap framed(textSize.x + 16 + 10, std::max(textSize.y, 16) + 4);
  {
    wxMemoryDC dc(framed);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(*wxBLACK, 2));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(1, 1, framed.GetWidth() - 1, framed.GetHeight() - 1);
    if (wxImageList* images = GetImageList())
      images->Draw(GetItemImage(item), dc, 3, (framed.GetHeight() - 16) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
    dc.SetFont(GetFont());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(text, 22, 2);
  }
  m_dragImage = std::make_unique<wxDragImage>(framed);
  if (!m_dragImage->BeginDrag(wxPoint(8, 8), this, true)) {
    m_dragImage.reset();
    return;
  }
  m_dragImage->Move(event.GetPoint());
  m_dragImage->Show();
  if (!HasCapture()) CaptureMouse();
}

void CXTreeCtrl::OnMouseMove(wxMouseEvent& event) {
  if (m_dragImage) m_dragImage->Move(event.GetPosition());
  event.Skip();
}

void CXTreeCtrl::EndDrag() {
  if (!m_dragImage) return;
  m_dragImage->Hide();
  m_dragImage->EndDrag();
  m_dragImage.reset();
  if (HasCapture()) ReleaseMouse();
}

void CXTreeCtrl::OnLeftUp(wxMouseEvent& event) {
  event.Skip();
  if (!m_dragImage) return;
  EndDrag();
  DropAt(m_draggedItem, ClientToScreen(event.GetPosition()));
}

void CXTreeCtrl::DropAt(const wxTreeItemId& item, const wxPoint& screen) {
  const CXTreeItemData* data = Data(item);
  wxWindow* target = wxFindWindowAtPoint(screen);
  if (!data || !IsFlowGraph(target) || !target->GetParent()) return;
  HWND pane = UiHandleOfWindow(target->GetParent());
  if (!pane) return;
  SDroppedModule dropped{data->Record().id, data->Record().name, screen.x, screen.y};
  if (g_dropHandler) return g_dropHandler(dropped);
  SendMessage(pane, WM_VL_ADDFLOWNODE, 0, reinterpret_cast<LPARAM>(g_dropRecord(dropped)));
}

void CXTreeCtrl::OnEndLabelEdit(wxTreeEvent& event) {
  event.Veto();  // the owner sets the text once the service took it
  if (m_owner) m_owner->OnTreeEndLabelEdit(event.GetItem(), event.GetLabel().ToStdWstring(), event.IsEditCancelled());
}
