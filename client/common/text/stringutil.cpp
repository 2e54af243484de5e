#include "client/common/text/stringutil.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "platform/base/guid.h"
#include "platform/base/wide.h"

std::wstring CTextUtil::ToWide(const std::string& utf8) { return Utf8ToWide(utf8.c_str()); }

std::string CTextUtil::ToNarrow(const std::wstring& wide) { return WideToUtf8(wide.c_str()); }

std::string CTextUtil::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  int n = vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}

std::wstring CTextUtil::FormatW(const wchar_t* format, ...) {
  // vswprintf cannot measure: grow until the text fits.
  std::wstring out(256, L'\0');
  for (;;) {
    va_list args;
    va_start(args, format);
    int n = vswprintf(&out[0], out.size(), format, args);
    va_end(args);
    if (n >= 0 && static_cast<size_t>(n) < out.size()) {
      out.resize(static_cast<size_t>(n));
      return out;
    }
    if (out.size() >= (1u << 20)) return {};  // an unformattable argument, not a long text
    out.resize(out.size() * 2);
  }
}

std::vector<char> CTextUtil::ToBuffer(const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  return buffer;
}

std::vector<wchar_t> CTextUtil::ToBuffer(const std::wstring& text) {
  std::vector<wchar_t> buffer(text.begin(), text.end());
  buffer.push_back(L'\0');
  return buffer;
}

namespace {

template <typename S>
S TrimOf(const S& text, bool left, bool right) {
  using C = typename S::value_type;
  const C blanks[] = {C(' '), C('\n'), C('\r'), C('\t'), C(0)};
  size_t begin = left ? text.find_first_not_of(blanks) : 0;
  if (begin == S::npos) return S();
  size_t end = right ? text.find_last_not_of(blanks) + 1 : text.size();
  return text.substr(begin, end - begin);
}

template <typename S>
void SplitOf(const S& text, const S& delimiter, std::vector<S>* pieces) {
  size_t at = 0;
  while (at < text.size()) {
    size_t next = delimiter.empty() ? S::npos : text.find(delimiter, at);
    if (next == S::npos) {
      pieces->push_back(text.substr(at));
      return;
    }
    pieces->push_back(text.substr(at, next - at));
    at = next + delimiter.size();
  }
}

}  // namespace

std::string CTextUtil::TrimLeft(const std::string& text) { return TrimOf(text, true, false); }
std::string CTextUtil::TrimRight(const std::string& text) { return TrimOf(text, false, true); }
std::string CTextUtil::Trim(const std::string& text) { return TrimOf(text, true, true); }
std::wstring CTextUtil::TrimLeft(const std::wstring& text) { return TrimOf(text, true, false); }
std::wstring CTextUtil::TrimRight(const std::wstring& text) { return TrimOf(text, false, true); }
std::wstring CTextUtil::Trim(const std::wstring& text) { return TrimOf(text, true, true); }

void CTextUtil::Split(const std::string& text, const std::string& delimiter, std::vector<std::string>* pieces) {
  SplitOf(text, delimiter, pieces);
}

void CTextUtil::Split(const std::wstring& text, const std::wstring& delimiter, std::vector<std::wstring>* pieces) {
  SplitOf(text, delimiter, pieces);
}

std::wstring CTextUtil::NewGuidText() {
  std::wstring text = CreateGuidString();
  if (text.empty()) return {};
  std::wstring out;
  for (wchar_t c : text.substr(1, text.size() - 2)) out += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return out;
}
