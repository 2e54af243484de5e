#include "rpa/web/varnok/proxies/elementreader.h"

#include <cmath>

#include <json/value.h>

#include "platform/base/wide.h"
#include "platform/com/variant.h"

std::optional<std::wstring> VariantText(const VARIANT& value) {
  if (value.vt == VT_BSTR) return std::wstring(BstrView(value.bstrVal));
  if (value.vt == VT_I4) return std::to_wstring(value.lVal);
  if (value.vt == VT_R8) return std::to_wstring(static_cast<long long>(value.dblVal));
  if (value.vt == VT_BOOL) return std::wstring(value.boolVal ? L"true" : L"false");
  return std::nullopt;
}

std::optional<std::wstring> ReadText(const Json::Value& value) {
  if (value.isString()) return Utf8ToWide(value.asString());
  if (value.isBool()) return std::wstring(value.asBool() ? L"true" : L"false");
  if (!value.isNumeric()) return std::nullopt;
  // As a number comes through a variant: whole ones of 32 bits exactly, others cut.
  const double number = value.asDouble();
  if (std::floor(number) == number && std::fabs(number) < 2147483648.0)
    return std::to_wstring(static_cast<long>(number));
  return std::to_wstring(static_cast<long long>(number));
}
