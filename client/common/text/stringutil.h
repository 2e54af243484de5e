#pragma once
// CTextUtil: stateless string operations of the input layer: UTF-8 to wide and back
// (cut at an embedded zero), printf-style formatting, terminated character buffers,
// trimming (blank, tab, line feed, carriage return), splitting, GUID text.
#include <string>
#include <vector>

class CTextUtil {
 public:
  static std::wstring ToWide(const std::string& utf8);
  static std::string ToNarrow(const std::wstring& wide);

  static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static std::wstring FormatW(const wchar_t* format, ...);

  // The string's characters followed by a terminating zero.
  static std::vector<char> ToBuffer(const std::string& text);
  static std::vector<wchar_t> ToBuffer(const std::wstring& text);

  static std::string TrimLeft(const std::string& text);
  static std::string TrimRight(const std::string& text);
  static std::string Trim(const std::string& text);
  static std::wstring TrimLeft(const std::wstring& text);
  static std::wstring TrimRight(const std::wstring& text);
  static std::wstring Trim(const std::wstring& text);

  // Appends the pieces between delimiters to *pieces: empty pieces between two delimiters
  // and before a leading one are kept, none after a trailing one; an empty text gives none.
  static void Split(const std::string& text, const std::string& delimiter, std::vector<std::string>* pieces);
  static void Split(const std::wstring& text, const std::wstring& delimiter, std::vector<std::wstring>* pieces);

  // A new GUID as lower-case hexadecimal with hyphens, without braces.
  static std::wstring NewGuidText();
};
