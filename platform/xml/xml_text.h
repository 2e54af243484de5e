#pragma once
// Text forms of the values our XML classes read and write, shared by every family of
// node wrappers: numbers as the C runtime formats and reads them (independent of the
// process locale), Base64, XPath string literals, file checks, and diagnostics.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/hresult.h"

// Reading numbers: leading white space is skipped, a sign is accepted and reading stops
// at the first character that does not belong to the number; no number gives 0. Values
// out of range are clamped (unsigned values wrap like the runtime's wcstoul).
int32_t XmlTextToInt32(std::wstring_view text);
int64_t XmlTextToInt64(std::wstring_view text);
uint32_t XmlTextToUInt32(std::wstring_view text);
double XmlTextToDouble(std::wstring_view text);

std::wstring XmlFormatInt32(int32_t value);    // "%d"
std::wstring XmlFormatInt64(int64_t value);    // "%I64d"
std::wstring XmlFormatUInt32(uint32_t value);  // "%lu"
std::wstring XmlFormatFixed(double value);     // "%f"
std::wstring XmlFormatExponent(double value);  // "%e"

// "1" and "0" (the flags of our XML files); FALSE for any other text.
BOOL XmlTextToFlag(std::wstring_view text, bool* value);

// One typed kind of value: how it is written and read back.
template <class T>
struct XmlValueText;
template <>
struct XmlValueText<int32_t> {
  static std::wstring Format(int32_t v) { return XmlFormatInt32(v); }
  static int32_t Parse(std::wstring_view t) { return XmlTextToInt32(t); }
};
template <>
struct XmlValueText<int64_t> {
  static std::wstring Format(int64_t v) { return XmlFormatInt64(v); }
  static int64_t Parse(std::wstring_view t) { return XmlTextToInt64(t); }
};
template <>
struct XmlValueText<long long> {
  static std::wstring Format(long long v) { return XmlFormatInt64(v); }
  static long long Parse(std::wstring_view t) { return XmlTextToInt64(t); }
};
template <>
struct XmlValueText<uint32_t> {
  static std::wstring Format(uint32_t v) { return XmlFormatUInt32(v); }
  static uint32_t Parse(std::wstring_view t) { return XmlTextToUInt32(t); }
};
template <>
struct XmlValueText<float> {
  static std::wstring Format(float v) { return XmlFormatFixed(v); }
  static float Parse(std::wstring_view t) { return static_cast<float>(XmlTextToDouble(t)); }
};
template <>
struct XmlValueText<double> {
  static std::wstring Format(double v) { return XmlFormatExponent(v); }
  static double Parse(std::wstring_view t) { return XmlTextToDouble(t); }
};

// A typed value read from its text: the text converted, or, when the text is empty, the
// default as it survives its written form (which `defaultText` receives, for callers that
// write the default back).
template <class T>
T XmlReadTyped(const std::wstring& text, T defaultValue, std::wstring* defaultText = nullptr) {
  if (!text.empty()) return XmlValueText<T>::Parse(text);
  std::wstring written = XmlValueText<T>::Format(defaultValue);
  T value = XmlValueText<T>::Parse(written);
  if (defaultText) *defaultText = std::move(written);
  return value;
}

// Base64 (RFC 4648 alphabet, one line). Decoding skips white space and fails on any
// other character outside the alphabet or on misplaced padding.
std::wstring XmlBase64Encode(const void* bytes, size_t count);
BOOL XmlBase64Decode(std::wstring_view text, std::vector<uint8_t>* bytes);

// Decodes Base64 into a caller's buffer. Without a buffer only `*length` is set (the decoded
// length). With one, `*length` gives its size on entry; a buffer too small is left
// untouched (FALSE, `*length` = the length needed), else the bytes are copied.
BOOL XmlBase64DecodeToBuffer(std::wstring_view text, uint8_t* buffer, int32_t* length);

// "prefix:name", or the name alone for an empty prefix.
std::wstring XmlQualifiedName(std::wstring_view prefix, std::wstring_view name);
// The markup between an element's own start and end tags, taken from its outer markup; the
// whole markup when there is no such pair (an empty element, a text, "").
std::wstring XmlInnerMarkup(const std::wstring& outerXml);

// An XPath 1.0 expression that yields exactly `value`: a quoted literal, or concat()
// of quoted parts when the value holds both kinds of quote.
std::wstring XPathStringLiteral(std::wstring_view value);

// TRUE when `path` is a file (not a folder) that can be opened for reading.
BOOL XmlIsReadableFile(const std::string& path);
// Writes `bytes` to a temporary file beside `path`, flushes it and renames it over `path`.
HRESULT XmlWriteFileReplacing(const std::string& path, std::string_view bytes);

// A message text for an HRESULT of this layer, and the last parser or XPath error seen
// on this thread.
std::wstring XmlErrorText(HRESULT hr);
std::wstring XmlLastErrorDetail();

// Diagnostic lines of the XML classes (the debugger channel of the system they come
// from): written to standard error when VL_XML_TRACE is set, else dropped.
void XmlTrace(std::wstring_view line);
// The line that tells an operation failed: "<operation> failed:<XmlErrorText(hr)>\n".
std::wstring XmlFailureText(std::wstring_view operation, HRESULT hr);
// XmlTrace of that line.
void XmlTraceFailure(std::wstring_view operation, HRESULT hr);
