#include "client/ide/vantrel/explorer/modulepane.h"

#include <cmath>
#include <map>

#include "client/common/log/log.h"
#include "client/ide/vantrel/dialogs/namecheck.h"
#include "client/ide/vantrel/dialogs/newitemdlgs.h"
#include "client/ide/vantrel/explorer/moduleclipboard.h"
#include "client/ide/vantrel/explorer/modulesteps.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"
#include "platform/ui/msgwindow.h"

ModuleClipboard& ModuleClipboard::Instance() {
  static ModuleClipboard clipboard;
  return clipboard;
}

CModulePane::CModulePane(wxWindow* parent, const SExplorerHost& host)
    : CExplorerPane(parent, ETreeKind::kModule, host, 0) {
  AddCommand(kNewModule, [this] { NewModule(); });
  AddCommand(kNewFolderCommand, [this] { OnNewFolder(); });
  AddCommand(kRename, [this] { OnRename(); });
  AddCommand(kDelete, [this] { OnDeleteModule(); });
  AddCommand(kMoveUp, [this] { OnMoveUp(); });
  AddCommand(kMoveDown, [this] { OnMoveDown(); });
  AddCommand(kOpen, [this] { OnOpenModule(); });
  AddCommand(kCopy, [this] { OnCopyModule(); });
  AddCommand(kPaste, [this] { OnPasteModule(); });
  m_hwnd = UiAttachWindowHandle(this, L"VlModulePane", [this](UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_LOCATE_MODULE) return FALSE;
    if (lParam) LocateModule(reinterpret_cast<const wchar_t*>(lParam));
    *result = 0;
    return TRUE;
  });
}

wxTreeItemId CModulePane::CreateNewModule(const wxTreeItemId& start) {
  VL_LOG_ENTER();
  STarget target;
  if (!TargetOf(start, &target)) return wxTreeItemId();
  CNewActionDlg dialog(AfxLoadString(IDS_NEW_MODULE));
  if (dialog.DoModal() != IDOK) return wxTreeItemId();
  const std::wstring name = dialog.GetNewName();
  if (ChildNameExists(target.folder, name, kModuleType)) {
    MessageBox(nullptr, AfxLoadString(IDS_MODULE_EXISTS), AfxLoadString(IDS_PRODUCT_NAME), MB_OK | MB_ICONWARNING);
    return wxTreeItemId();
  }
  const float largest = GetMaxChildPosition(target.folder);
  VL_LOG_INFO("CModulePane::NewModule->" + WideToUtf8(name) + "->position:" + WideToUtf8(FormatPosition(largest)));
  return AddNewItem(target, kModuleType, name, largest + 1.0f, true);
}

CDocument* CModulePane::NewModule() {
  VL_LOG_ENTER();
  wxTreeItemId item = CreateNewModule(m_tree->GetSelection());
  return item.IsOk() ? OpenModule(item) : nullptr;
}

CDocument* CModulePane::NewModuleForRecording() {
  VL_LOG_ENTER();
  wxTreeItemId item = CreateNewModule(m_tree->GetRootItem());
  return item.IsOk() ? OpenModule(item) : nullptr;
}

CDocument* CModulePane::OpenModule(const wxTreeItemId& item) {
  VL_LOG_ENTER();
  const CXTreeItemData* data = m_tree->Data(item);
  if (!data || data->IsRoot() || data->IsFolder() || !m_host.openModule) return nullptr;
  return m_host.openModule(data->Record().id, data->Record().name);
}

void CModulePane::OnNewFolder() { NewFolder(IDS_NEW_MODULE_FOLDER, IDS_FOLDER_EXISTS); }

void CModulePane::OnTreeRButtonDown(const wxPoint&, const wxTreeItemId&) {
  wxTreeItemId item = m_tree->GetSelection();
  if (item.IsOk()) ShowMenu(IDR_MODULE_TREE_MENU, item);
}

void CModulePane::OnTreeDoubleClick(const wxPoint&, const wxTreeItemId&) { OnOpenModule(); }

void CModulePane::OnTreeEndLabelEdit(const wxTreeItemId& item, const std::wstring& text, bool cancelled) {
  CXTreeItemData* data = m_tree->Data(item);
  if (!data || data->IsRoot()) return;  // the project is renamed in the case tree
  if (!cancelled && TrimName(text).empty()) {
    MessageBox(nullptr, AfxLoadString(IDS_INPUT_NEW_NAME), AfxLoadString(IDS_PRODUCT_NAME), MB_OK | MB_ICONERROR);
    return;
  }
  const std::wstring name = AcceptRename(item, text, cancelled, IDS_NAME_TAKEN);
  if (name.empty()) return;
  RenameItem(item, name, "update module name failed.");
}

void CModulePane::OnDeleteModule() {
  wxTreeItemId item = m_tree->GetSelection();
  const CXTreeItemData* data = m_tree->Data(item);
  if (!data) return;
  if (data->IsRoot()) {
    VL_LOG_ERROR("invalid operation.");
    return;
  }
  const std::wstring question =
      AfxLoadString(data->IsFolder() ? IDS_DELETE_FOLDER : IDS_DELETE_MODULE) + L"\r\n" + data->Record().name;
  if (MessageBox(nullptr, question, AfxLoadString(IDS_PRODUCT_NAME), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Every open module below closes first; one kept open (save cancelled) stops the delete.
  CMdiClient* documents = m_host.documents ? m_host.documents() : nullptr;
  bool closed = true;
  ForEachInPreOrder(item, [&](const wxTreeItemId& below) {
    const CXTreeItemData* record = m_tree->Data(below);
    if (closed && record && record->Record().type == kModuleType)
      closed = CloseTreeDocument(documents, kActionTemplateId, record->Record().id);
  });
  if (!closed) return;
  if (m_requests.DeleteItem(data->Record().id)) RemoveItem(item);
}

void CModulePane::LocateModule(const std::wstring& id) {
  wxTreeItemId item = FindItemById(id);
  if (!item.IsOk()) return;
  m_tree->Expand(item);
  m_tree->SelectItem(item);
  m_tree->EnsureVisible(item);
}

bool CModulePane::OnKey(const wxKeyEvent& event) {
  if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'C' || event.GetKeyCode() == 'V')) {
    if (event.GetKeyCode() == 'C')
      OnCopyModule();
    else
      OnPasteModule();
    return true;
  }
  return CExplorerPane::OnKey(event);
}

void CModulePane::OnCopyModule() {
  wxTreeItemId item = m_tree->GetSelection();
  const CXTreeItemData* data = m_tree->Data(item);
  if (!data) return;
  if (data->IsRoot()) {
    AfxMessageBox(IDS_INVALID_OPERATION, MB_OK);
    return;
  }
  std::vector<STreeRecord> items;
  ForEachInPreOrder(item, [&](const wxTreeItemId& below) {
    if (const CXTreeItemData* record = m_tree->Data(below)) items.push_back(record->Record());
  });
  ModuleClipboard::Instance().Set(std::move(items));
}

void CModulePane::OnPasteModule() {
  wxTreeItemId selected = m_tree->GetSelection();
  const CXTreeItemData* data = m_tree->Data(selected);
  const std::vector<STreeRecord> items = ModuleClipboard::Instance().Items();  // a copy: boxes may run the loop
  if (!data || items.empty()) return;
  STarget first;
  if (!TargetOf(selected, &first)) return;
  std::map<std::wstring, wxTreeItemId> pasted;  // copied folder id → its pasted copy
  int notCopied = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const STreeRecord& entry = items[i];
    STarget target = first;
    if (i > 0) {
      auto folder = pasted.find(entry.parentId);
      if (folder == pasted.end() || !TargetOf(folder->second, &target)) continue;
    }
    const float position = std::trunc(GetMaxChildPosition(target.folder)) + 1.0f;
    wxTreeItemId item = AddNewItem(target, entry.type, entry.name, position, false);
    if (!item.IsOk()) break;
    if (entry.type == kFolderType) pasted[entry.id] = item;
    notCopied += CopyModuleSteps(entry.id, m_tree->Data(item)->Record().id);
  }
  if (notCopied > 0) {
    std::wstring text = AfxLoadString(IDS_STEPS_NOT_COPIED);
    size_t at = text.find(L"%d");
    if (at != std::wstring::npos) text.replace(at, 2, std::to_wstring(notCopied));
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
  }
}
