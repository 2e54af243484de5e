#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/base/wide.h"
#include "platform/com/dispimpl.h"
#include "platform/com/errorinfo.h"
#include "platform/com/internal.h"

using vl::com_internal::Fatal;

namespace vl {
namespace {

std::string MemberText(const DispMemberInfo& m) { return "dispatch member " + WideToUtf8(m.name); }

// The value of [defaultvalue(x)]: a quoted text, true/false, or a number.
CComVariant ParseDefault(std::wstring_view text) {
  text = TrimWide(text);
  if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
    return CComVariant(text.substr(1, text.size() - 2));
  std::wstring lower = ToLowerWide(text);
  if (lower == L"true") return CComVariant(true);
  if (lower == L"false") return CComVariant(false);
  CComVariant number(text);
  if (lower.find_first_of(L".e") == std::wstring::npos) {
    if (SUCCEEDED(number.ChangeType(VT_I8))) return number;
  } else if (SUCCEEDED(number.ChangeType(VT_R8))) {
    return number;
  }
  return CComVariant();
}

void ApplyAttribute(DispMemberInfo* m, DispParamInfo* p, bool pointer, std::wstring_view attribute) {
  std::wstring lower = ToLowerWide(TrimWide(attribute));
  if (lower == L"in") {
    if (pointer && p->vt != VT_VARIANT) Fatal(MemberText(*m) + ": only VARIANT* may be an [in] pointer");
    p->flags = (p->flags & ~unsigned(kParamOut)) | kParamIn;
  } else if (lower == L"out" || lower == L"retval") {
    if (!pointer) Fatal(MemberText(*m) + ": an [out] parameter must be a pointer");
    p->flags = (p->flags & ~unsigned(kParamIn)) | kParamOut | (lower == L"retval" ? unsigned(kParamRetval) : 0u);
  } else if (lower == L"optional") {
    p->flags |= kParamOptional;
  } else if (lower.rfind(L"defaultvalue(", 0) == 0 && lower.back() == L')') {
    std::wstring_view value = TrimWide(attribute);
    value = value.substr(13, value.size() - 14);
    auto converted = std::make_shared<CComVariant>(ParseDefault(value));
    if (converted->vt == VT_EMPTY || (p->vt != VT_VARIANT && FAILED(converted->ChangeType(p->vt))))
      Fatal(MemberText(*m) + ": default value " + WideToUtf8(value) + " does not suit the parameter");
    p->defaultValue = converted;
    p->flags |= kParamOptional | kParamHasDefault;
  } else {
    Fatal(MemberText(*m) + ": unknown parameter attribute [" + WideToUtf8(attribute) + "]");
  }
}

}  // namespace

namespace disp {

void DescribeParams(DispMemberInfo* m, std::initializer_list<const wchar_t*> texts) {
  const size_t n = m->params.size();
  if (texts.size() != 0 && texts.size() != n)
    Fatal(MemberText(*m) + ": " + std::to_string(texts.size()) + " parameter texts for " + std::to_string(n) +
          " parameters");
  bool explicitRetval = false;
  size_t i = 0;
  for (const wchar_t* text : texts) {
    DispParamInfo& p = m->params[i++];
    const bool pointer = (p.flags & kParamOut) != 0;
    std::wstring_view rest = TrimWide(text ? text : L"");
    if (!rest.empty() && rest.front() == L'[') {
      size_t close = rest.find(L']');
      if (close == std::wstring_view::npos) Fatal(MemberText(*m) + ": unclosed [ in a parameter text");
      std::wstring_view list = rest.substr(1, close - 1);
      int depth = 0;
      size_t start = 0;
      for (size_t k = 0; k <= list.size(); ++k) {
        if (k < list.size() && list[k] == L'(') ++depth;
        if (k < list.size() && list[k] == L')') --depth;
        if (k == list.size() || (list[k] == L',' && depth == 0)) {
          std::wstring_view attribute = list.substr(start, k - start);
          if (!TrimWide(attribute).empty()) ApplyAttribute(m, &p, pointer, attribute);
          start = k + 1;
        }
      }
      rest = TrimWide(rest.substr(close + 1));
    }
    p.name = std::wstring(rest);
    if (p.flags & kParamRetval) explicitRetval = true;
  }
  if (!explicitRetval && n > 0 && (m->params[n - 1].flags & kParamOut) && m->kind != DISPATCH_PROPERTYPUT)
    m->params[n - 1].flags |= kParamRetval;
  m->retval = -1;
  m->required = 0;
  for (size_t k = 0; k < n; ++k) {
    const DispParamInfo& p = m->params[k];
    if (p.flags & kParamRetval) {
      if (k != n - 1) Fatal(MemberText(*m) + ": the return value must be the last parameter");
      m->retval = static_cast<int>(k);
    } else if (!(p.flags & (kParamOptional | kParamOut))) {
      m->required = static_cast<UINT>(k + 1);
    }
  }
  m->maximum = static_cast<UINT>(m->retval >= 0 ? n - 1 : n);
  if (m->kind == DISPATCH_PROPERTYPUT && (m->maximum == 0 || (m->params[n - 1].flags & kParamOut)))
    Fatal(MemberText(*m) + ": a property put takes the value as its last [in] parameter");
  if (m->kind == DISPATCH_PROPERTYGET && m->retval < 0)
    Fatal(MemberText(*m) + ": a property get returns its value through its last parameter");
}

VARIANT* MissingArgument() {
  thread_local VARIANT missing = [] {
    VARIANT v;
    VariantSetMissing(&v);
    return v;
  }();
  VariantSetMissing(&missing);  // a callee may have written to its copy's target; keep it pristine
  return &missing;
}

void StoreOutValue(VARIANT* arg, VARIANT* value) {
  if (!arg || !(arg->vt & VT_BYREF) || !arg->byref) {
    VariantClear(value);
    return;
  }
  const VARTYPE target = arg->vt & ~VT_BYREF;
  if (target == VT_VARIANT) {
    VariantClear(arg->pvarVal);
    *arg->pvarVal = *value;
    VariantInit(value);
    return;
  }
  if (value->vt != target && FAILED(VariantChangeType(value, value, 0, target))) {
    VariantClear(value);
    return;
  }
  switch (target) {
    case VT_BSTR:
      SysFreeString(*arg->pbstrVal);
      *arg->pbstrVal = value->bstrVal;
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      if (*arg->ppunkVal) (*arg->ppunkVal)->Release();
      *arg->ppunkVal = value->punkVal;
      break;
    default:
      if (size_t size = com_internal::ScalarSize(target)) {
        std::memcpy(arg->byref, &value->llVal, size);
        break;
      }
      VariantClear(value);
      return;
  }
  VariantInit(value);
}

}  // namespace disp

struct DispInterfaceInfo::Index {
  struct Slot {
    int method = -1, get = -1, put = -1;
  };
  std::unordered_map<DISPID, Slot> byId;
  std::unordered_map<std::wstring, int> byName;  // lower-case name -> member index
};

DispInterfaceInfo::DispInterfaceInfo(const IID& iid, const wchar_t* name, std::initializer_list<DispMemberInfo> members)
    : iid_(iid), name_(name), members_(members), index_(std::make_unique<Index>()) {
  for (size_t i = 0; i < members_.size(); ++i) {
    const DispMemberInfo& m = members_[i];
    Index::Slot& slot = index_->byId[m.id];
    int& entry = m.kind == WORD(DISPATCH_METHOD)        ? slot.method
                 : m.kind == WORD(DISPATCH_PROPERTYGET) ? slot.get
                                                        : slot.put;
    if (entry >= 0)
      Fatal("dispatch table " + WideToUtf8(name_) + ": " + MemberText(m) + " repeats DISPID " + std::to_string(m.id));
    entry = static_cast<int>(i);
    index_->byName.emplace(ToLowerWide(m.name), static_cast<int>(i));
  }
}

DispInterfaceInfo::~DispInterfaceInfo() = default;

const DispMemberInfo* DispInterfaceInfo::Find(DISPID id, WORD flags) const {
  auto it = index_->byId.find(id);
  if (it == index_->byId.end()) return nullptr;
  const Index::Slot& slot = it->second;
  int found = -1;
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    found = slot.put;
  } else {
    if (flags & DISPATCH_METHOD) found = slot.method;
    if (found < 0 && (flags & DISPATCH_PROPERTYGET)) found = slot.get;
  }
  return found >= 0 ? &members_[found] : nullptr;
}

BOOL DispInterfaceInfo::FindName(std::wstring_view name, DISPID* id) const {
  auto it = index_->byName.find(ToLowerWide(name));
  if (it == index_->byName.end()) return FALSE;
  if (id) *id = members_[it->second].id;
  return TRUE;
}

HRESULT DispInterfaceInfo::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const {
  if (!names || !ids) return E_POINTER;
  if (count == 0) return S_OK;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  auto it = names[0] ? index_->byName.find(ToLowerWide(names[0])) : index_->byName.end();
  if (it == index_->byName.end()) return DISP_E_UNKNOWNNAME;
  const DispMemberInfo& m = members_[it->second];
  ids[0] = m.id;
  HRESULT hr = S_OK;
  for (UINT i = 1; i < count; ++i) {
    std::wstring wanted = ToLowerWide(names[i] ? names[i] : L"");
    for (size_t k = 0; k < m.params.size(); ++k)
      if (!wanted.empty() && ToLowerWide(m.params[k].name) == wanted) ids[i] = static_cast<DISPID>(k);
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT DispInterfaceInfo::Invoke(void* itf, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                  EXCEPINFO* excepInfo, UINT* argErr) const {
  static DISPPARAMS noParams{};
  if (!params) params = &noParams;
  const DispMemberInfo* m = Find(id, flags);
  if (!m) return DISP_E_MEMBERNOTFOUND;
  if (params->cNamedArgs > 0 && !(m->kind == DISPATCH_PROPERTYPUT && params->cNamedArgs == 1 &&
                                  params->rgdispidNamedArgs && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT))
    return DISP_E_NONAMEDARGS;
  const UINT count = params->cArgs;
  if (count < m->required || count > m->maximum) return DISP_E_BADPARAMCOUNT;
  if (count > 0 && !params->rgvarg) return E_INVALIDARG;

  VARIANT* args[kMaxDispParams] = {};
  CComVariant dereferenced[kMaxDispParams];
  for (UINT k = 0; k < m->params.size(); ++k) {
    const DispParamInfo& p = m->params[k];
    if (static_cast<int>(k) == m->retval) continue;
    VARIANT* a = k < count ? &params->rgvarg[count - 1 - k] : nullptr;
    if (p.flags & kParamOut) {
      args[k] = a;  // stays by reference: the out value is stored through it
      continue;
    }
    if (a && a->vt == (VT_BYREF | VT_VARIANT) && a->pvarVal) a = a->pvarVal;
    if (a && (a->vt & VT_BYREF)) {
      if (FAILED(VariantCopyInd(&dereferenced[k], a))) {
        if (argErr) *argErr = count - 1 - k;
        return DISP_E_TYPEMISMATCH;
      }
      a = &dereferenced[k];
    }
    if (a && p.vt != VT_VARIANT && VariantIsMissing(a)) {
      if (!(p.flags & kParamOptional)) {
        if (argErr) *argErr = count - 1 - k;
        return DISP_E_PARAMNOTFOUND;
      }
      a = nullptr;
    }
    if (!a && (p.flags & kParamHasDefault)) a = p.defaultValue.get();
    args[k] = a;
  }

  if (result) VariantInit(result);
  SetErrorInfo(0, nullptr);
  UINT bad = UINT_MAX;
  HRESULT hr = m->thunk(itf, *m, args, result, &bad);
  if (bad != UINT_MAX) {  // an argument did not convert; the member was not called
    if (argErr) *argErr = bad < count ? count - 1 - bad : 0;
    return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
  }
  if (SUCCEEDED(hr)) return hr;
  if (excepInfo) {
    *excepInfo = EXCEPINFO{};
    FillExcepInfo(hr, excepInfo);
  }
  return DISP_E_EXCEPTION;
}

}  // namespace vl

void ClearExcepInfo(EXCEPINFO* info) {
  if (!info) return;
  SysFreeString(info->bstrSource);
  SysFreeString(info->bstrDescription);
  SysFreeString(info->bstrHelpFile);
  *info = EXCEPINFO{};
}

void FillExcepInfo(HRESULT hr, EXCEPINFO* info) {
  info->scode = hr;
  CComPtr<IErrorInfo> error;
  if (GetErrorInfo(0, &error) == S_OK && error) {
    error->GetSource(&info->bstrSource);
    error->GetDescription(&info->bstrDescription);
    error->GetHelpFile(&info->bstrHelpFile);
    error->GetHelpContext(&info->dwHelpContext);
  }
}

HRESULT InvokeByName(IDispatch* target, LPCOLESTR name, WORD flags, const VARIANT* args, UINT count, VARIANT* result,
                     EXCEPINFO* excepInfo) {
  if (!target || !name || (count > 0 && !args)) return E_POINTER;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = target->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  std::vector<VARIANT> reversed(args, args + count);  // shallow copies: the caller keeps ownership
  std::reverse(reversed.begin(), reversed.end());
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, count, 0};
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  EXCEPINFO local{};
  hr = target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, excepInfo ? excepInfo : &local,
                      nullptr);
  if (hr == DISP_E_EXCEPTION && !excepInfo) {
    // Hand the failure on as the member's own code with its error information.
    if (local.pfnDeferredFillIn) local.pfnDeferredFillIn(&local);
    hr = FAILED(local.scode) ? local.scode : E_FAIL;
    SetComErrorInfo(hr, local.bstrSource, local.bstrDescription);
    ClearExcepInfo(&local);
  }
  return hr;
}
