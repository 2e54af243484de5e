#include "client/ide/vantrel/automation/automationcall.h"

#include <limits>
#include <vector>

#include "platform/base/wide.h"
#include "platform/com/bstr.h"
#include "platform/com/smartptr.h"
#include "platform/com/variant.h"

namespace {

HRESULT JsonToVariant(const Json::Value& value, CComVariant* out) {
  if (value.isNull()) {
    out->vt = VT_NULL;
  } else if (value.isBool()) {
    *out = CComVariant(value.asBool());
  } else if (value.isInt()) {
    *out = CComVariant(value.asInt());
  } else if (value.isIntegral()) {
    if (value.isInt64()) {
      *out = CComVariant(static_cast<long long>(value.asInt64()));
    } else {
      return DISP_E_OVERFLOW;
    }
  } else if (value.isDouble()) {
    out->vt = VT_R8;
    out->dblVal = value.asDouble();
  } else if (value.isString()) {
    out->vt = VT_BSTR;
    out->bstrVal = SysAllocString(Utf8ToWide(value.asString()).c_str());
  } else {
    return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

Json::Value VariantToJson(const VARIANT& value) {
  switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: return Json::Value();
    case VT_BOOL: return Json::Value(value.boolVal != 0);
    case VT_BSTR: return Json::Value(WideToUtf8(value.bstrVal ? value.bstrVal : L""));
    case VT_R8: return Json::Value(value.dblVal);
    case VT_R4: return Json::Value(static_cast<double>(value.fltVal));
    default: break;
  }
  CComVariant number;
  if (SUCCEEDED(VariantChangeType(&number, &value, 0, VT_I8)))
    return Json::Value(static_cast<Json::Int64>(number.llVal));
  return Json::Value();
}

}  // namespace

HRESULT InvokeByName(IDispatch* object, const vl::DispInterfaceInfo& info, const std::string& method,
                     const Json::Value& args, Json::Value* out) {
  *out = Json::Value(Json::arrayValue);
  if (!args.isArray()) return E_INVALIDARG;
  std::wstring name = Utf8ToWide(method);
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(hr)) return hr;
  const vl::DispMemberInfo* member = info.Find(id, DISPATCH_METHOD);
  if (!member) return DISP_E_MEMBERNOTFOUND;

  const UINT given = args.size();
  std::vector<CComVariant> values(given);
  for (UINT i = 0; i < given; ++i) {
    hr = JsonToVariant(args[i], &values[i]);
    if (FAILED(hr)) return hr;
  }
  // The out arguments the caller left out, taken by reference so that their values come back.
  std::vector<CComVariant> outValues;
  std::vector<UINT> outIndexes;
  for (UINT k = given; k < member->params.size(); ++k) {
    const unsigned flags = member->params[k].flags;
    if (!(flags & vl::kParamOut) || (flags & vl::kParamRetval)) break;
    outIndexes.push_back(k);
  }
  outValues.resize(outIndexes.size());
  const UINT count = given + static_cast<UINT>(outIndexes.size());
  std::vector<VARIANT> rgvarg(count);  // in reverse order, as Invoke takes them
  for (UINT i = 0; i < given; ++i) rgvarg[count - 1 - i] = values[i];
  for (size_t j = 0; j < outIndexes.size(); ++j) {
    VARIANT& slot = rgvarg[count - 1 - outIndexes[j]];
    VariantInit(&slot);
    slot.vt = VT_VARIANT | VT_BYREF;
    slot.pvarVal = &outValues[j];
  }
  DISPPARAMS params{rgvarg.data(), nullptr, count, 0};
  CComVariant result;
  EXCEPINFO excep{};
  UINT argErr = 0;
  hr = object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, &excep, &argErr);
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  if (FAILED(hr)) return hr;
  for (const CComVariant& value : outValues) out->append(VariantToJson(value));
  if (result.vt != VT_EMPTY) out->append(VariantToJson(result));
  return hr;
}
