#include "client/web/ferrund/diagnosis/strategypage.h"

#include <wx/radiobut.h>
#include <wx/richtooltip.h>

#include "client/common/log/log.h"
#include "client/web/ferrund/diagnosis/attributedlgs.h"
#include "client/web/ferrund/app/ferrundapp.h"
#include "client/web/ferrund/diagnosis/diagnosissheet.h"
#include "client/web/ferrund/find/chromefind.h"
#include "platform/ui/module.h"
#include "platform/user/winuser.h"

namespace {

enum {
  IDD_STRATEGY = 1010,
  IDC_GRID_SITE = 1047,
  IDC_GRID = 256,
  IDC_XPATH_EDIT = 1026,
  IDC_XPATH = 1031,
  IDC_PROPERTY_SET = 1032,
  IDC_ADD = 4,
  IDC_DELETE = 5,
  IDS_FAILED_VERIFICATION = 1020,
};

const wchar_t kVerificationRefused[] = L"对象验证失败！";

std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

CPropertyPageStrategy::CPropertyPageStrategy() : CPropertyPage(AfxGetResourceHandle(), IDD_STRATEGY) {}

CDiagnosisPointSheet* CPropertyPageStrategy::Sheet() const { return static_cast<CDiagnosisPointSheet*>(GetSheet()); }

BOOL CPropertyPageStrategy::OnInitDialog() {
  // Values edited in place reach the row's record in the grid itself; the in-place
  // button edits value and matching way in their dialog.
  m_grid.Create(GetDlgItem(IDC_GRID_SITE), IDC_GRID, [this](int code, const std::wstring& caption, int button) {
    PropertyRecord* record = m_grid.GetRecord(caption);
    if (code != GRID_NOTIFY_INPLACE_BUTTON || button != GRID_INPLACE_BUTTON_ID || !record) return;
    CPropertyGridItemEditDlg edit;
    edit.SetRecord(record);
    if (edit.DoModal() == IDOK) m_grid.SetValue(caption, record->value);
  });
  for (int id : {IDC_XPATH, IDC_PROPERTY_SET})
    if (wxWindow* button = GetDlgItem(id))
      button->Bind(wxEVT_ENTER_WINDOW, [this, id](wxMouseEvent& e) {
        if (!wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY)) ShowStrategyTip(id);
        e.Skip();
      });
  OnCommand(IDC_XPATH, [this] {
    if (FerrundApp().GetBrowserType() == BROWSER_CHROME) ShowChromeXpath();
  });
  OnCommand(IDC_PROPERTY_SET, [] {});  // the property set is read from an Internet Explorer element
  return TRUE;
}

void CPropertyPageStrategy::ShowStrategyTip(int id) {
  wxWindow* button = GetDlgItem(id);
  if (!button) return;
  const bool xpath = id == IDC_XPATH;
  wxRichToolTip tip(xpath ? L"Xpath识别是根据页面的层次结构进行识别" : L"属性 + 索引识别是根据对象的属性和索引进行识别",
                    xpath ? L"优点：识别速度较快\n\n缺点：页面层次结构发生变化后可能导致无法识别对象。"
                          : L"优点：可以解决页面变化或属性变化导致的识别失败问题\n\n缺点：识别速度稍慢。");
  tip.SetTimeout(5000);
  tip.ShowFor(button);
}

BOOL CPropertyPageStrategy::OnSetActive() {
  PostMessage(GetSafeHwnd(), PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
  CDiagnosisPointSheet* sheet = Sheet();
  m_objectClass = sheet->GetObjectClass();
  const BrowserType browser = FerrundApp().GetBrowserType();
  if (browser == BROWSER_CHROME) {
    m_chromeLayers = sheet->GetChromeLayers();
    ShowChromeXpath();
    if (auto* xpath = GetDlgItem<wxRadioButton>(IDC_XPATH)) xpath->SetValue(true);
    if (wxWindow* set = GetDlgItem(IDC_PROPERTY_SET)) set->Disable();
  } else if (browser == BROWSER_IE) {
    VL_LOG_ERROR(L"input params error.");
  }
  if (browser == BROWSER_CHROME || browser == BROWSER_IE) {
    if (auto* set = GetDlgItem<wxRadioButton>(IDC_PROPERTY_SET)) set->SetValue(false);
    m_grid.Clear();
  }
  return TRUE;
}

void CPropertyPageStrategy::ShowChromeXpath() {
  SetDlgItemText(IDC_XPATH_EDIT, m_chromeLayers);
  for (int id : {IDC_ADD, IDC_DELETE})
    if (wxWindow* button = GetDlgItem(id)) button->Disable();
}

IdentChoice CPropertyPageStrategy::CurrentChoice() const {
  IdentChoice choice;
  auto* set = GetDlgItem<wxRadioButton>(IDC_PROPERTY_SET);
  if (set && set->GetValue()) {
    choice.type = IDENT_PROPERTY_SET;
    choice.properties = m_grid.RecordsOf(kIdentCategory);
    choice.index = m_grid.GetValue(L"index");
  } else {
    choice.type = IDENT_XPATH;
    choice.xpath = GetDlgItemText(IDC_XPATH_EDIT);
  }
  return choice;
}

BOOL CPropertyPageStrategy::Verify() {
  VL_LOG_TRACE(L"Entering CPropertyPageStrategy::Verify");
  const IdentChoice choice = CurrentChoice();
  if (choice.type == IDENT_PROPERTY_SET && (choice.properties.empty() || !m_grid.HasRow(L"index"))) {
    VL_LOG_ERROR(L"HasChilds Failed.");
    return FALSE;
  }
  const std::wstring xml = BuildVerifyXml(GetSingleObjectXml(m_objectXml, m_objectClass), choice);
  if (xml.empty()) return FALSE;
  VL_LOG_INFO(MaskPasswordValues(xml));
  if (FerrundApp().GetBrowserType() != BROWSER_CHROME) return FALSE;
  std::wstring found;
  if (FAILED(CChromeFindCommon::VerifyObject(xml, m_objectClass, found)) || found.empty()) {
    AfxMessageBox(IDS_FAILED_VERIFICATION);
    VL_LOG_ERROR(L"VerifyObject Failed.");
    return FALSE;
  }
  return found == m_chromeLayers;
}

BOOL CPropertyPageStrategy::OnWizardFinish() {
  VL_LOG_TRACE(L"Entering CPropertyPageStrategy::OnWizardFinish");
  if (!Verify()) {
    AfxMessageBox(kVerificationRefused);
    return FALSE;
  }
  CDiagnosisPointSheet* sheet = Sheet();
  std::wstring className, name;
  ReadObjectIdentity(m_objectXml, &className, &name);
  const std::wstring stepXml = UpdateStepXml(m_stepXml, m_objectClass, name, CurrentChoice(),
                                             FileNameOf(sheet->GetImagePath()), FileNameOf(sheet->GetBgImagePath()));
  const std::wstring script = GetScript(stepXml);
  if (stepXml.empty() || script.empty()) {
    VL_LOG_ERROR(L"the step description cannot be rewritten.");
    AfxMessageBox(kVerificationRefused);
    return FALSE;
  }
  VL_LOG_INFO(MaskPasswordValues(stepXml));
  sheet->SetStepXml(stepXml);
  sheet->SetScript(script);
  return TRUE;
}
