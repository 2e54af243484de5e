#include "client/ide/vantrel/settings/recordpage.h"

#include <wx/checkbox.h>

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/common/log/log.h"

namespace {
const int kClickRecordBox = 1275;
const wchar_t kWebEdit[] = L"//root/web/webedit";
}  // namespace

std::wstring CRecordConfigPage::RecordFile() const { return m_context.programFolder + L"/Config/Record.xml"; }

int CRecordConfigPage::GetClickRecord() const {
  CXml xml;
  if (!xml.Open(RecordFile())) {
    VL_LOG_ERROR(L"cannot open " + RecordFile());
    return 0;
  }
  CXmlNodePtr node = xml.SelectSingleNode(kWebEdit);
  if (node->IsNull()) {
    VL_LOG_ERROR("SelectSingleNode Return Null.");
    return 0;
  }
  return node->GetAttributeInt(L"click_record", 0);
}

BOOL CRecordConfigPage::SetClickRecord(int value) const {
  CXml xml;
  if (!xml.Open(RecordFile())) {
    VL_LOG_ERROR(L"cannot open " + RecordFile());
    return FALSE;
  }
  CXmlNodePtr node = xml.SelectSingleNode(kWebEdit);
  if (node->IsNull()) {
    VL_LOG_ERROR("SelectSingleNode Return Null.");
    return FALSE;
  }
  return node->SetAttributeInt(L"click_record", value) && xml.SaveWithFormatted(RecordFile().c_str(), L"UTF-8");
}

BOOL CRecordConfigPage::OnInitDialog() {
  if (auto* box = GetDlgItem<wxCheckBox>(kClickRecordBox)) box->SetValue(GetClickRecord() != 0);
  return TRUE;
}

void CRecordConfigPage::OnOK() {
  if (auto* box = GetDlgItem<wxCheckBox>(kClickRecordBox)) NoteStore(SetClickRecord(box->GetValue() ? 1 : 0));
}
