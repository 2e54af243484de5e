#include "client/web/webcommon/selenium/script.h"

#include <cwctype>

#include "client/common/log/log.h"
#include "platform/com/errorinfo.h"

bool VariantUtilities::GetPropertyValue(IDispatch* object, const std::wstring& name, VARIANT* value) {
  DISPID id = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
  if (!object || FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
    VL_LOG_INFO(L"Unable to get dispatch ID (dispid) for property " + name);
    return false;
  }
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (FAILED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr))) {
    VL_LOG_INFO(L"Unable to get result for property " + name);
    return false;
  }
  return true;
}

Script::Script(IUnknown* host, const std::wstring& source, ULONG argumentCount)
    : m_host(host), m_source(source), m_arguments(argumentCount) {}

BOOL Script::Store(const VARIANT& value) {
  if (m_next >= m_arguments.size()) {
    VL_LOG_ERROR("Script::AddArgument: more arguments than the script was made for");
    return FALSE;
  }
  if (FAILED(VariantCopy(&m_arguments[m_next], &value))) {
    VL_LOG_ERROR("Script::AddArgument: the argument cannot be copied");
    return FALSE;
  }
  ++m_next;
  return TRUE;
}

BOOL Script::AddArgument(const VARIANT& value) {
  VL_LOG_ENTER();
  return Store(value);
}

BOOL Script::AddArgument(bool value) {
  VL_LOG_ENTER();
  return Store(CComVariant(value));
}

BOOL Script::AddArgument(IHTMLElement* element) {
  VARIANT value;
  value.vt = VT_DISPATCH;
  value.pdispVal = element;
  return AddArgument(value);
}

LONG Script::Execute() {
  if (!m_host) return kNoDocument;
  // One call of the page: the function made from `m_source` and run with the arguments.
  CComQIPtr<IVlScriptCall> call(m_host);
  if (!call) {
    VL_LOG_INFO("Unable to run script: the document runs no functions");
    return kFailed;
  }
  std::wstring function = m_source;
  while (!function.empty() && (function.back() == L';' || iswspace(function.back()))) function.pop_back();
  std::vector<VARIANT> block(m_arguments.begin(), m_arguments.end());  // shallow: m_arguments owns them
  CComVariant answer;
  HRESULT hr = call->CallFunction(function.c_str(), ULONG(block.size()), block.data(), &answer);
  if (SUCCEEDED(hr)) {
    m_result = answer;
    return kSuccess;
  }
  std::wstring description;
  if (hr == DISP_E_EXCEPTION) {
    CComPtr<IErrorInfo> info;
    CComBSTR text;
    if (GetErrorInfo(0, &info) == S_OK && info) info->GetDescription(&text);
    description = text && *text.m_str ? std::wstring(text.View()) : L"EUNEXPECTEDJSERROR";
  }
  m_result = CComVariant(CComBSTR(description.c_str()));
  return kFailed;
}
