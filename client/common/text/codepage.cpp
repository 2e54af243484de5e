#include "client/common/text/codepage.h"

#include <errno.h>
#include <iconv.h>

#include <cstring>
#include <string_view>

#include "platform/base/wide.h"

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

bool IsUtf8(UINT cp) { return cp == CP_UTF8 || cp <= CP_THREAD_ACP; }

// The iconv name of a code page identifier; empty when we know none.
std::string IconvName(UINT cp) {
  switch (cp) {
    case 936: return "CP936";
    case 54936: return "GB18030";
    case 950: return "BIG5";
    case 932: return "CP932";
    case 949: return "CP949";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
  }
  if (cp >= 28591 && cp <= 28599) return "ISO-8859-" + std::to_string(cp - 28590);
  if ((cp >= 1250 && cp <= 1258) || cp == 437 || cp == 850 || cp == 866 || cp == 874) return "CP" + std::to_string(cp);
  return {};
}

// Unfinished: valid so far, but the input ends inside a character.
enum class Outcome { Ok, Invalid, Unfinished, Unknown };

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    BYTE b = static_cast<BYTE>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    if (!IsUtf8LeadByte(b)) return false;
    int trail = GetUtf8TrailCount(b);
    if (i + trail >= s.size()) return false;
    BYTE lo = 0x80, hi = 0xBF;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
    BYTE second = static_cast<BYTE>(s[i + 1]);
    if (second < lo || second > hi) return false;
    for (int k = 2; k <= trail; ++k)
      if (!IsUtf8TrailByte(static_cast<BYTE>(s[i + k]))) return false;
    i += trail + 1;
  }
  return true;
}

bool IsValidWide(std::wstring_view w) {
  for (wchar_t c : w) {
    auto u = static_cast<char32_t>(c);
    if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) return false;
  }
  return true;
}

// One iconv conversion, in chunks. Lenient: an invalid input unit becomes `replacement` and
// is skipped; an unfinished sequence at the end becomes one replacement. Strict: an invalid
// unit fails; an unfinished end stops with what came before it converted, its number of
// input units in *unfinished.
template <typename In, typename Out>
Outcome RunIconv(const char* to, const char* from, const In* in, size_t inUnits, bool strict, Out replacement,
                 std::basic_string<Out>* out, size_t* unfinished = nullptr) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return Outcome::Unknown;
  char* src = const_cast<char*>(reinterpret_cast<const char*>(in));
  size_t srcLeft = inUnits * sizeof(In);
  Out chunk[1024];
  Outcome result = Outcome::Ok;
  while (srcLeft > 0) {
    char* dst = reinterpret_cast<char*>(chunk);
    size_t dstLeft = sizeof chunk;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out->append(chunk, static_cast<size_t>(dst - reinterpret_cast<char*>(chunk)) / sizeof(Out));
    if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
    if (strict) {
      result = errno == EINVAL ? Outcome::Unfinished : Outcome::Invalid;
      if (unfinished) *unfinished = srcLeft / sizeof(In);
      break;
    }
    out->push_back(replacement);
    if (errno == EINVAL) break;
    src += sizeof(In);
    srcLeft -= sizeof(In);
  }
  iconv_close(cd);
  return result;
}

Outcome Decode(UINT cp, std::string_view bytes, bool strict, std::wstring* out, size_t* unfinished = nullptr) {
  out->clear();
  if (IsUtf8(cp)) {
    if (strict && !IsValidUtf8(bytes)) return Outcome::Invalid;
    *out = Utf8ToWide(bytes);
    return Outcome::Ok;
  }
  std::string name = IconvName(cp);
  if (name.empty()) return Outcome::Unknown;
  return RunIconv<char, wchar_t>("WCHAR_T", name.c_str(), bytes.data(), bytes.size(), strict, kReplacement, out,
                                 unfinished);
}

Outcome Encode(UINT cp, std::wstring_view wide, bool strict, std::string* out) {
  out->clear();
  if (IsUtf8(cp)) {
    if (strict && !IsValidWide(wide)) return Outcome::Invalid;
    *out = WideToUtf8(wide);
    return Outcome::Ok;
  }
  std::string name = IconvName(cp);
  if (name.empty()) return Outcome::Unknown;
  return RunIconv<wchar_t, char>(name.c_str(), "WCHAR_T", wide.data(), wide.size(), strict, '?', out);
}

// The bytes are the start of one well-led character that more bytes would complete.
bool IsUnfinishedUtf8Char(const BYTE* b, int n) {
  if (!IsUtf8LeadByte(b[0]) || n >= GetUtf8TrailCount(b[0]) + 1) return false;
  for (int k = 1; k < n; ++k)
    if (!IsUtf8TrailByte(b[k])) return false;
  return true;
}

std::wstring DecodeLeniently(UINT cp, std::string_view bytes) {
  std::wstring w;
  Decode(cp, bytes, false, &w);
  return w;
}

}  // namespace

CCodePageConverter& CCodePageConverter::GetInstance() {
  static CCodePageConverter converter;
  return converter;
}

std::wstring CCodePageConverter::ToWideN(const char* text, UINT codePage, int length, int* count, int* tail) const {
  if (text == nullptr || length == 0 || length < -1 || (length == -1 && *text == '\0')) return {};
  std::wstring result;
  int held = 0;
  if (length == -1) {
    bool known = Decode(codePage, text, false, &result) != Outcome::Unknown;
    if (count) *count = known ? static_cast<int>(result.size()) + 1 : 0;
    if (tail) *tail = 0;
    return result;
  }
  const std::string_view bytes(text, static_cast<size_t>(length));
  const BYTE* b = reinterpret_cast<const BYTE*>(text);
  Outcome outcome;
  if (IsUtf8(codePage)) {
    int start = FindLastUtf8CharStart(b, length - 1);
    if (!IsCompleteUtf8Char(b + start, length - start) && (start != 0 || IsUnfinishedUtf8Char(b, length)))
      held = length - start;
    outcome = Decode(codePage, bytes.substr(0, static_cast<size_t>(length - held)), false, &result);
  } else {
    // Strictly first: input that ends inside a character holds those bytes back; input
    // that is invalid elsewhere is converted leniently as a whole.
    size_t unfinished = 0;
    outcome = Decode(codePage, bytes, true, &result, &unfinished);
    if (outcome == Outcome::Unfinished) {
      held = static_cast<int>(unfinished);
      outcome = Outcome::Ok;
    } else if (outcome == Outcome::Invalid) {
      outcome = Decode(codePage, bytes, false, &result);
    }
  }
  if (outcome == Outcome::Unknown) {
    result.clear();
    held = 0;
  }
  if (count) *count = static_cast<int>(result.size());
  if (tail) *tail = held;
  return result;
}

std::wstring CCodePageConverter::ToWide(const char* text, UINT codePage, int* start, int* end) const {
  if (text == nullptr) return {};
  std::wstring result;
  if (Decode(codePage, text, false, &result) == Outcome::Unknown) {
    *start = *end = 0;
    return {};
  }
  if (start == nullptr || end == nullptr) return result;
  const size_t bytes = strlen(text);
  const size_t n = result.size() + 1;  // with the terminator
  // Compared as unsigned numbers: a negative position lies outside the text.
  const size_t from = static_cast<unsigned>(*start), to = static_cast<unsigned>(*end);
  if (from < bytes && to <= bytes) {
    size_t s = DecodeLeniently(codePage, std::string_view(text, from)).size();
    size_t e = DecodeLeniently(codePage, std::string_view(text, to)).size();
    if (s >= n || e >= n) s = e = 0;
    *start = static_cast<int>(s);
    *end = static_cast<int>(e);
  }
  return result;
}

std::string CCodePageConverter::ToMultiByte(const wchar_t* text, UINT codePage, int length, int* count) const {
  if (text == nullptr || length == 0 || length < -1) return {};
  std::wstring_view wide =
      length == -1 ? std::wstring_view(text) : std::wstring_view(text, static_cast<size_t>(length));
  std::string result;
  if (Encode(codePage, wide, false, &result) == Outcome::Unknown) return {};
  if (count) *count = static_cast<int>(result.size()) + (length == -1 ? 1 : 0);
  return result;
}

std::string CCodePageConverter::ToMultiBytePos(const wchar_t* text, UINT codePage, int* start, int* end) const {
  if (text == nullptr) return {};
  std::string result;
  const std::wstring_view wide(text);
  if (Encode(codePage, wide, false, &result) == Outcome::Unknown || result.empty()) return {};
  if (start == nullptr || end == nullptr) return result;
  const int chars = static_cast<int>(wide.size());
  const size_t n = result.size() + 1;
  if (*start < chars && *end < chars && *start >= 0 && *end >= 0) {
    std::string part;
    Encode(codePage, wide.substr(0, static_cast<size_t>(*start)), false, &part);
    size_t s = part.size();
    Encode(codePage, wide.substr(0, static_cast<size_t>(*end)), false, &part);
    size_t e = part.size();
    if (s >= n || e >= n) s = e = 0;
    *start = static_cast<int>(s);
    *end = static_cast<int>(e);
  }
  return result;
}

std::string CCodePageConverter::Convert(UINT from, UINT to, const char* text, int length, int* count, int* tail) const {
  std::wstring wide = ToWideN(text, from, length, nullptr, tail);
  if (wide.empty()) {
    if (count) *count = 0;
    return {};
  }
  return ToMultiByte(wide.c_str(), to, length == -1 ? -1 : static_cast<int>(wide.size()), count);
}

std::wstring MultiByteToWString(const std::string& text, UINT codePage) {
  std::wstring result;
  if (Decode(codePage, text, true, &result) != Outcome::Ok) result.clear();
  return result;
}

std::string WStringToMultiByte(const std::wstring& text, UINT codePage) {
  std::string result;
  if (Encode(codePage, text, true, &result) != Outcome::Ok) result.clear();
  return result;
}

int GetUtf8TrailCount(BYTE b) {
  if (b >= 0xF0) return 3;
  if (b >= 0xE0) return 2;
  if (b >= 0xC0) return 1;
  return 0;
}

bool IsCompleteUtf8Char(const BYTE* bytes, int n) {
  if (bytes == nullptr || n <= 0) return false;
  if (bytes[0] < 0x80) return true;
  if (bytes[0] <= 0xC1 || bytes[0] >= 0xF5) return false;
  int trail = GetUtf8TrailCount(bytes[0]);
  if (n < trail + 1) return false;
  for (int k = 1; k <= trail; ++k)
    if (!IsUtf8TrailByte(bytes[k])) return false;
  return true;
}

int FindLastUtf8CharStart(const BYTE* bytes, int last) {
  int i = last;
  for (int steps = 0; steps < 5 && i > 0 && IsUtf8TrailByte(bytes[i]); ++steps) --i;
  return i;
}
