#include "client/ide/vantrel/explorer/explorerpane.h"

#include <wx/app.h>
#include <wx/sizer.h>

#include <cmath>
#include <limits>

#include "client/common/log/log.h"
#include "client/common/usageevent/usageevent.h"
#include "client/ide/vantrel/dialogs/namecheck.h"
#include "client/ide/vantrel/dialogs/newitemdlgs.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"

namespace {

enum : int { kTreeId = 4101 };
const float kLargestPosition = std::numeric_limits<float>::max();

}  // namespace

CExplorerPane::CExplorerPane(wxWindow* parent, ETreeKind kind, const SExplorerHost& host, long treeStyle)
    : wxPanel(parent, wxID_ANY), m_host(host), m_requests(kind), m_images(16, 16, true, 0), m_timer(this) {
  SetBackgroundColour(*wxWHITE);
  wxImage strip = LoadResourceImage(AfxGetResourceHandle(), IDB_TREE);
  if (strip.IsOk()) {
    if (!strip.HasAlpha()) strip.SetMaskColour(32, 32, 32);
    for (int x = 0; x + 16 <= strip.GetWidth(); x += 16)
      m_images.Add(wxBitmap(strip.GetSubImage(wxRect(x, 0, 16, 16))));
  }
  m_tree = new CXTreeCtrl(this, kTreeId,
                          wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_FULL_ROW_HIGHLIGHT |
                              wxTR_SINGLE | treeStyle | wxBORDER_NONE);
  if (m_images.GetImageCount() > kRootImage) m_tree->SetImageList(&m_images);
  m_tree->EnableDrag(1);
  m_tree->SetNotifyWnd(this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_tree, 1, wxEXPAND);
  SetSizer(sizer);
  m_tree->AddRoot(AfxLoadString(kind == ETreeKind::kCase ? IDS_CASES_LOADING : IDS_MODULES_LOADING));
  Bind(wxEVT_TIMER, &CExplorerPane::OnTimer, this);
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) { ExecuteCommand(event.GetId()); });
  Bind(wxEVT_CHAR_HOOK, &CExplorerPane::OnCharHook, this);
  AddCommand(kExpandAllCommand, [this] { OnExpandAll(); });
  AddCommand(kCollapseAllCommand, [this] { OnCollapseAll(); });
  m_timer.StartOnce(2000);
}

CExplorerPane::~CExplorerPane() {
  m_timer.Stop();
  m_alive.reset();  // batches still on their way are dropped
  if (m_loader) m_loader->Stop();
}

void CExplorerPane::ExecuteCommand(int id) {
  auto it = m_commands.find(id);
  if (it != m_commands.end()) it->second();
}

void CExplorerPane::OnTimer(wxTimerEvent&) {
  VL_LOG_ENTER_AS(m_requests.Kind() == ETreeKind::kCase ? "CProjectPane::OnTimer" : "CModulePane::OnTimer");
  StartLoader();
}

void CExplorerPane::StartLoader() {
  m_timer.Stop();
  if (m_loader) return;
  STreeRecord root;
  root.id = m_host.projectId ? m_host.projectId() : L"";
  root.name = m_host.projectName ? m_host.projectName() : L"";
  m_tree->DeleteAllItems();
  m_folders.clear();
  wxTreeItemId rootItem = m_tree->InsertItemWithImage(root.name, kRootImage, wxTreeItemId(),
                                                      new CXTreeItemData(m_requests.Kind(), true, root));
  m_folders[L"0"] = rootItem;
  m_tree->SelectItem(rootItem);
  std::weak_ptr<bool> alive = m_alive;
  const bool cases = m_requests.Kind() == ETreeKind::kCase;
  m_loader = std::make_unique<CTreeLoader>(
      m_requests.Kind(), root.id,
      [this, alive](SLoadedLevel level) {
        wxTheApp->CallAfter([this, alive, level = std::move(level)] {
          if (alive.lock()) OnLevel(level);
        });
      },
      [this, alive, cases](int count) {
        ReportUsageEvent(cases ? L"loadcase" : L"loadmodule",
                         (cases ? L"load case count:" : L"load module count:") + std::to_wstring(count));
        wxTheApp->CallAfter([this, alive] {
          if (alive.lock()) OnLoadDone();
        });
      });
  m_loader->Start();
}

void CExplorerPane::OnLevel(const SLoadedLevel& level) {
  auto parent = m_folders.find(level.parentId);
  if (parent == m_folders.end() || !parent->second.IsOk()) return;
  m_tree->Freeze();
  for (const STreeRecord& record : level.items) {
    wxTreeItemId item = m_tree->InsertItemWithImage(record.name, ImageOf(record.type), parent->second,
                                                    new CXTreeItemData(m_requests.Kind(), false, record));
    if (!item.IsOk()) continue;
    if (m_requests.Kind() == ETreeKind::kCase) m_tree->SetItemState(item, 0);
    if (record.type == kFolderType) m_folders[record.id] = item;
  }
  if (level.parentId == L"0") m_tree->Expand(parent->second);
  m_tree->Thaw();
}

void CExplorerPane::OnLoadDone() {
  m_loaded = true;
  m_folders.clear();
}

void CExplorerPane::SetProjectName(const std::wstring& name) {
  wxTreeItemId root = m_tree->GetRootItem();
  CXTreeItemData* data = m_tree->Data(root);
  if (!data || !data->IsRoot()) return;
  data->Record().name = name;
  m_tree->SetItemText(root, name);
}

void CExplorerPane::ForEachInPreOrder(const wxTreeItemId& item,
                                      const std::function<void(const wxTreeItemId&)>& visit) const {
  if (!item.IsOk()) return;
  visit(item);
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = m_tree->GetFirstChild(item, cookie); c.IsOk(); c = m_tree->GetNextChild(item, cookie))
    ForEachInPreOrder(c, visit);
}

wxTreeItemId CExplorerPane::FindItemById(const std::wstring& id) const {
  wxTreeItemId found;
  ForEachInPreOrder(m_tree->GetRootItem(), [&](const wxTreeItemId& item) {
    const CXTreeItemData* data = m_tree->Data(item);
    if (!found.IsOk() && data && data->Record().id == id) found = item;
  });
  return found;
}

float CExplorerPane::GetMaxChildPosition(const wxTreeItemId& item) const {
  float largest = 0.0f;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = m_tree->GetFirstChild(item, cookie); c.IsOk(); c = m_tree->GetNextChild(item, cookie)) {
    const CXTreeItemData* data = m_tree->Data(c);
    if (data && data->Record().position > largest && data->Record().position < kLargestPosition)
      largest = data->Record().position;
  }
  return largest;
}

bool CExplorerPane::ChildNameExists(const wxTreeItemId& item, const std::wstring& name, int type,
                                    const wxTreeItemId& except) const {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = m_tree->GetFirstChild(item, cookie); c.IsOk(); c = m_tree->GetNextChild(item, cookie)) {
    const CXTreeItemData* data = m_tree->Data(c);
    if (c != except && data && !data->IsRoot() && data->Record().type == type &&
        m_tree->GetItemText(c).ToStdWstring() == name)
      return true;
  }
  return false;
}

bool CExplorerPane::TargetOf(const wxTreeItemId& start, STarget* target) const {
  wxTreeItemId item = start.IsOk() ? start : m_tree->GetRootItem();
  const CXTreeItemData* data = m_tree->Data(item);
  if (data && !data->IsRoot() && !data->IsFolder()) {
    item = m_tree->GetItemParent(item);
    data = m_tree->Data(item);
  }
  if (!data) return false;
  target->folder = item;
  if (data->IsRoot()) {
    target->projectId = data->Record().id;
    target->parentId = L"0";
  } else {
    target->projectId = data->Record().projectId;
    target->parentId = data->Record().id;
  }
  return true;
}

wxTreeItemId CExplorerPane::AddNewItem(const STarget& target, int type, const std::wstring& name, float position,
                                       bool select) {
  const std::wstring id = m_requests.AddItem(target.projectId, target.parentId, type, name, position);
  if (id.empty()) return wxTreeItemId();
  STreeRecord record;
  record.id = id;
  record.name = name;
  record.type = type;
  record.parentId = target.parentId;
  record.projectId = target.projectId;
  record.position = position;
  wxTreeItemId item = m_tree->InsertItemWithImage(name, ImageOf(type), target.folder,
                                                  new CXTreeItemData(m_requests.Kind(), false, record));
  if (!item.IsOk()) return item;
  if (m_requests.Kind() == ETreeKind::kCase) m_tree->SetItemState(item, 0);
  if (select) {
    m_tree->Expand(target.folder);
    m_tree->SelectItem(item);
    m_tree->EnsureVisible(item);
    m_tree->SetFocus();
  }
  return item;
}

void CExplorerPane::NewFolder(UINT titleId, UINT existsId) {
  STarget target;
  if (!TargetOf(m_tree->GetSelection(), &target)) return;
  CNewActionDlg dialog(AfxLoadString(titleId));
  if (dialog.DoModal() != IDOK) return;
  const std::wstring name = dialog.GetNewName();
  if (ChildNameExists(target.folder, name, kFolderType)) {
    AfxMessageBox(existsId, MB_OK);
    return;
  }
  const float position = std::trunc(GetMaxChildPosition(target.folder)) + 1.0f;
  AddNewItem(target, kFolderType, name, position, true);
}

void CExplorerPane::OnRename() {
  wxTreeItemId item = m_tree->GetSelection();
  if (item.IsOk()) m_tree->EditLabel(item);
}

std::wstring CExplorerPane::AcceptRename(const wxTreeItemId& item, const std::wstring& text, bool cancelled,
                                         UINT existsId) {
  if (cancelled) return L"";
  const CXTreeItemData* data = m_tree->Data(item);
  if (!data) {
    VL_LOG_ERROR("getitemdata failed.");
    return L"";
  }
  const std::wstring name = TrimName(text);
  if (name == data->Record().name) return L"";
  if (!CheckNewName(name)) return L"";
  wxTreeItemId parent = m_tree->GetItemParent(item);
  if (parent.IsOk() && ChildNameExists(parent, name, data->Record().type, item)) {
    AfxMessageBox(existsId, MB_OK);
    return L"";
  }
  return name;
}

void CExplorerPane::RenameItem(const wxTreeItemId& item, const std::wstring& name, const char* failure) {
  CXTreeItemData* data = m_tree->Data(item);
  if (!data) return;
  if (!m_requests.RenameItem(data->Record().id, name)) {
    VL_LOG_ERROR(failure);
    return;
  }
  data->Record().name = name;
  m_tree->SetItemText(item, name);
}

void CExplorerPane::ShowMenu(UINT menuId, const wxTreeItemId& item) {
  const CXTreeItemData* data = m_tree->Data(item);
  if (!data) return;
  size_t index = 0;
  if (!data->IsRoot()) {
    const int leafType = m_requests.Kind() == ETreeKind::kCase ? kCaseType : kModuleType;
    if (data->Record().type == kFolderType)
      index = 1;
    else if (data->Record().type == leafType)
      index = 2;
    else
      return;
  }
  MenuTemplate menu;
  if (!LoadMenuTemplate(AfxGetResourceHandle(), menuId, &menu)) return;
  std::unique_ptr<wxMenu> popup(BuildPopupMenu(menu, index));
  if (popup) PopupMenu(popup.get());
}

void CExplorerPane::ExpandOrCollapse(bool expand) {
  wxTreeItemId item = m_tree->GetSelection();
  if (!item.IsOk()) return;
  if (expand)
    m_tree->ExpandAllChildren(item);
  else
    m_tree->CollapseAllChildren(item);
}

void CExplorerPane::MoveSelected(int direction) {
  wxTreeItemId item = m_tree->GetSelection();
  wxTreeItemId parent = item.IsOk() ? m_tree->GetItemParent(item) : wxTreeItemId();
  if (!parent.IsOk()) return;
  wxTreeItemId other = direction < 0 ? m_tree->GetPrevSibling(item) : m_tree->GetNextSibling(item);
  if (!other.IsOk()) return;
  size_t index = 0;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = m_tree->GetFirstChild(parent, cookie); c.IsOk() && c != item;
       c = m_tree->GetNextChild(parent, cookie))
    ++index;
  m_tree->Freeze();
  m_tree->MoveBranch(parent, other, direction < 0 ? index + 1 : index);
  m_tree->Thaw();
  m_tree->SelectItem(item);
  // The records keep the positions the service took, so new items land after them.
  int position = 0;
  for (wxTreeItemId c = m_tree->GetFirstChild(parent, cookie); c.IsOk(); c = m_tree->GetNextChild(parent, cookie)) {
    CXTreeItemData* data = m_tree->Data(c);
    if (data && m_requests.UpdatePosition(data->Record().id, static_cast<float>(position)))
      data->Record().position = static_cast<float>(position);
    ++position;
  }
}

bool CExplorerPane::OnKey(const wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_F2: OnRename(); return true;
    case WXK_DELETE: OnDeleteCommand(); return true;
    default: return false;
  }
}

void CExplorerPane::OnCharHook(wxKeyEvent& event) {
  if (m_tree->GetEditControl() || !OnKey(event)) event.Skip();  // the label editor keeps its keys
}
