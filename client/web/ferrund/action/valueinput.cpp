#include "client/web/ferrund/action/valueinput.h"

#include <cerrno>
#include <cwchar>

#include "client/common/comerror/comerror.h"
#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/app/edition.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/data/passwordfield.h"
#include "platform/xml/xml_dom.h"

namespace {

// A whole decimal number in int's range: optional sign, then digits only.
bool ReadSelector(const std::wstring& text, int* number) {
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  errno = 0;
  const long value = std::wcstol(text.c_str(), &end, 10);
  if (*end != L'\0' || errno != 0 || text[0] == L' ' || value < -2147483647L - 1 || value > 2147483647L) return false;
  *number = static_cast<int>(value);
  return true;
}

BOOL Resolve(const std::wstring& input1, const std::wstring& input2, bool askWhenEmpty, std::wstring* value) {
  int type = -1;
  int source = -1;
  if (CurrentEdition().literalValues) {
    *value = input1;
    return TRUE;
  }
  if (input2.empty()) {
    *value = input1;
    if (!value->empty() || !askWhenEmpty) return TRUE;
  } else if (!ReadSelector(input1, &type) || !ReadSelector(input2, &source)) {
    VL_LOG_ERROR(L"the value's type and source are no numbers.");
    return FALSE;
  } else {
    value->clear();
  }
  return CActionCommon::GetInputValue(type, source, *value);
}

}  // namespace

BOOL ResolveInputValue(CObjectData* data, const std::wstring& input1, const std::wstring& input2, bool askWhenEmpty,
                       std::wstring* value) {
  if (!Resolve(input1, input2, askWhenEmpty, value)) return FALSE;
  std::wstring xml;
  if (data) CActionCommon::NoteStepValue(data->GetStepID(), ReportedValue(data->GetXml(xml) ? xml : L"", *value));
  return TRUE;
}

std::wstring ReportedValue(const std::wstring& descriptionXml, const std::wstring& value) {
  XmlDocument document;
  if (value.empty() || FAILED(XmlDocument::LoadXml(descriptionXml, &document))) return value;
  return PasswordFieldObjects(document.AsNode()).Length() == 0 ? value : kMaskedPassword;
}

HRESULT ValueNotResolved(CObjectData* data) {
  CResultCommon::SetObjectResult(data, EStepStatus::Failed);
  return SetComError(E_FAIL, L"ChromeElementAction", L"the step's value cannot be had.");
}
