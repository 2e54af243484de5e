#include "client/common/text/pythonliteral.h"

#include <cwchar>

std::wstring PythonStringLiteral(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    switch (c) {
      case L'\\': out += L"\\\\"; break;
      case L'"': out += L"\\\""; break;
      case L'\n': out += L"\\n"; break;
      case L'\r': out += L"\\r"; break;
      case L'\t': out += L"\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F || c == 0x85 || c == 0x2028 || c == 0x2029) {
          wchar_t escaped[12];
          std::swprintf(escaped, 12, c <= 0xFF ? L"\\x%02x" : L"\\u%04x", unsigned(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + L"\"";
}

std::wstring PythonRecordedParams(const std::wstring& params) {
  size_t i = (!params.empty() && params[0] == L'-') ? 1 : 0;
  // Python refuses leading zeros in a decimal literal ("07"), so only canonical integers stay bare.
  bool integer = i < params.size() && params.size() - i <= 18 && (params[i] != L'0' || params.size() - i == 1);
  for (size_t k = i; integer && k < params.size(); ++k) integer = params[k] >= L'0' && params[k] <= L'9';
  if (params.empty() || integer) return params;
  return PythonStringLiteral(params);
}

bool IsPythonIdentifier(const std::wstring& name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    wchar_t c = name[i];
    bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
    if (!letter && !(i > 0 && c >= L'0' && c <= L'9')) return false;
  }
  return true;
}
