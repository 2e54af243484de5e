#include "platform/user/acctree.h"

#include <cstdint>
#include <cwchar>

namespace {

constexpr size_t kFields = 5;

void AppendEscaped(std::wstring* out, const std::wstring& text) {
  for (wchar_t c : text) {
    switch (c) {
      case L'\\': *out += L"\\\\"; break;
      case L'\t': *out += L"\\t"; break;
      case L'\n': *out += L"\\n"; break;
      case L'\r': *out += L"\\r"; break;
      default: *out += c;
    }
  }
}

std::wstring Unescaped(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[++i]) {
      case L't': out += L'\t'; break;
      case L'n': out += L'\n'; break;
      case L'r': out += L'\r'; break;
      default: out += text[i];
    }
  }
  return out;
}

bool ReadLong(const std::wstring& field, LONG* value) {
  if (field.empty()) return false;
  wchar_t* end = nullptr;
  long long v = std::wcstoll(field.c_str(), &end, 10);
  if (*end || v < INT32_MIN || v > INT32_MAX) return false;
  *value = static_cast<LONG>(v);
  return true;
}

}  // namespace

std::wstring VlFormatAccTree(const std::vector<VlAccNode>& nodes) {
  std::wstring text;
  for (const VlAccNode& node : nodes) {
    text +=
        std::to_wstring(node.parent) + L'\t' + std::to_wstring(node.role) + L'\t' + std::to_wstring(node.key) + L'\t';
    AppendEscaped(&text, node.name);
    text += L'\t';
    AppendEscaped(&text, node.description);
    text += L'\n';
  }
  return text;
}

std::vector<VlAccNode> VlParseAccTree(const std::wstring& text) {
  std::vector<VlAccNode> nodes;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::vector<std::wstring> fields;
    size_t from = start;
    for (size_t tab; fields.size() + 1 < kFields && (tab = text.find(L'\t', from)) < end; from = tab + 1)
      fields.push_back(text.substr(from, tab - from));
    fields.push_back(text.substr(from, end - from));
    VlAccNode node;
    const LONG count = static_cast<LONG>(nodes.size());
    if (fields.size() != kFields || !ReadLong(fields[0], &node.parent) || !ReadLong(fields[1], &node.role) ||
        !ReadLong(fields[2], &node.key) || (count == 0 ? node.parent != -1 : node.parent < 0 || node.parent >= count))
      break;
    node.name = Unescaped(fields[3]);
    node.description = Unescaped(fields[4]);
    nodes.push_back(std::move(node));
    start = end + 1;
  }
  return nodes;
}
