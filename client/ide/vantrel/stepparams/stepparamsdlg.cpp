#include "client/ide/vantrel/stepparams/stepparamsdlg.h"
#include "client/ide/vantrel/resourceids.h"

#include <wx/wupdlock.h>

#include "client/common/file/cachedpicture.h"
#include "client/common/log/log.h"
#include "client/common/stepaction/stepactiontable.h"
#include "client/ide/vantrel/stepparams/checkparamsdlg.h"
#include "client/ide/vantrel/stepparams/closeparamsdlg.h"
#include "client/ide/vantrel/stepparams/existparamsdlg.h"
#include "client/ide/vantrel/stepparams/inputparamsdlg.h"
#include "client/ide/vantrel/stepparams/nodestepparams.h"
#include "client/ide/vantrel/stepparams/normalparamsdlg.h"
#include "client/ide/vantrel/stepparams/outputparamsdlg.h"
#include "client/ide/vantrel/stepparams/waitparamsdlg.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/ui/module.h"

void ShowNodeStepParams(wxWindow* parent, const std::wstring& nodeId, const std::wstring& moduleId,
                        const std::wstring& flowId, void* graphNode) {
  CStepParamsDlg dialog(parent);
  dialog.SetNodeId(nodeId);
  dialog.SetModuleId(moduleId);
  dialog.SetFlowId(flowId);
  dialog.SetGraphNode(graphNode);
  dialog.DoModal();
}

CStepParamsDlg::CStepParamsDlg(wxWindow* parent) : CDialog(AfxGetResourceHandle(), IDD_STEP_PARAMS, parent) {}

CStepParamsDlg::~CStepParamsDlg() = default;

CStepParamsDlg::EPage CStepParamsDlg::PageFor(const StepData& step) {
  switch (StepParamsOf(step.methodName)) {
    case EStepParams::kInput: return kInputPage;
    case EStepParams::kWait: return kWaitPage;
    case EStepParams::kOutput: return kOutputPage;
    case EStepParams::kCheck: return kCheckPage;
    case EStepParams::kExist: return kExistPage;
    case EStepParams::kClose: return kClosePage;
    case EStepParams::kKey:
    case EStepParams::kRecorded: return kNormalPage;
  }
  return kNormalPage;
}

BOOL CStepParamsDlg::OnInitDialog() {
  VL_LOG_ENTER();
  m_list = CListCtrlCl::ReplaceDlgItem(GetDlgItem(kStepList), this);
  if (!m_list) return TRUE;
  m_list->SetStepGridLook();
  m_list->SetFlag(0);
  const wchar_t* titles[] = {L"操作", L"值", L"对象"};
  const int widths[] = {120, 180, 250};
  for (int column = 0; column < 3; ++column)
    m_list->InsertColumn(column, titles[column], wxALIGN_CENTER, widths[column]);
  // Enter in the list ends the dialog, as Escape does; the pages keep both keys to themselves.
  m_list->GetBody()->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
      EndDialog(IDOK);
    else
      event.Skip();
  });
  CreatePages();
  FillStepList();
  // The pages learn the node's flow before the first step is shown.
  static_cast<CNormalParamsDlg*>(m_pages[kNormalPage])->SetFlowId(m_flowId);
  static_cast<COutputParamsDlg*>(m_pages[kOutputPage])->SetFlow(m_flowId);
  for (CParamPage* page : m_pages) page->SetGraphNode(m_graphNode);
  m_pages[kExistPage]->SetFlowId(m_flowId);
  if (!m_steps.empty()) {
    m_list->SetItemSelected(0, true);
    m_list->SetFocusedItem(0);
    m_list->EnsureVisible(0);
    OnStepSelected(0);
  }
  return TRUE;
}

void CStepParamsDlg::CreatePages() {
  m_pages = {new CNormalParamsDlg, new CInputParamsDlg, new COutputParamsDlg, new CCheckParamsDlg,
             new CExistParamsDlg,  new CClsoeParamsDlg, new CWaitParamsDlg};
  // The list keeps its template place (a window's only child would fill it).
  CListCtrlCl* list = m_list;
  for (const DialogControlTemplate& control : Template().controls) {
    if (control.id != kStepList) continue;
    list->SetSize(DialogUnitsToPixels(DialogBaseUnits(this, TemplateFont(Template())), control.x, control.y, control.cx,
                                      control.cy));
  }
  // One place for all: right of the list, 15 pixels from the top and bottom, 10 from the right.
  const wxRect listRect = list->GetRect();
  const wxSize client = GetClientSize();
  const wxRect place(listRect.GetRight() + 5, 15, client.x - 10 - (listRect.GetRight() + 5), client.y - 30);
  for (CParamPage* page : m_pages) {
    page->Create(this);
    page->SetSize(place);
    page->Hide();
  }
  m_pages[kNormalPage]->Show();
  m_shown = kNormalPage;
}

void CStepParamsDlg::FillStepList() {
  std::vector<StepData> fetched;
  SStepReply reply = GetModuleSteps(m_moduleId, &fetched);
  if (!reply.Ok()) {
    VL_LOG_ERROR(L"the steps of module " + m_moduleId + L" cannot be had: " + reply.reason);
    return;
  }
  wxWindowUpdateLocker lock(m_list);
  for (StepData& step : fetched) {
    const int row = m_list->InsertItem(m_list->GetItemCount(), step.displayName);
    m_list->SetItemText(row, 1, step.params);
    SetThumbnail(row, step);
    m_steps.push_back(std::make_unique<StepData>(std::move(step)));
    m_list->SetItemData(row, m_steps.back().get());
  }
}

bool CStepParamsDlg::SetThumbnail(int row, const StepData& step) {
  if (step.image.empty()) return false;
  const std::wstring path = FetchCachedPicture(step.image, Utf8ToWide(ThisModuleFolder()) + L"/cache");
  if (path.empty()) return false;
  CPixelBitmap picture;
  if (!LoadImageFile(WideToUtf8(path), &picture) || picture.IsEmpty()) return false;  // a damaged picture: none
  m_list->SetItemPicture(row, picture);                                               // fitted into the cell, centred
  return true;
}

void CStepParamsDlg::OnStepSelected(int row) {
  if (row < 0 || static_cast<size_t>(row) >= m_steps.size()) return;
  StepData* step = m_steps[row].get();
  const EPage page = PageFor(*step);
  for (int i = 0; i < kPageCount; ++i) m_pages[i]->Show(i == page);
  m_shown = page;
  m_pages[page]->LoadStep(m_nodeId, step);
}
