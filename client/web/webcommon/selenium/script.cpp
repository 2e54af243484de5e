#include "client/web/webcommon/selenium/script.h"

#include "client/common/log/log.h"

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

Script::Script(IHTMLDocument2* document, const std::wstring& source, ULONG argumentCount)
    : document_(document), source_(source), arguments_(argumentCount) {}

BOOL Script::Store(const VARIANT& value) {
  if (next_ >= arguments_.size()) {
    VL_LOG_ERROR("Script::AddArgument: more arguments than the script was made for");
    return FALSE;
  }
  if (FAILED(VariantCopy(&arguments_[next_], &value))) {
    VL_LOG_ERROR("Script::AddArgument: the argument cannot be copied");
    return FALSE;
  }
  ++next_;
  return TRUE;
}

BOOL Script::AddArgument(const VARIANT& value) {
  VL_LOG_TRACE("Entering Script::AddArgument(VARIANT)");
  return Store(value);
}

BOOL Script::AddArgument(bool value) {
  VL_LOG_TRACE("Entering Script::AddArgument(bool)");
  return Store(CComVariant(value));
}

BOOL Script::AddArgument(IHTMLElement* element) {
  VARIANT value;
  value.vt = VT_DISPATCH;
  value.pdispVal = element;
  return AddArgument(value);
}

bool Script::PrepareFunction(VARIANT* function) {
  std::wstring statement = L"window.document.__webdriver_script_fn = " + source_;
  CComPtr<IHTMLWindow2> window;
  if (FAILED(document_->get_parentWindow(&window)) || !window) {
    VL_LOG_INFO("Unable to get parent window, call to IHTMLDocument2::get_parentWindow failed");
    return false;
  }
  CComVariant ignored;
  if (FAILED(window->execScript(CComBSTR(statement.c_str()), CComBSTR(L"JScript"), &ignored))) {
    VL_LOG_INFO("Unable to execute code, call to IHTMLWindow2::execScript failed");
    return false;
  }
  return VariantUtilities::GetPropertyValue(document_, L"__webdriver_script_fn", function);
}

LONG Script::Execute() {
  if (!document_) return kNoDocument;
  CComVariant function;
  if (!PrepareFunction(&function)) return kFailed;
  if (function.vt != VT_DISPATCH || !function.pdispVal) return kSuccess;
  DISPID call = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"call")};
  if (FAILED(function.pdispVal->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &call))) return kFailed;
  CComPtr<IHTMLWindow2> window;
  if (FAILED(document_->get_parentWindow(&window)) || !window) return kFailed;
  // COM's order: the last argument first, the function's `this` (the window) last.
  std::vector<VARIANT> block(arguments_.size() + 1);
  for (size_t i = 0; i < arguments_.size(); ++i) block[arguments_.size() - 1 - i] = arguments_[i];
  block.back().vt = VT_DISPATCH;
  block.back().pdispVal = window;
  DISPPARAMS params{block.data(), nullptr, UINT(block.size()), 0};
  CComVariant answer;
  EXCEPINFO exception{};
  HRESULT hr = function.pdispVal->Invoke(call, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &answer,
                                         &exception, nullptr);
  if (SUCCEEDED(hr)) {
    result_ = answer;
    return kSuccess;
  }
  std::wstring description;
  if (hr == DISP_E_EXCEPTION) {
    description = exception.bstrDescription && *exception.bstrDescription ? exception.bstrDescription
                                                                           : L"EUNEXPECTEDJSERROR";
  }
  ClearExcepInfo(&exception);
  result_ = CComVariant(CComBSTR(description.c_str()));
  return kFailed;
}
