#include "client/ide/vantrel/stepparams/stepparamsdlg.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/wupdlock.h>

#include <cwctype>
#include <map>

#include "client/common/file/cachedpicture.h"
#include "client/common/log/log.h"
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
#include "platform/ui/module.h"

namespace {

const wxSize kThumbnailSize(90, 46);

std::wstring LowerText(std::wstring text) {
  for (wchar_t& c : text) c = towlower(c);
  return text;
}

}  // namespace

void ShowNodeStepParams(wxWindow* parent, const std::wstring& nodeId, const std::wstring& moduleId,
                        const std::wstring& flowId, void* graphNode) {
  CStepParamsDlg dialog(parent);
  dialog.SetNodeId(nodeId);
  dialog.SetModuleId(moduleId);
  dialog.SetFlowId(flowId);
  dialog.SetGraphNode(graphNode);
  dialog.DoModal();
}

CStepParamsDlg::CStepParamsDlg(wxWindow* parent) : CDialog(AfxGetResourceHandle(), 383, parent) {}

CStepParamsDlg::~CStepParamsDlg() = default;

wxListCtrl* CStepParamsDlg::GetStepList() const { return GetDlgItem<wxListCtrl>(kStepList); }

CStepParamsDlg::EPage CStepParamsDlg::PageFor(const StepData& step) {
  static const std::map<std::wstring, EPage> pages = {
      {L"set", kInputPage},           {L"keyinput", kInputPage},   {L"select", kInputPage},
      {L"open", kInputPage},          {L"sleep", kWaitPage},       {L"output", kOutputPage},
      {L"checkproperty", kCheckPage}, {L"checkexist", kExistPage}, {L"close", kClosePage}};
  auto it = pages.find(LowerText(step.methodName));
  return it == pages.end() ? kNormalPage : it->second;
}

BOOL CStepParamsDlg::OnInitDialog() {
  VL_LOG_ENTER();
  wxListCtrl* list = GetStepList();
  if (!list) return TRUE;
  list->SetBackgroundColour(*wxWHITE);
  m_thumbnails = std::make_unique<wxImageList>(kThumbnailSize.x, kThumbnailSize.y, false);
  list->SetImageList(m_thumbnails.get(), wxIMAGE_LIST_SMALL);
  const int widths[] = {120, 180, 250};
  for (int column = 0; column < 3; ++column)
    list->InsertColumn(column, AfxLoadString(457 + column), wxLIST_FORMAT_CENTRE, widths[column]);
  list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
    if (!m_settingUp) OnStepSelected(event.GetIndex());
  });
  // Enter in the list ends the dialog, as Escape does; the pages keep both keys to themselves.
  list->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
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
    m_settingUp = true;
    list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->EnsureVisible(0);
    m_settingUp = false;
    OnStepSelected(0);
  }
  return TRUE;
}

void CStepParamsDlg::CreatePages() {
  m_pages = {new CNormalParamsDlg, new CInputParamsDlg, new COutputParamsDlg, new CCheckParamsDlg,
             new CExistParamsDlg,  new CClsoeParamsDlg, new CWaitParamsDlg};
  // The list keeps its template place (a window's only child would fill it).
  wxListCtrl* list = GetStepList();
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
  wxListCtrl* list = GetStepList();
  wxWindowUpdateLocker lock(list);
  for (StepData& step : fetched) {
    const long row = list->InsertItem(list->GetItemCount(), step.displayName, -1);
    list->SetItem(row, 1, step.params);
    const int thumbnail = AddThumbnail(step);
    if (thumbnail >= 0) list->SetItemColumnImage(row, 2, thumbnail);
    m_steps.push_back(std::make_unique<StepData>(std::move(step)));
  }
}

int CStepParamsDlg::AddThumbnail(const StepData& step) {
  if (step.image.empty()) return -1;
  const std::wstring path = FetchCachedPicture(step.image, Utf8ToWide(ThisModuleFolder()) + L"/cache");
  if (path.empty()) return -1;
  wxImage picture;
  {
    wxLogNull quiet;  // a damaged picture only goes without a thumbnail
    if (!picture.LoadFile(path, wxBITMAP_TYPE_ANY) || !picture.IsOk()) return -1;
  }
  // Scaled to fit, over white.
  const double scale = std::min(1.0, std::min(static_cast<double>(kThumbnailSize.x) / picture.GetWidth(),
                                              static_cast<double>(kThumbnailSize.y) / picture.GetHeight()));
  const int width = std::max(1, static_cast<int>(picture.GetWidth() * scale));
  const int height = std::max(1, static_cast<int>(picture.GetHeight() * scale));
  picture.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
  if (picture.HasAlpha()) picture.ConvertAlphaToMask();
  wxImage canvas(kThumbnailSize.x, kThumbnailSize.y);
  canvas.SetRGB(wxRect(kThumbnailSize), 255, 255, 255);
  canvas.Paste(picture, (kThumbnailSize.x - width) / 2, (kThumbnailSize.y - height) / 2);
  return m_thumbnails->Add(wxBitmap(canvas));
}

void CStepParamsDlg::OnStepSelected(int row) {
  if (row < 0 || static_cast<size_t>(row) >= m_steps.size()) return;
  StepData* step = m_steps[row].get();
  const EPage page = PageFor(*step);
  for (int i = 0; i < kPageCount; ++i) m_pages[i]->Show(i == page);
  m_shown = page;
  m_pages[page]->LoadStep(m_nodeId, step);
}
