#include "client/common/text/textutil.h"

#include <cwctype>
#include <fstream>

#include "platform/base/wide.h"

std::wstring IntToWString(int value) { return std::to_wstring(value); }

std::wstring UIntToWString(unsigned int value) { return std::to_wstring(value); }

std::vector<std::wstring> SplitString(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> pieces;
  size_t i = 0;
  while (i < text.size()) {
    size_t next = text.find(separator, i);
    if (next == std::wstring::npos) next = text.size();
    if (next > i) pieces.push_back(text.substr(i, next - i));
    i = next + 1;
  }
  return pieces;
}

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  return true;
}

namespace {

// The file-name part of a path, and the long-part cut used for menu items.
std::wstring FileNamePart(const std::wstring& path) { return path.substr(path.find_last_of(L'/') + 1); }

std::wstring CutLongPart(const std::wstring& part) {
  if (part.size() <= 259) return part;
  return part.substr(0, 127) + L"..." + part.substr(part.size() - 130);
}

// Fits the path into `max` characters: the start of its folder, "...", and its file name,
// or the file name cut with "..." when the name alone is too long.
std::wstring CompactPath(const std::wstring& path, size_t max) {
  if (path.size() <= max) return path;
  const std::wstring dots = L"...";
  if (max <= dots.size()) return dots.substr(0, max);
  std::wstring name = FileNamePart(path);
  if (name.size() + dots.size() + 1 > max) return name.substr(0, max - dots.size()) + dots;
  size_t keep = max - dots.size() - 1 - name.size();
  return path.substr(0, keep) + dots + L"/" + name;
}

}  // namespace

bool IsWordInList(const wchar_t* word, const wchar_t* list) {
  if (word == nullptr || list == nullptr || *word == L'\0') return false;
  std::wstring_view wanted(word);
  const wchar_t* p = list;
  while (*p) {
    while (*p == L' ') ++p;
    const wchar_t* start = p;
    while (*p && *p != L' ') ++p;
    if (p > start && EqualsIgnoringCase(std::wstring_view(start, static_cast<size_t>(p - start)), wanted)) return true;
  }
  return false;
}

std::wstring StripMenuText(const wchar_t* text, BOOL keepAmpersands) {
  std::wstring out;
  if (text == nullptr) return out;
  for (const wchar_t* p = text; *p && *p != L'\t'; ++p)
    if (*p != L'&' || keepAmpersands) out += *p;
  return out;
}

std::wstring FormatRecentFileItem(int maxLength, unsigned int index, const std::wstring& path) {
  std::wstring item;
  if (index < 9)
    item = L"&" + std::to_wstring(index + 1);
  else if (index == 9)
    item = L"1&0";
  else
    item = std::to_wstring(static_cast<unsigned long>(index) + 1);
  item += L": ";
  if (maxLength >= 1)
    item += CompactPath(path, static_cast<size_t>(maxLength));
  else
    item += CutLongPart(maxLength == 0 ? FileNamePart(path) : path);
  return item;
}

BOOL AppendTextLine(const std::wstring& path, const char* text) {
  std::ofstream out(WideToUtf8(path), std::ios::binary | std::ios::app);
  if (!out) return FALSE;
  std::string line;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\n') line += '\r';
    line += *p;
  }
  line += "\r\n";
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.flush();
  return out ? TRUE : FALSE;
}

int IsAccessViolation(DWORD code) { return code == 0xC0000005u ? 1 : 0; }
