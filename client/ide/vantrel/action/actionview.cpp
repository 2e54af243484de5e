#include "client/ide/vantrel/action/actionview.h"

#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <cwchar>
#include <memory>

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/common/cxml/xmlnodes.h"
#include "client/common/file/cachedpicture.h"
#include "client/common/log/log.h"
#include "client/common/stepaction/stepactiontable.h"
#include "client/common/usageevent/usageevent.h"
#include "client/ide/vantrel/action/actiondoc.h"
#include "client/ide/vantrel/action/scripttemplate.h"
#include "client/ide/vantrel/action/steprecord.h"
#include "client/ide/vantrel/codeedit/scriptdlg.h"
#include "client/ide/vantrel/codeedit/stepclipboard.h"
#include "client/ide/vantrel/panes/panes.h"
#include "client/ide/vantrel/pluginmanager/pluginmanager.h"
#include "client/ide/vantrel/resourceids.h"
#include "client/ide/vantrel/stepdialogs/stepdlg.h"
#include "platform/base/guid.h"
#include "platform/base/wide.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/msgwindow.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"

namespace {
constexpr int kGridId = 1201;
constexpr UINT kStepMenu = IDR_STEP_MENU;
constexpr UINT kDeleteQuestion = IDS_DELETE_SCRIPT;
constexpr UINT kProductName = IDS_PRODUCT_NAME;
const wchar_t kScriptDisplayName[] = L"脚本";
// Built-in texts: the step order could not be stored (reloaded); the script was not stored.
const wchar_t kOrderNotStored[] = L"步骤顺序保存失败，已重新加载。";
const wchar_t kScriptNotStored[] = L"脚本保存失败！";

int Ask(UINT textId, UINT type) {
  return MessageBox(nullptr, AfxLoadString(textId), AfxLoadString(kProductName), type);
}

// A GUID text with the third group in lower case: {XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX}.
std::wstring NewGuidText() {
  GUID g;
  if (FAILED(CoCreateGuid(&g))) return std::wstring();
  wchar_t text[64];
  swprintf(text, 64, L"{%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3, g.Data4[0],
           g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

std::wstring ReplaceAll(std::wstring text, const std::wstring& from, const std::wstring& to) {
  for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

CActionView::CActionView(wxWindow* parent, CActionDoc* document, CActiveScreenPane* pane, std::string programFolder)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxWANTS_CHARS),
      m_document(document),
      m_pane(pane),
      m_programFolder(std::move(programFolder)) {
  SetBackgroundColour(*wxWHITE);
  // A form view: the template's list takes the step grid, at its place and with its id.
  DialogTemplate form;
  wxRect gridPlace;
  if (LoadDialogTemplate(AfxGetResourceHandle(), IDD_ACTION_VIEW, &form)) {
    CreateTemplateControls(this, form, AfxGetResourceHandle());
    if (wxWindow* list = FindWindow(kGridId)) {
      gridPlace = list->GetRect();
      list->Destroy();
    }
  }
  m_grid = new CListCtrlCl(this, kGridId, this);
  if (!gridPlace.IsEmpty()) m_grid->SetSize(gridPlace);
  SetUpGrid();
  Bind(wxEVT_SIZE, &CActionView::OnSize, this);
  Bind(wxEVT_CHAR_HOOK, &CActionView::OnCharHook, this);
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnCommand(event.GetId()); });
  m_hwnd = UiAttachWindowHandle(this, L"VantrelActionView",
                                [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
                                  return OnWindowMessage(message, wParam, lParam, result);
                                });
}

CActionView::~CActionView() {
  UiDetachWindowHandle(this);
  for (int row = 0; row < m_grid->GetItemCount(); ++row) delete GetStep(row);
  m_grid->DeleteAllItems();
}

void CActionView::SetUpGrid() {
  m_grid->SetStepGridLook();
  const UINT titles[] = {IDS_COLUMN_OPERATION, IDS_COLUMN_PARAMETER, IDS_COLUMN_OBJECT};
  const int widths[] = {55, 60, 60};
  for (int c = 0; c < 3; ++c) m_grid->InsertColumn(c, AfxLoadString(titles[c]), wxALIGN_CENTER, widths[c]);
}

void CActionView::OnSize(wxSizeEvent& event) {
  wxSize size = GetClientSize();
  m_grid->SetSize(0, 0, size.x, size.y);
  m_grid->SetColumnWidth(0, static_cast<int>(size.x * 0.3));
  m_grid->SetColumnWidth(1, static_cast<int>(size.x * 0.2));
  m_grid->SetColumnWidth(2, static_cast<int>(size.x * 0.45));
  event.Skip();
}

int CActionView::GetStepCount() const { return m_grid->GetItemCount(); }

StepData* CActionView::GetStep(int row) const { return static_cast<StepData*>(m_grid->GetItemData(row)); }

CStepRequests CActionView::Requests() const { return CStepRequests(m_document->GetModuleId(), m_programFolder); }

BOOL CActionView::LoadSteps() {
  VL_LOG_ENTER();
  std::vector<StepData> steps;
  if (!Requests().GetModuleSteps(&steps)) return FALSE;
  m_grid->Freeze();
  for (StepData& step : steps) InsertStepRow(new StepData(std::move(step)), GetStepCount());
  m_grid->Thaw();
  m_grid->EnsureVisible(0);
  SelectStep(0);
  return TRUE;
}

void CActionView::MakeThumbnail(StepData* record) const {
  std::string path = FetchStepPicture(m_programFolder, record->image);
  CPixelBitmap thumbnail;
  if (!path.empty() && MakeStepThumbnail(path, &thumbnail)) record->thumbnail = std::move(thumbnail);
}

void CActionView::InsertStepRow(StepData* record, int index) {
  int row = m_grid->InsertItem(index, record->displayName);
  m_grid->SetItemText(row, 1, record->params);
  MakeThumbnail(record);
  m_grid->SetItemPicture(row, record->thumbnail);
  m_grid->SetItemData(row, record);
}

int CActionView::AppendStoredRow(StepData* record) {
  int row = GetStepCount();
  InsertStepRow(record, row);
  return row;
}

void CActionView::RemoveRow(int row) {
  delete GetStep(row);
  m_grid->DeleteItem(row);
}

void CActionView::ClearScreenPane() {
  if (m_pane) m_pane->ShowImage(std::string());
}

void CActionView::SelectStep(int row) {
  if (row < 0 || row >= GetStepCount()) return;
  m_grid->SetItemSelected(row, true);
  m_grid->SetFocusedItem(row);
  StepData* record = GetStep(row);
  if (!m_pane) return;
  if (!record || record->bgImage.empty()) {
    ClearScreenPane();
    return;
  }
  if (CachedPictureName(record->bgImage).empty()) return;
  std::string path = FetchStepPicture(m_programFolder, record->bgImage);
  if (!path.empty()) m_pane->ShowImage(path);
}

void CActionView::SelectAllSteps() {
  m_grid->SelectAll();
  if (GetStepCount() > 0) m_grid->SetFocusedItem(0);
}

std::vector<std::wstring> CActionView::RowStepIds() const {
  std::vector<std::wstring> ids;
  for (int row = 0; row < GetStepCount(); ++row) ids.push_back(GetStep(row) ? GetStep(row)->stepId : std::wstring());
  return ids;
}

void CActionView::Reload() {
  for (int row = 0; row < GetStepCount(); ++row) delete GetStep(row);
  m_grid->DeleteAllItems();
  LoadSteps();
}

void CActionView::OnListRightClick(const wxPoint& point) { ShowStepMenu(point); }

void CActionView::ShowStepMenu(const wxPoint& bodyPoint) {
  m_menuRow = m_grid->HitTestRow(bodyPoint);
  MenuTemplate menu;
  if (!LoadMenuTemplate(AfxGetResourceHandle(), kStepMenu, &menu)) return;
  std::unique_ptr<wxMenu> popup(BuildPopupMenu(menu, 0));
  std::unique_ptr<wxMenu> adding(BuildPopupMenu(menu, 1));
  if (!popup) return;
  if (adding) {
    popup->AppendSeparator();
    for (int id : {kCmdAddOperation, kCmdAddCheckPoint})
      if (wxMenuItem* item = adding->FindItem(id)) popup->Append(NewMenuItem(popup.get(), id, item->GetItemLabel()));
  }
  popup->Enable(kCmdPasteSteps, !StepClipboard::Instance()->IsEmpty());
  m_grid->GetBody()->PopupMenu(popup.get(), bodyPoint);
}

void CActionView::OnCommand(int commandId) {
  switch (commandId) {
    case kCmdDeleteSteps: OnDeleteSteps(); break;
    case kCmdClearSteps: OnClearSteps(); break;
    case kCmdCopySteps: OnCopySteps(); break;
    case kCmdPasteSteps: OnPasteSteps(); break;
    case kCmdInsertScript: OnInsertScript(); break;
    case kCmdAddOperation: OnAddStepFromPlugin(&CPluginManager::AddOperation); break;
    case kCmdAddCheckPoint: OnAddStepFromPlugin(&CPluginManager::AddCheckPoint); break;
    default: break;
  }
}

void CActionView::OnDeleteSteps() {
  VL_LOG_ENTER();
  if (m_grid->GetFirstSelectedItem() < 0) return;
  if (Ask(kDeleteQuestion, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
  bool deleted = false;
  {
    wxBusyCursor busy;
    CStepRequests requests = Requests();
    for (int row = m_grid->GetFirstSelectedItem(); row >= 0; row = m_grid->GetFirstSelectedItem()) {
      StepData* record = GetStep(row);
      if (!record) {
        VL_LOG_ERROR("getitemdata failed.");
        break;
      }
      if (!requests.DeleteStep(record->stepId)) break;
      RemoveRow(row);
      deleted = true;
    }
  }
  ClearScreenPane();
  if (deleted && GetStepCount() > 0) OnRenumberSteps();
}

void CActionView::OnClearSteps() {
  VL_LOG_ENTER();
  if (GetStepCount() == 0) return;
  if (Ask(kDeleteQuestion, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
  bool deleted = false;
  {
    wxBusyCursor busy;
    CStepRequests requests = Requests();
    // A refused step stays; the others still go.
    for (int row = 0; row < GetStepCount();) {
      StepData* record = GetStep(row);
      if (record && requests.DeleteStep(record->stepId)) {
        RemoveRow(row);
        deleted = true;
      } else {
        ++row;
      }
    }
  }
  ClearScreenPane();
  if (deleted && GetStepCount() > 0) OnRenumberSteps();
}

void CActionView::OnCopySteps() {
  std::vector<int> rows = m_grid->GetSelectedItems();
  if (rows.empty()) return;
  StepClipboard* clipboard = StepClipboard::Instance();
  clipboard->Clear();
  clipboard->SetModuleId(m_document->GetModuleId());
  for (int row : rows) {
    StepData* record = GetStep(row);
    if (!record) {
      VL_LOG_ERROR("failed to get stepdata.");
      break;
    }
    clipboard->AddStep(*record);
  }
}

void CActionView::ReplaceObjectName(const std::wstring& from, const std::wstring& to, std::wstring* xml,
                                    std::wstring* objectPath) {
  if (from.empty()) return;
  CXml doc;
  if (!xml->empty() && doc.LoadXml(*xml)) {
    CXmlNodes objects(doc.SelectNodes(L"//Object"));
    bool changed = false;
    for (LONG i = 0; i < objects.GetCount(); ++i) {
      CXmlNode object(objects.GetItem(i));
      if (object.GetAttribute(L"name") == from) {
        object.SetAttribute(L"name", to);
        changed = true;
      }
    }
    if (changed) *xml = doc.GetXml();
  }
  *objectPath = ReplaceAll(*objectPath, L"(\"" + from + L"\")", L"(\"" + to + L"\")");
}

void CActionView::OnPasteSteps() {
  VL_LOG_ENTER();
  StepClipboard* clipboard = StepClipboard::Instance();
  if (clipboard->IsEmpty()) return;
  wxBusyCursor busy;
  std::vector<StepData> steps;
  clipboard->GetSteps(steps);
  clipboard->Clear();  // a paste is done once
  CStepRequests requests = Requests();
  int at = m_grid->GetFirstSelectedItem();
  if (at < 0) at = GetStepCount();
  for (StepData& e : steps) {
    std::wstring text;
    if (requests.GetStepScript(e.stepId, &text)) e.objectPath = text;
    if (requests.GetStepXML(e.stepId, &text)) e.objectXml = text;
    std::wstring newName = NewGuidText();
    CXml doc;
    if (!e.objectXml.empty() && doc.LoadXml(e.objectXml)) {
      CXmlNode root(doc.SelectSingleNode(L"//Root/Object"));
      std::wstring rootName = root.IsNull() ? std::wstring() : root.GetAttribute(L"name");
      if (!rootName.empty() && rootName != e.name)
        ReplaceObjectName(rootName, NewGuidText(), &e.objectXml, &e.objectPath);
    }
    ReplaceObjectName(e.name, newName, &e.objectXml, &e.objectPath);
    e.name = newName;
    e.moduleId = m_document->GetModuleId();
    e.stepId = requests.AddUploadedStep(e);
    if (e.stepId.empty()) continue;  // refused (shown): no row
    InsertStepRow(new StepData(e), at++);
  }
  OnRenumberSteps();
}

void CActionView::OnInsertScript() {
  VL_LOG_ENTER();
  CScriptDlg dialog(this);
  dialog.SetProgramFolder(m_programFolder);
  dialog.SetScript(NewScriptTemplate());
  if (dialog.DoModal() != IDOK) return;
  AddScriptStep(dialog.GetObjectXml(), dialog.GetScript());
}

BOOL CActionView::AddScriptStep(const std::wstring& objectXml, const std::wstring& script) {
  StepObjectFields fields;
  if (!ReadStepObjectXml(objectXml, &fields)) return FALSE;
  StepData record;
  record.className = fields.className;
  record.text = fields.text;
  record.name = fields.name;
  record.bgImage = Utf8ToWide(StepCachePath(m_programFolder, fields.bgImage));
  record.image = Utf8ToWide(StepCachePath(m_programFolder, fields.objImage));
  MakeStepThumbnail(WideToUtf8(record.image), &record.thumbnail);
  record.displayName = kScriptDisplayName;
  record.methodName = L"Script";
  record.objectPath = script;
  record.objectXml = objectXml;
  int before = GetStepCount();
  OnAddRecordedStep(&record);
  return GetStepCount() > before;
}

BOOL CActionView::ParseStepText(const std::wstring& text, std::wstring* method, std::wstring* params) {
  method->clear();
  params->clear();
  size_t open = text.find(L'(');
  if (text.empty() || open == std::wstring::npos || text.find(L')') == std::wstring::npos) return FALSE;
  *method = text.substr(0, open);
  std::wstring rest = text.substr(open + 1);
  if (!rest.empty()) rest.pop_back();
  *params = rest;
  return TRUE;
}

BOOL CActionView::AddObjectStep(const std::wstring& objectXml, const std::wstring& stepText) {
  VL_LOG_ENTER();
  StepData record;
  ParseStepText(stepText, &record.methodName, &record.params);
  GetMethodDisplayName(record.methodName, record.displayName);
  StepObjectFields fields;
  if (!ReadStepObjectXml(objectXml, &fields)) return FALSE;
  CStepRequests requests = Requests();
  std::string objectPicture = StepCachePath(m_programFolder, fields.objImage);
  MakeStepThumbnail(objectPicture, &record.thumbnail);
  record.className = fields.className;
  record.text = fields.text;
  record.name = fields.name;
  record.bgImage = requests.UploadImage(Utf8ToWide(StepCachePath(m_programFolder, fields.bgImage)));
  record.image = requests.UploadImage(Utf8ToWide(objectPicture));
  record.objectPath = fields.objectPath;
  record.objectXml = objectXml;
  record.moduleId = m_document->GetModuleId();
  record.stepId = requests.AddUploadedStep(record);
  if (record.stepId.empty()) return FALSE;  // refused (shown): no row, no position
  int at = m_menuRow >= 0 && m_menuRow < GetStepCount() ? m_menuRow : GetStepCount();
  InsertStepRow(new StepData(record), at);
  for (int row = at; row < GetStepCount(); ++row) requests.UpdateStepPosition(GetStep(row)->stepId, row);
  return TRUE;
}

void CActionView::OnAddStepFromPlugin(HRESULT (CPluginManager::*dialog)(std::wstring*, std::wstring*)) {
  VL_LOG_ENTER();
  // The plug-in's dialog picks in the tester's page: the IDE steps aside meanwhile.
  wxWindow* main = wxGetTopLevelParent(this);
  if (main) main->Hide();
  std::wstring objectXml, stepText;
  if ((CPluginManager::Instance()->*dialog)(&objectXml, &stepText) == S_OK) AddObjectStep(objectXml, stepText);
  if (main) main->Show();
}

void CActionView::EditStep(int row) {
  StepData* record = GetStep(row);
  if (!record) return;
  CStepRequests requests = Requests();
  if (m_grid->GetItemText(row, 0) != kScriptDisplayName) {
    // The details dialog may switch the method; the service hears of it however it closed.
    CStepDlg dialog(this);
    dialog.SetStep(record);
    dialog.DoModal();
    requests.UpdateStepMethodZh(record->stepId, record->displayName);
    requests.UpdateStepMethodEn(record->stepId, record->methodName);
    m_grid->SetItemText(row, 0, record->displayName);
    return;
  }
  std::wstring script;
  if (!requests.GetStepScript(record->stepId, &script)) return;
  for (;;) {
    CScriptDlg dialog(this);
    dialog.SetProgramFolder(m_programFolder);
    dialog.SetScript(script);
    if (dialog.DoModal() != IDOK) return;
    script = dialog.GetScript();
    if (requests.UpdateStepScript(record->stepId, script)) return;
    MessageBox(nullptr, kScriptNotStored, AfxLoadString(kProductName), MB_OK | MB_ICONWARNING);
  }
}

LRESULT CActionView::OnAddRecordedStep(const StepData* record) {
  if (!record) return -1;
  auto copy = std::make_unique<StepData>(*record);
  std::wstring id = Requests().AddStep(copy.get());
  if (!id.empty()) {
    copy->stepId = id;
    m_grid->Freeze();
    int row = AppendStoredRow(copy.release());
    m_grid->Thaw();
    m_grid->ClearSelection();
    m_grid->SetItemSelected(row, true);
    m_grid->SetFocusedItem(row);
  }
  m_grid->ScrollToEnd();
  return 0;
}

LRESULT CActionView::OnRecordFinished(int count) {
  wchar_t info[64];
  swprintf(info, 64, L"record step count:%d once.", count);
  ReportUsageEvent(L"record count", info);
  OnRenumberSteps();
  return 0;
}

LRESULT CActionView::OnRenumberSteps() {
  if (!Requests().RenumberSteps(RowStepIds())) {
    MessageBox(nullptr, kOrderNotStored, AfxLoadString(kProductName), MB_OK | MB_ICONWARNING);
    Reload();
  }
  return 1;
}

void CActionView::OnStepMethodChanged(const std::wstring& stepId, const std::wstring& displayName) {
  CStepRequests requests = Requests();
  requests.UpdateStepMethodZh(stepId, displayName);
  std::wstring method;
  if (!GetMethodName(displayName, method)) return;  // no empty method is stored
  requests.UpdateStepMethodEn(stepId, method);
  for (int row = 0; row < GetStepCount(); ++row) {
    StepData* record = GetStep(row);
    if (!record || record->stepId != stepId) continue;
    record->displayName = displayName;
    record->methodName = method;
    m_grid->SetItemText(row, 0, displayName);
  }
}

// A choice from a cell's list names the step's method, whichever cell it was offered over: the
// method goes to the view as message 1194, and a parameters cell shows the parameters again.
void CActionView::OnListLabelEdited(int row, int column, const std::wstring& text) {
  StepData* record = GetStep(row);
  if (!record) return;
  const std::wstring stepId = record->stepId;
  SendMessage(m_hwnd, WM_VL_STEPMETHODCHANGED, reinterpret_cast<WPARAM>(&stepId), reinterpret_cast<LPARAM>(&text));
  if (column == 1) m_grid->SetItemText(row, 1, record->params);
}

void CActionView::OnListCellChoices(int row, std::vector<std::wstring>* choices) {
  SendMessage(m_hwnd, WM_VL_GETMETHODLIST, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(choices));
}

void CActionView::OnGetMethodList(int row, std::vector<std::wstring>* choices) const {
  StepData* record = GetStep(row);
  if (!record || !choices) return;
  choices->clear();
  FillMethodChoices(record->className, m_grid->GetItemText(row, 0), *choices);
}

void CActionView::OnCharHook(wxKeyEvent& event) {
  if (event.ControlDown() && !event.AltDown()) {
    switch (event.GetKeyCode()) {
      case 'A': SelectAllSteps(); return;
      case 'C': OnCopySteps(); return;
      case 'V': OnPasteSteps(); return;
      default: break;
    }
  }
  event.Skip();
}

BOOL CActionView::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_VL_ADDRECORDEDSTEP: *result = OnAddRecordedStep(reinterpret_cast<const StepData*>(lParam)); return TRUE;
    case WM_VL_RECORDFINISHED: *result = OnRecordFinished(static_cast<int>(wParam)); return TRUE;
    case WM_VL_RENUMBERSTEPS: *result = OnRenumberSteps(); return TRUE;
    case WM_VL_STEPMETHODCHANGED:
      if (wParam && lParam)
        OnStepMethodChanged(*reinterpret_cast<const std::wstring*>(wParam),
                            *reinterpret_cast<const std::wstring*>(lParam));
      *result = 0;
      return TRUE;
    case WM_VL_GETMETHODLIST:
      OnGetMethodList(static_cast<int>(wParam), reinterpret_cast<std::vector<std::wstring>*>(lParam));
      *result = 0;
      return TRUE;
    case 1190:
    case 1191: *result = 0; return TRUE;
    case WM_COMMAND:
      OnCommand(static_cast<int>(wParam & 0xFFFF));
      *result = 0;
      return TRUE;
    default: return FALSE;
  }
}
