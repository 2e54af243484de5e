#include "client/common/regexcommon/regexcommon.h"

#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

#include <string>

#include "client/common/log/log.h"
#include "platform/base/wide.h"

static_assert(sizeof(wchar_t) == sizeof(PCRE2_UCHAR), "wide text is matched as 32-bit units");

namespace {

// Bounds for one match: enough for any sensible identification pattern on a page's text,
// small enough that catastrophic backtracking ends in well under a second.
constexpr uint32_t kMatchLimit = 5000000;
constexpr uint32_t kDepthLimit = 100000;
constexpr uint32_t kHeapLimitKib = 64 * 1024;

PCRE2_SPTR Units(const std::wstring& s) { return reinterpret_cast<PCRE2_SPTR>(s.data()); }

std::string PcreMessage(int code) {
  PCRE2_UCHAR buffer[256];
  int n = pcre2_get_error_message(code, buffer, 256);
  if (n < 0) return "error " + std::to_string(code);
  return WideToUtf8(std::wstring(reinterpret_cast<const wchar_t*>(buffer), static_cast<size_t>(n)));
}

class Regex {
 public:
  ~Regex() {
    pcre2_match_data_free(m_data);
    pcre2_match_context_free(m_context);
    pcre2_code_free(m_code);
  }

  HRESULT Compile(const std::wstring& pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    m_code = pcre2_compile(Units(pattern), pattern.size(),
                           PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_BSUX, &error, &offset,
                           nullptr);
    if (m_code == nullptr) {
      VL_LOG_ERROR("regular expression rejected at " + std::to_string(offset) + ": " + PcreMessage(error) +
                   ", pattern: " + WideToUtf8(pattern));
      return error == PCRE2_ERROR_NOMEMORY ? E_OUTOFMEMORY : E_REGEX_SYNTAX;
    }
    m_data = pcre2_match_data_create_from_pattern(m_code, nullptr);
    m_context = pcre2_match_context_create(nullptr);
    if (m_data == nullptr || m_context == nullptr) return E_OUTOFMEMORY;
    pcre2_set_match_limit(m_context, kMatchLimit);
    pcre2_set_depth_limit(m_context, kDepthLimit);
    pcre2_set_heap_limit(m_context, kHeapLimitKib);
    return S_OK;
  }

  // Looks for a match from `start`: S_OK and the match's bounds, S_FALSE for none.
  HRESULT Find(const std::wstring& text, size_t start) {
    int rc = pcre2_match(m_code, Units(text), text.size(), start, 0, m_data, m_context);
    if (rc >= 0) {
      m_ovector = pcre2_get_ovector_pointer(m_data);
      return S_OK;
    }
    if (rc == PCRE2_ERROR_NOMATCH) return S_FALSE;
    VL_LOG_ERROR("regular expression gave up: " + PcreMessage(rc));
    return rc == PCRE2_ERROR_NOMEMORY ? E_OUTOFMEMORY : E_REGEX_TOO_COMPLEX;
  }

  size_t Begin(int group = 0) const { return m_ovector[2 * group]; }
  size_t End(int group = 0) const { return m_ovector[2 * group + 1]; }
  bool Has(int group) const {
    return group < static_cast<int>(pcre2_get_ovector_count(m_data)) && m_ovector[2 * group] != PCRE2_UNSET;
  }
  int GroupCount() const {
    uint32_t n = 0;
    pcre2_pattern_info(m_code, PCRE2_INFO_CAPTURECOUNT, &n);
    return static_cast<int>(n);
  }

  // The replacement with its "$" references filled from the current match.
  std::wstring Expand(const std::wstring& text, const std::wstring& replacement) const {
    std::wstring out;
    const int groups = GroupCount();
    for (size_t i = 0; i < replacement.size(); ++i) {
      wchar_t c = replacement[i];
      wchar_t next = i + 1 < replacement.size() ? replacement[i + 1] : 0;
      if (c != L'$' || next == 0) {
        out += c;
        continue;
      }
      if (next == L'$') {
        out += L'$';
      } else if (next == L'&') {
        out.append(text, Begin(), End() - Begin());
      } else if (next == L'`') {
        out.append(text, 0, Begin());
      } else if (next == L'\'') {
        out.append(text, End(), std::wstring::npos);
      } else if (next >= L'0' && next <= L'9') {
        int n = next - L'0';
        size_t used = 1;
        wchar_t third = i + 2 < replacement.size() ? replacement[i + 2] : 0;
        if (third >= L'0' && third <= L'9' && n * 10 + (third - L'0') <= groups && n * 10 + (third - L'0') > 0) {
          n = n * 10 + (third - L'0');
          used = 2;
        }
        if (n == 0 || n > groups) {
          out += c;  // not a group: kept as written
          continue;
        }
        if (Has(n)) out.append(text, Begin(n), End(n) - Begin(n));
        i += used;
        continue;
      } else {
        out += c;
        continue;
      }
      ++i;
    }
    return out;
  }

 private:
  pcre2_code* m_code = nullptr;
  pcre2_match_data* m_data = nullptr;
  pcre2_match_context* m_context = nullptr;
  PCRE2_SIZE* m_ovector = nullptr;
};

// The new text of one match for RegexRenumber; the match itself when nothing changes.
std::wstring Renumbered(const std::wstring& match, const std::wstring& marker, int offset) {
  size_t at = marker.empty() ? std::wstring::npos : match.find(marker);
  if (at == std::wstring::npos) at = 0;
  size_t digits = match.find_first_of(L"0123456789", at);
  if (digits == std::wstring::npos) return match;
  size_t end = match.find_first_not_of(L"0123456789", digits);
  if (end == std::wstring::npos) end = match.size();
  if (end - digits > 9) return match;  // not a number we renumber
  long long value = std::stoll(match.substr(digits, end - digits)) - offset;
  if (value < 1) return match;
  return match.substr(0, digits) + std::to_wstring(value) + match.substr(end);
}

}  // namespace

HRESULT RegexIsMatch(const std::wstring& text, const std::wstring& pattern, VARIANT_BOOL* result) {
  if (result == nullptr) return E_POINTER;
  if (text == pattern) {
    *result = VARIANT_TRUE;
    return S_OK;
  }
  Regex regex;
  HRESULT hr = regex.Compile(pattern);
  if (FAILED(hr)) return hr;
  hr = regex.Find(text, 0);
  if (FAILED(hr)) return hr;
  *result = hr == S_OK ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT RegexGetMatch(const std::wstring& text, const std::wstring& pattern, std::wstring* result) {
  if (result == nullptr) return E_POINTER;
  Regex regex;
  HRESULT hr = regex.Compile(pattern);
  if (SUCCEEDED(hr)) hr = regex.Find(text, 0);
  if (hr == S_OK)
    *result = text.substr(regex.Begin(), regex.End() - regex.Begin());
  else if (hr == S_FALSE)
    result->clear();
  return hr;
}

HRESULT RegexReplace(std::wstring* text, const std::wstring& pattern, const std::wstring& replacement) {
  if (text == nullptr) return E_POINTER;
  Regex regex;
  HRESULT hr = regex.Compile(pattern);
  if (SUCCEEDED(hr)) hr = regex.Find(*text, 0);
  if (hr != S_OK) return FAILED(hr) ? hr : S_OK;
  std::wstring replaced = text->substr(0, regex.Begin()) + regex.Expand(*text, replacement) + text->substr(regex.End());
  text->swap(replaced);
  return S_OK;
}

HRESULT RegexRenumber(std::wstring* text, const std::wstring& pattern, const std::wstring& marker, int offset) {
  if (text == nullptr) return E_POINTER;
  Regex regex;
  HRESULT hr = regex.Compile(pattern);
  if (FAILED(hr)) return hr;
  std::wstring out;
  size_t copied = 0, from = 0;
  while (from <= text->size()) {
    hr = regex.Find(*text, from);
    if (FAILED(hr)) return hr;
    if (hr == S_FALSE) break;
    size_t begin = regex.Begin(), end = regex.End();
    out.append(*text, copied, begin - copied);
    out += Renumbered(text->substr(begin, end - begin), marker, offset);
    copied = end;
    from = end > begin ? end : end + 1;  // an empty match moves on by one character
  }
  out.append(*text, copied, std::wstring::npos);
  text->swap(out);
  return S_OK;
}
