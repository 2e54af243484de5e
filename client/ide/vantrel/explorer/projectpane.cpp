#include "client/ide/vantrel/explorer/projectpane.h"

#include <wx/dcmemory.h>
#include <wx/renderer.h>

#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "client/ide/vantrel/account/signedrequest.h"
#include "client/ide/vantrel/dialogs/newitemdlgs.h"
#include "client/ide/vantrel/explorer/modulepane.h"
#include "client/ide/vantrel/resourceids.h"
#include "client/ide/vantrel/run/runrequest.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"

namespace {

wxBitmap CheckBoxPicture(wxWindow* window, bool checked) {
  wxBitmap bitmap(16, 16);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  wxRendererNative::Get().DrawCheckBox(window, dc, wxRect(1, 1, 14, 14),
                                       checked ? static_cast<int>(wxCONTROL_CHECKED) : 0);
  return bitmap;
}

std::wstring ReplaceFirst(std::wstring text, const std::wstring& value) {
  size_t at = text.find(L"%s");
  return at == std::wstring::npos ? text + value : text.replace(at, 2, value);
}

}  // namespace

CProjectPane::CProjectPane(wxWindow* parent, const SExplorerHost& host)
    : CExplorerPane(parent, ETreeKind::kCase, host, 0), m_checkImages(16, 16, false, 2) {
  m_checkImages.Add(CheckBoxPicture(this, false));
  m_checkImages.Add(CheckBoxPicture(this, true));
  m_tree->SetStateImageList(&m_checkImages);
  m_tree->Bind(wxEVT_TREE_STATE_IMAGE_CLICK,
               [this](wxTreeEvent& event) { SetTicked(event.GetItem(), !IsTicked(event.GetItem())); });
  AddCommand(kNewCase, [this] { OnNewCase(); });
  AddCommand(kNewFolderCommand, [this] { OnNewFolder(); });
  AddCommand(kRename, [this] { OnRename(); });
  AddCommand(kDelete, [this] { OnDelete(); });
  AddCommand(kMoveUp, [this] { OnMoveUp(); });
  AddCommand(kMoveDown, [this] { OnMoveDown(); });
  AddCommand(kOpenCase, [this] { OnOpenCase(); });
  AddCommand(kRunSelection, [this] { OnRunSelection(); });
}

void CProjectPane::SetTicked(const wxTreeItemId& item, bool ticked) {
  if (!item.IsOk()) return;
  m_tree->SetItemState(item, ticked ? 1 : 0);
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = m_tree->GetFirstChild(item, cookie); c.IsOk(); c = m_tree->GetNextChild(item, cookie))
    SetTicked(c, ticked);
}

void CProjectPane::OnNewCase() {
  CNewTestDlg dialog;
  dialog.SetCaseEnabled(1);
  dialog.SetFlowEnabled(0);
  if (dialog.DoModal() == IDOK) NewCase(dialog.GetNewName());
}

void CProjectPane::NewCase(const std::wstring& name) {
  STarget target;
  if (!TargetOf(m_tree->GetSelection(), &target)) return;
  if (ChildNameExists(target.folder, name, kCaseType)) {
    AfxMessageBox(IDS_CASE_EXISTS, MB_OK);
    return;
  }
  const float largest = GetMaxChildPosition(target.folder);
  VL_LOG_INFO("CProjectPane::NewCase->" + WideToUtf8(name) + "->position:" + WideToUtf8(FormatPosition(largest)) + ")");
  if (AddNewItem(target, kCaseType, name, largest + 1.0f, true).IsOk()) OnOpenCase();
}

void CProjectPane::OnNewFolder() { NewFolder(IDS_NEW_CASE_FOLDER, IDS_FOLDER_EXISTS); }

void CProjectPane::OnOpenCase() {
  wxTreeItemId item = m_tree->GetSelection();
  const CXTreeItemData* data = m_tree->Data(item);
  if (!data || data->IsRoot() || data->IsFolder() || !m_host.openCase) return;
  m_host.openCase(data->Record().id, data->Record().name);
}

void CProjectPane::OnTreeRButtonDown(const wxPoint&, const wxTreeItemId&) {
  wxTreeItemId item = m_tree->GetSelection();
  if (item.IsOk()) ShowMenu(IDR_CASE_TREE_MENU, item);
}

void CProjectPane::OnTreeDoubleClick(const wxPoint&, const wxTreeItemId&) { OnOpenCase(); }

void CProjectPane::OnTreeEndLabelEdit(const wxTreeItemId& item, const std::wstring& text, bool cancelled) {
  const std::wstring name = AcceptRename(item, text, cancelled, IDS_CASE_EXISTS);
  CXTreeItemData* data = m_tree->Data(item);
  if (name.empty() || !data) return;
  if (data->IsRoot()) {
    if (!UpdateProjectName(name)) {
      VL_LOG_ERROR("failed to update projectname.");
      return;
    }
    CModulePane* modules = m_host.modulePane ? m_host.modulePane() : nullptr;
    if (modules)
      modules->SetProjectName(name);
    else
      VL_LOG_ERROR("get module pane failed.");
    SetProjectName(name);
    return;
  }
  RenameItem(item, name, "update case name failed.");
}

bool CProjectPane::UpdateProjectName(const std::wstring& name) {
  VL_LOG_ENTER();
  SAccountReply reply;
  const std::wstring projectId = m_host.projectId ? m_host.projectId() : L"";
  BOOL sent = CAccountRequests::UpdateProjectName(CConfig::GetInstance()->GetLoginMobile(), projectId, name, &reply);
  if (sent && reply.answered && reply.code == 0) return true;
  if (reply.answered && reply.code != 0) AfxMessageBox(reply.message, MB_OK);
  return false;
}

bool CProjectPane::DeleteBelow(const wxTreeItemId& item) {
  std::vector<wxTreeItemId> children;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = m_tree->GetFirstChild(item, cookie); c.IsOk(); c = m_tree->GetNextChild(item, cookie))
    children.push_back(c);
  bool all = true;
  for (const wxTreeItemId& child : children) {
    if (!DeleteBelow(child)) {
      all = false;
      continue;
    }
    const CXTreeItemData* data = m_tree->Data(child);
    if (data && m_requests.DeleteItem(data->Record().id))
      RemoveItem(child);
    else
      all = false;
  }
  return all;
}

void CProjectPane::OnDelete() {
  wxTreeItemId item = m_tree->GetSelection();
  const CXTreeItemData* data = m_tree->Data(item);
  if (!data) return;
  if (data->IsRoot()) {
    MessageBox(nullptr, L"无法删除项目文件", AfxLoadString(IDS_PRODUCT_NAME), MB_OK | MB_ICONWARNING);
    return;
  }
  const bool folder = data->IsFolder();
  const std::wstring question =
      AfxLoadString(folder ? IDS_DELETE_FOLDER : IDS_DELETE_CASE) + L"\r\n" + data->Record().name;
  if (MessageBox(nullptr, question, AfxLoadString(IDS_PRODUCT_NAME), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Open cases close first; one kept open (its save question cancelled) stops the delete.
  std::vector<STreeRecord> cases;
  if (folder)
    CollectCases(item, &cases, false);
  else
    cases.push_back(data->Record());
  CMdiClient* documents = m_host.documents ? m_host.documents() : nullptr;
  for (const STreeRecord& record : cases)
    if (!CloseTreeDocument(documents, kCaseTemplateId, record.id)) return;
  if (folder && !DeleteBelow(item)) return;  // the folder stays with what the service still holds
  if (m_requests.DeleteItem(data->Record().id)) RemoveItem(item);
}

void CProjectPane::CollectCases(const wxTreeItemId& item, std::vector<STreeRecord>* cases, bool tickedOnly) const {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = m_tree->GetFirstChild(item, cookie); c.IsOk(); c = m_tree->GetNextChild(item, cookie)) {
    const CXTreeItemData* data = m_tree->Data(c);
    if (!data) continue;
    if (data->Record().type == kCaseType && (!tickedOnly || IsTicked(c))) cases->push_back(data->Record());
    CollectCases(c, cases, tickedOnly);
  }
}

void CProjectPane::OnRunSelection() {
  wxTreeItemId item = m_tree->GetSelection();
  const CXTreeItemData* data = m_tree->Data(item);
  std::vector<STreeRecord> cases;
  if (data && !data->IsRoot() && data->Record().type == kCaseType)
    cases.push_back(data->Record());
  else if (data && data->IsFolder())
    CollectCases(item, &cases, true);
  else if (m_tree->GetRootItem().IsOk())
    CollectCases(m_tree->GetRootItem(), &cases, true);
  if (cases.empty()) {
    AfxMessageBox(IDS_TICK_CASE, MB_OK);
    return;
  }
  std::vector<SCaseRun> runs;
  size_t nodes = 0;
  for (const STreeRecord& record : cases) {
    SCaseRun run;
    if (!CollectCaseRun(record.id, &run)) {
      AfxMessageBox(ReplaceFirst(AfxLoadString(IDS_FLOWS_UNREADABLE), record.name), MB_OK | MB_ICONERROR);
      return;
    }
    SCaseRun playable{run.caseId, {}};
    for (SFlowRun& flow : run.flows)
      if (!flow.nodeIds.empty()) {
        nodes += flow.nodeIds.size();
        playable.flows.push_back(std::move(flow));
      }
    if (!run.flows.empty()) runs.push_back(std::move(playable));
  }
  if (nodes == 0) {
    MessageBox(nullptr, AfxLoadString(IDS_NO_WORKABLE_MODULE), AfxLoadString(IDS_PRODUCT_NAME), MB_OK | MB_ICONWARNING);
    return;
  }
  std::wstring browser, path;
  if (!CConfig::GetInstance()->GetRuntimeBrowser(browser, path)) browser.clear();
  const std::wstring requestId = NewRequestId();
  const std::wstring projectId = m_host.projectId ? m_host.projectId() : L"";
  const std::wstring userId = m_host.userId ? m_host.userId() : L"";
  const std::string request = BuildRunRequest(projectId, requestId, userId, requestId, &browser, runs);
  VL_LOG_INFO(request);
  if (m_host.runJson) m_host.runJson(Utf8ToWide(request), 0);
}
