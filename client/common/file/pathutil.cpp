#include "client/common/file/pathutil.h"

std::wstring GetParentPath(const std::wstring& path) {
  size_t i = path.rfind(L'/');
  if (i == std::wstring::npos) return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : std::wstring();
  if (i == 2 && path[1] == L':') return path.substr(0, 3);
  if (i == 0) return path.size() > 1 ? L"/" : std::wstring();
  return path.substr(0, i);
}

std::wstring GetFileName(const std::wstring& path) {
  const size_t slash = path.rfind(L'/');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring JoinPath(std::wstring& first, const std::wstring& second) {
  if (first.empty()) {
    first = second.empty() ? L"/" : second;
    return first;
  }
  const bool firstEnds = first.back() == L'/';
  const bool secondStarts = !second.empty() && second.front() == L'/';
  if (firstEnds && secondStarts)
    first.append(second, 1, std::wstring::npos);
  else if (firstEnds || secondStarts)
    first += second;
  else
    first += L"/" + second;
  return first;
}

std::wstring ReplaceExtension(const std::wstring& path, const std::wstring& extension) {
  const size_t slash = path.find_last_of(L"/\\");
  const size_t dot = path.rfind(L'.');
  const bool inName = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
  return (inName ? path.substr(0, dot) : path) + extension;
}
