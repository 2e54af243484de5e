#include "client/web/ferrund/diagnosis/strategypage.h"

#include <algorithm>
#include <cwchar>

#include <wx/radiobut.h>
#include <wx/richtooltip.h>

#include "client/common/log/log.h"
#include "client/web/ferrund/app/ferrundapp.h"
#include "client/web/ferrund/diagnosis/attributedlgs.h"
#include "client/web/ferrund/diagnosis/diagnosissheet.h"
#include "client/web/ferrund/diagnosis/iepick.h"
#include "client/web/ferrund/diagnosis/ieverify.h"
#include "client/web/ferrund/find/analysexml.h"
#include "client/web/ferrund/find/chromefind.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/varnokmanager.h"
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
  IDS_HTML_TAG_KEPT = 1009,
  IDS_STRATEGY_APP_TITLE = 1010,
  IDS_NO_INDEX = 1018,
  IDS_ONE_ATTRIBUTE_NEEDED = 1019,
  IDS_FAILED_VERIFICATION = 1020,
};

const wchar_t kHtmlTag[] = L"html tag";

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
    if (FerrundApp().GetBrowserType() == BROWSER_CHROME)
      ShowChromeXpath();
    else
      ShowXpath();
  });
  // The property set is read from an Internet Explorer element.
  OnCommand(IDC_PROPERTY_SET, [this] {
    if (FerrundApp().GetBrowserType() == BROWSER_IE) ShowPropertySet();
  });
  OnCommand(IDC_ADD, [this] { OnBnClickedButtonAdd(); });
  OnCommand(IDC_DELETE, [this] { OnBnClickedButtonDelete(); });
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
    m_ieElement = sheet->GetIEElement();
    if (!m_ieElement) VL_LOG_ERROR(L"input params error.");
    ShowXpath();
    if (auto* xpath = GetDlgItem<wxRadioButton>(IDC_XPATH)) xpath->SetValue(true);
    if (wxWindow* set = GetDlgItem(IDC_PROPERTY_SET)) set->Enable();
  }
  if (browser == BROWSER_CHROME || browser == BROWSER_IE) {
    if (auto* set = GetDlgItem<wxRadioButton>(IDC_PROPERTY_SET)) set->SetValue(false);
    m_grid.Clear();
  }
  return TRUE;
}

void CPropertyPageStrategy::ShowChromeXpath() {
  SetDlgItemText(IDC_XPATH_EDIT, m_chromeLayers);
  EnableRowButtons(false);
}

void CPropertyPageStrategy::EnableRowButtons(bool enable) {
  for (int id : {IDC_ADD, IDC_DELETE})
    if (wxWindow* button = GetDlgItem(id)) button->Enable(enable);
}

void CPropertyPageStrategy::ShowXpath() {
  if (!m_ieElement) {
    VL_LOG_ERROR(L"Failed Get IDispatch");
    return;
  }
  std::wstring xpath;
  ReadElementAttr(m_ieElement, L"xpath", &xpath);
  SetDlgItemText(IDC_XPATH_EDIT, xpath);
  EnableRowButtons(false);
}

void CPropertyPageStrategy::ShowPropertySet() {
  if (!m_ieElement) {
    VL_LOG_ERROR(L"Failed Get IDispatch");
    return;
  }
  m_grid.Clear();
  IVarnokCom* proxy = CVarnokManager::GetInstance()->GetObject();
  CComBSTR xml;
  if (!proxy || FAILED(proxy->GetElementAttrs(m_ieElement, 0, &xml)) || !xml) {
    VL_LOG_ERROR(L"GetElementAttrs Failed.");
    return;
  }
  m_attributeXml = xml.View();
  int identType = 0;
  CHashMap items;
  if (FAILED(AnalyseXml(m_attributeXml, &identType, &items))) return;
  for (const CHashMap::Entry& item : items.GetEntries()) {
    if (item.match == 0) continue;
    PropertyRecord record{item.key, L"", item.pattern};
    if (!ReadElementAttr(m_ieElement, item.key, &record.value)) continue;
    const bool editable = item.key != kHtmlTag;
    m_grid.AddRow(kIdentCategory, record.name, record.value, &record, editable, editable);
  }
  std::wstring index;
  ReadElementIndex(m_ieElement, m_grid.RecordsOf(kIdentCategory), &index);
  m_grid.AddRow(kIndexCategory, L"index", index);
  EnableRowButtons(true);
}

void CPropertyPageStrategy::UpdateIndex() {
  VL_LOG_ENTER();
  const std::vector<PropertyRecord> records = m_grid.RecordsOf(kIdentCategory);
  if (records.empty()) {
    VL_LOG_ERROR(L"HasChilds Failed.");
    return;
  }
  std::wstring index;
  if (!ReadElementIndex(m_ieElement, records, &index)) return;
  if (index.empty() || std::wcstol(index.c_str(), nullptr, 10) < 0) {
    AfxMessageBox(IDS_NO_INDEX);
    return;
  }
  if (!m_grid.SetValue(L"index", index)) VL_LOG_ERROR(L"FindItem Failed.");
}

bool CPropertyPageStrategy::IdentRows(std::vector<std::wstring>* rows) const {
  if (m_grid.RowsOf(kIdentCategory, rows) && !rows->empty()) return true;
  VL_LOG_ERROR(L"HasChilds Failed.");
  return false;
}

void CPropertyPageStrategy::OnBnClickedButtonAdd() {
  VL_LOG_ENTER();
  std::vector<std::wstring> rows;
  if (!IdentRows(&rows)) return;
  // The candidates: the element's other attributes that have a value now.
  static const wchar_t* const kNotOffered[] = {L"xpath", L"xpaths", L"index", kHtmlTag, L"width", L"height", L"event"};
  int identType = 0;
  CHashMap items, candidates;
  if (FAILED(AnalyseXml(m_attributeXml, &identType, &items))) {
    VL_LOG_ERROR(L"加载Xml字符串失败！");
    return;
  }
  for (const CHashMap::Entry& item : items.GetEntries()) {
    if (std::find(std::begin(kNotOffered), std::end(kNotOffered), item.key) != std::end(kNotOffered) ||
        std::find(rows.begin(), rows.end(), item.key) != rows.end())
      continue;
    std::wstring value;
    if (ReadElementAttr(m_ieElement, item.key, &value) && !value.empty()) candidates.SetValue(item.key, value, 0, 0);
  }
  CObjectPropertiesAdd add;
  add.SetPropertyMap(candidates);
  add.SetElement(m_ieElement);
  if (add.DoModal() != IDOK) return;
  if (m_grid.HasRow(add.GetChosenName())) return;
  PropertyRecord record{add.GetChosenName(), add.GetChosenValue(), 0};
  m_grid.AddRow(kIdentCategory, record.name, record.value, &record, true, true);
  UpdateIndex();
}

void CPropertyPageStrategy::OnBnClickedButtonDelete() {
  VL_LOG_ENTER();
  std::vector<std::wstring> rows;
  if (!IdentRows(&rows)) return;
  if (rows.size() == 1) {
    AfxMessageBox(IDS_ONE_ATTRIBUTE_NEEDED);
    return;
  }
  const std::wstring selected = m_grid.GetSelected();
  if (selected.empty() || std::find(rows.begin(), rows.end(), selected) == rows.end()) return;
  if (selected == kHtmlTag) {
    MessageBox(GetSafeHwnd(), AfxLoadString(IDS_HTML_TAG_KEPT), AfxLoadString(IDS_STRATEGY_APP_TITLE), MB_OK);
    return;
  }
  m_grid.RemoveRow(selected);
  UpdateIndex();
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
  VL_LOG_ENTER();
  const IdentChoice choice = CurrentChoice();
  if (choice.type == IDENT_PROPERTY_SET && (choice.properties.empty() || !m_grid.HasRow(L"index"))) {
    VL_LOG_ERROR(L"HasChilds Failed.");
    return FALSE;
  }
  const std::wstring xml = BuildVerifyXml(GetSingleObjectXml(m_objectXml, m_objectClass), choice);
  if (xml.empty()) return FALSE;
  VL_LOG_INFO(MaskPasswordValues(xml));
  if (FerrundApp().GetBrowserType() == BROWSER_IE) {
    const IEVerifyResult result = VerifyIEObject(xml, m_objectClass, m_ieElement);
    if (result == IEVerifyResult::kNothingFound) AfxMessageBox(IDS_FAILED_VERIFICATION);
    return result == IEVerifyResult::kSameElement;
  }
  if (FerrundApp().GetBrowserType() != BROWSER_CHROME) return FALSE;
  std::wstring found;
  if (FAILED(CChromeFindCommon::VerifyObject(CCalvorManager::GetInstance(), xml, m_objectClass, found)) ||
      found.empty()) {
    AfxMessageBox(IDS_FAILED_VERIFICATION);
    VL_LOG_ERROR(L"VerifyObject Failed.");
    return FALSE;
  }
  return found == m_chromeLayers;
}

BOOL CPropertyPageStrategy::OnWizardFinish() {
  VL_LOG_ENTER();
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
