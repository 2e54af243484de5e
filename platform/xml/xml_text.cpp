#include "platform/xml/xml_text.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "platform/base/file_replace.h"
#include "platform/base/wide.h"
#include "platform/xml/xml_internal.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Skips blanks and reads a sign; returns the position of the first digit.
size_t ReadSign(std::wstring_view t, bool* negative) {
  size_t i = 0;
  while (i < t.size() && IsBlank(t[i])) ++i;
  *negative = false;
  if (i < t.size() && (t[i] == L'+' || t[i] == L'-')) *negative = (t[i++] == L'-');
  return i;
}

// The magnitude of the leading digits, saturated at `limit`; `*overflow` when it was.
uint64_t ReadMagnitude(std::wstring_view t, size_t i, uint64_t limit, bool* overflow) {
  uint64_t v = 0;
  *overflow = false;
  for (; i < t.size() && IsDigit(t[i]); ++i) {
    uint64_t d = static_cast<uint64_t>(t[i] - L'0');
    if (v > (limit - d) / 10) {
      *overflow = true;
      v = limit;
    } else if (!*overflow) {
      v = v * 10 + d;
    }
  }
  return v;
}

std::wstring FormatInteger(int64_t value) {
  char buf[24];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  return std::wstring(buf, r.ptr);
}

// Floating values as printf formats them with six digits, whatever the process locale.
std::wstring FormatFloating(double value, std::chars_format format) {
  char buf[400];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, format, 6);
  return std::wstring(buf, r.ptr);
}

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return c - L'A';
  if (c >= L'a' && c <= L'z') return c - L'a' + 26;
  if (c >= L'0' && c <= L'9') return c - L'0' + 52;
  if (c == L'+') return 62;
  if (c == L'/') return 63;
  return -1;
}

HRESULT HResultFromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
    case EROFS: return E_ACCESSDENIED;
    case ENOMEM: return E_OUTOFMEMORY;
    default: return E_FAIL;
  }
}

thread_local std::wstring t_lastDetail;

}  // namespace

int32_t XmlTextToInt32(std::wstring_view text) {
  int64_t v = XmlTextToInt64(text);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int64_t XmlTextToInt64(std::wstring_view text) {
  bool negative, overflow;
  size_t i = ReadSign(text, &negative);
  uint64_t limit = negative ? static_cast<uint64_t>(INT64_MAX) + 1 : static_cast<uint64_t>(INT64_MAX);
  uint64_t m = ReadMagnitude(text, i, limit, &overflow);
  if (!negative) return static_cast<int64_t>(m);
  return m == limit ? INT64_MIN : -static_cast<int64_t>(m);
}

uint32_t XmlTextToUInt32(std::wstring_view text) {
  bool negative, overflow;
  size_t i = ReadSign(text, &negative);
  uint64_t m = ReadMagnitude(text, i, UINT32_MAX, &overflow);
  if (overflow) return UINT32_MAX;
  uint32_t v = static_cast<uint32_t>(m);
  return negative ? static_cast<uint32_t>(0u - v) : v;
}

double XmlTextToDouble(std::wstring_view text) {
  bool negative;
  size_t i = ReadSign(text, &negative);
  // The longest prefix of the form digits [. digits] [e [sign] digits].
  std::string number;
  size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) number += static_cast<char>(text[i]);
  if (i < text.size() && text[i] == L'.') {
    number += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) number += static_cast<char>(text[i]);
  }
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == L'+' || text[j] == L'-')) exponent += static_cast<char>(text[j++]);
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j) exponent += static_cast<char>(text[j]);
      number += exponent;
    }
  }
  double v = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), v);  // out of range keeps 0 or gives inf
  return negative ? -v : v;
}

std::wstring XmlFormatInt32(int32_t value) { return FormatInteger(value); }
std::wstring XmlFormatInt64(int64_t value) { return FormatInteger(value); }
std::wstring XmlFormatUInt32(uint32_t value) { return FormatInteger(value); }
std::wstring XmlFormatFixed(double value) { return FormatFloating(value, std::chars_format::fixed); }
std::wstring XmlFormatExponent(double value) { return FormatFloating(value, std::chars_format::scientific); }

BOOL XmlTextToFlag(std::wstring_view text, bool* value) {
  if (text == L"1") {
    *value = true;
    return TRUE;
  }
  if (text == L"0") {
    *value = false;
    return TRUE;
  }
  return FALSE;
}

std::wstring XmlBase64Encode(const void* bytes, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  std::wstring out;
  out.reserve((count + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < count; i += 3) {
    uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
    for (int s = 18; s >= 0; s -= 6) out += static_cast<wchar_t>(kBase64Alphabet[(v >> s) & 0x3F]);
  }
  if (i < count) {
    uint32_t v = p[i] << 16;
    if (i + 1 < count) v |= p[i + 1] << 8;
    out += static_cast<wchar_t>(kBase64Alphabet[(v >> 18) & 0x3F]);
    out += static_cast<wchar_t>(kBase64Alphabet[(v >> 12) & 0x3F]);
    out += i + 1 < count ? static_cast<wchar_t>(kBase64Alphabet[(v >> 6) & 0x3F]) : L'=';
    out += L'=';
  }
  return out;
}

BOOL XmlBase64Decode(std::wstring_view text, std::vector<uint8_t>* bytes) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t acc = 0;
  int have = 0, padding = 0;
  for (wchar_t c : text) {
    if (IsBlank(c)) continue;
    if (c == L'=') {
      // Padding only completes the last group of four.
      if (have < 2 || ++padding + have > 4) return FALSE;
      continue;
    }
    int v = Base64Value(c);
    if (v < 0 || padding > 0) return FALSE;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    if (++have == 4) {
      out.push_back(static_cast<uint8_t>(acc >> 16));
      out.push_back(static_cast<uint8_t>(acc >> 8));
      out.push_back(static_cast<uint8_t>(acc));
      acc = 0;
      have = 0;
    }
  }
  if (have == 1) return FALSE;
  if (have > 0 && padding > 0 && have + padding != 4) return FALSE;
  if (have == 2) out.push_back(static_cast<uint8_t>(acc >> 4));
  if (have == 3) {
    out.push_back(static_cast<uint8_t>(acc >> 10));
    out.push_back(static_cast<uint8_t>(acc >> 2));
  }
  bytes->swap(out);
  return TRUE;
}

BOOL XmlBase64DecodeToBuffer(std::wstring_view text, uint8_t* buffer, int32_t* length) {
  if (!length) return FALSE;
  std::vector<uint8_t> bytes;
  if (!XmlBase64Decode(text, &bytes)) return FALSE;
  int32_t capacity = *length;
  *length = static_cast<int32_t>(bytes.size());
  if (!buffer) return TRUE;
  if (capacity < *length) return FALSE;
  std::copy(bytes.begin(), bytes.end(), buffer);
  return TRUE;
}

std::wstring XmlQualifiedName(std::wstring_view prefix, std::wstring_view name) {
  std::wstring out(prefix);
  if (!out.empty()) out += L':';
  return out.append(name);
}

std::wstring XmlInnerMarkup(const std::wstring& outerXml) {
  size_t first = outerXml.find(L'>');
  size_t last = outerXml.rfind(L'<');
  if (first != std::wstring::npos && last != std::wstring::npos && first > 0 && last > 0 && first < last)
    return outerXml.substr(first + 1, last - first - 1);
  return outerXml;
}

std::wstring XPathStringLiteral(std::wstring_view value) {
  if (value.find(L'\'') == std::wstring_view::npos) return L"'" + std::wstring(value) + L"'";
  if (value.find(L'"') == std::wstring_view::npos) return L"\"" + std::wstring(value) + L"\"";
  std::wstring out = L"concat(";
  bool first = true;
  auto add = [&](const std::wstring& part) {
    if (!first) out += L", ";
    out += part;
    first = false;
  };
  size_t start = 0;
  while (start <= value.size()) {
    size_t quote = value.find(L'\'', start);
    size_t end = quote == std::wstring_view::npos ? value.size() : quote;
    if (end > start) add(L"'" + std::wstring(value.substr(start, end - start)) + L"'");
    if (quote == std::wstring_view::npos) break;
    add(L"\"'\"");
    start = quote + 1;
  }
  return out + L")";
}

BOOL XmlIsReadableFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FALSE;
  struct stat st;
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular ? TRUE : FALSE;
}

HRESULT XmlWriteFileReplacing(const std::string& path, std::string_view bytes) {
  if (path.empty()) return E_INVALIDARG;
  return WriteFileReplacing(path, bytes) ? S_OK : HResultFromErrno(errno);
}

std::wstring XmlErrorText(HRESULT hr) {
  switch (hr) {
    case S_OK: return L"The operation completed successfully.";
    case S_FALSE: return L"Nothing was found.";
    case E_FAIL: return L"Unspecified error";
    case E_POINTER: return L"Invalid pointer";
    case E_INVALIDARG: return L"The parameter is incorrect.";
    case E_OUTOFMEMORY: return L"Not enough memory resources are available to complete this operation.";
    case E_ACCESSDENIED: return L"Access is denied.";
    case E_UNEXPECTED: return L"Catastrophic failure";
    case HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND): return L"The system cannot find the file specified.";
    case HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND): return L"The system cannot find the path specified.";
    default: {
      wchar_t buf[40];
      swprintf(buf, 40, L"Error 0x%08X", static_cast<unsigned>(hr));
      return buf;
    }
  }
}

std::wstring XmlLastErrorDetail() { return t_lastDetail; }

void XmlTrace(std::wstring_view line) {
  static const bool enabled = getenv("VL_XML_TRACE") != nullptr;
  if (!enabled) return;
  std::string text = WideToUtf8(line);
  fwrite(text.data(), 1, text.size(), stderr);
}

std::wstring XmlFailureText(std::wstring_view operation, HRESULT hr) {
  return std::wstring(operation) + L" failed:" + XmlErrorText(hr) + L"\n";
}

void XmlTraceFailure(std::wstring_view operation, HRESULT hr) { XmlTrace(XmlFailureText(operation, hr)); }

namespace vl_xml {
void SetLastDetail(std::wstring detail) { t_lastDetail = std::move(detail); }
}  // namespace vl_xml
