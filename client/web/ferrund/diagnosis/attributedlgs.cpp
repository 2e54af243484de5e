#include "client/web/ferrund/diagnosis/attributedlgs.h"

#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "client/common/log/log.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/varnokmanager.h"
#include "platform/com/smartptr.h"
#include "platform/ui/module.h"

namespace {

enum {
  IDD_ITEM_EDIT = 160,
  IDD_ADD_ATTRIBUTES = 172,
  IDD_ADD_USER_DEFINED = 1005,
  IDC_FULL_MATCH = 1060,
  IDC_VALUE_EDIT = 10097,
  IDC_ATTRIBUTE_LIST = 1061,
  IDC_USER_DEFINED = 1015,
  IDC_ATTRIBUTE_NAME = 1016,
  IDS_NAME_EMPTY = 1012,
  IDS_SELECT_ATTRIBUTE = 1013,
  IDS_ATTRIBUTE_EXISTS = 1014,
};

}  // namespace

CPropertyGridItemEditDlg::CPropertyGridItemEditDlg() : CDialog(AfxGetResourceHandle(), IDD_ITEM_EDIT) {}

BOOL CPropertyGridItemEditDlg::OnInitDialog() {
  if (!m_record) return TRUE;
  SetDlgItemText(IDC_VALUE_EDIT, m_record->value);
  if (auto* radio = GetDlgItem<wxRadioButton>(IDC_FULL_MATCH + m_record->match)) radio->SetValue(true);
  return TRUE;
}

void CPropertyGridItemEditDlg::OnOK() {
  if (m_record) {
    m_record->value = GetDlgItemText(IDC_VALUE_EDIT);
    for (int mode = 0; mode < 3; ++mode)
      if (auto* radio = GetDlgItem<wxRadioButton>(IDC_FULL_MATCH + mode))
        if (radio->GetValue()) m_record->match = mode;
  }
  CDialog::OnOK();
}

CAddDefinePropertyDlg::CAddDefinePropertyDlg(wxWindow* parent)
    : CDialog(AfxGetResourceHandle(), IDD_ADD_USER_DEFINED, parent) {}

void CAddDefinePropertyDlg::OnOK() {
  const std::wstring name = GetDlgItemText(IDC_ATTRIBUTE_NAME);
  if (name.empty()) {
    AfxMessageBox(IDS_NAME_EMPTY);
    if (wxWindow* edit = GetDlgItem(IDC_ATTRIBUTE_NAME)) edit->SetFocus();
    return;
  }
  m_name = name;
  CDialog::OnOK();
}

CObjectPropertiesAdd::CObjectPropertiesAdd() : CDialog(AfxGetResourceHandle(), IDD_ADD_ATTRIBUTES) {}

CObjectPropertiesAdd::~CObjectPropertiesAdd() {
  if (m_element) m_element->Release();
}

void CObjectPropertiesAdd::SetElement(IDispatch* element) {
  if (!element) {
    VL_LOG_ERROR(L"input params error.");
    return;
  }
  element->AddRef();
  if (m_element) m_element->Release();
  m_element = element;
}

void CObjectPropertiesAdd::AddRow(const std::wstring& name, const std::wstring& value) {
  auto* list = GetDlgItem<wxListCtrl>(IDC_ATTRIBUTE_LIST);
  if (!list) return;
  const long row = list->InsertItem(list->GetItemCount(), wxString(name.c_str()));
  list->SetItem(row, 1, wxString(value.c_str()));
}

BOOL CObjectPropertiesAdd::OnInitDialog() {
  if (auto* list = GetDlgItem<wxListCtrl>(IDC_ATTRIBUTE_LIST)) {
    list->AppendColumn(L"属性", wxLIST_FORMAT_LEFT, 100);
    list->AppendColumn(L"值", wxLIST_FORMAT_LEFT, 200);
  }
  for (const CHashMap::Entry& entry : m_properties.GetEntries()) AddRow(entry.key, entry.value);
  OnCommand(IDC_USER_DEFINED, [this] {
    CAddDefinePropertyDlg name(this);
    if (name.DoModal() == IDOK) AddUserDefined(name.GetPropertyName());
  });
  return TRUE;
}

BOOL CObjectPropertiesAdd::AddUserDefined(const std::wstring& name) {
  if (!m_element) {
    VL_LOG_ERROR(L"IHTMLElement is NUll");
    return FALSE;
  }
  IVarnokCom* proxy = CVarnokManager::GetInstance()->GetObject();
  CComBSTR value;
  if (!proxy || FAILED(proxy->GetElementAttr(m_element, CComBSTR(name.c_str()), &value)) || !value) {
    VL_LOG_ERROR(L"GetElementAttr Failed.");
    return FALSE;
  }
  const std::wstring text(value.View());
  if (text.empty()) {
    AfxMessageBox(L"属性" + name + L"不存在或值为空，无法用于识别对象");
    return FALSE;
  }
  auto* list = GetDlgItem<wxListCtrl>(IDC_ATTRIBUTE_LIST);
  for (long row = 0; list && row < list->GetItemCount(); ++row)
    if (list->GetItemText(row, 0).ToStdWstring() == name) {
      AfxMessageBox(IDS_ATTRIBUTE_EXISTS);
      return FALSE;
    }
  AddRow(name, text);
  return TRUE;
}

void CObjectPropertiesAdd::OnOK() {
  auto* list = GetDlgItem<wxListCtrl>(IDC_ATTRIBUTE_LIST);
  const long row = list ? list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
  if (row < 0) {
    AfxMessageBox(IDS_SELECT_ATTRIBUTE);
    return;
  }
  m_name = list->GetItemText(row, 0).ToStdWstring();
  m_value = list->GetItemText(row, 1).ToStdWstring();
  CDialog::OnOK();
}
