#include "client/win/mestrel/data/propertylist.h"

#include <cwchar>

#include "client/common/log/log.h"
#include "client/common/text/hashmap.h"
#include "client/win/mestrel/report/errorcodes.h"

namespace {

constexpr size_t kMaxEntries = 999;
constexpr size_t kMaxName = 99;
constexpr size_t kMaxValue = 99999;

std::wstring Padded(size_t number, int width) {
  wchar_t text[16];
  std::swprintf(text, 16, L"%0*zu", width, number);
  return text;
}

// The next `count` units from `at` (fewer at the end of the text).
std::wstring Take(const std::wstring& text, size_t* at, size_t count) {
  std::wstring piece = *at < text.size() ? text.substr(*at, count) : std::wstring();
  *at += piece.size();
  return piece;
}

size_t NumberOf(const std::wstring& digits) {
  size_t number = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') break;
    number = number * 10 + static_cast<size_t>(c - L'0');
  }
  return number;
}

// The root's direct child elements of one name, in order, until `visit` returns true.
template <class Visit>
bool ForEachChild(const XmlNode& parent, const wchar_t* name, Visit visit) {
  for (XmlNode child = parent.FirstChild(); child; child = child.NextSibling())
    if (child.NodeType() == NODE_ELEMENT && child.NodeName() == name && visit(child)) return true;
  return false;
}

std::wstring AttributeOf(const XmlNode& node, const wchar_t* name) {
  std::wstring value;
  node.GetAttribute(name, &value);
  return value;
}

bool FindNamed(const XmlNode& parent, const wchar_t* element, const std::wstring& name, XmlNode* found) {
  return ForEachChild(parent, element, [&](const XmlNode& child) {
    if (AttributeOf(child, L"name") != name) return false;
    *found = child;
    return true;
  });
}

}  // namespace

void ReadProperties(const std::wstring& description, CHashMap* properties) {
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(description, &document)) || document.DocumentElement().IsNull()) {
    VL_LOG_INFO(L"加载Xml字符串失败！");
    return;
  }
  XmlNode list = document.AsNode().SelectSingleNode(L"//Object/Properties");
  if (list.IsNull()) return;
  for (XmlNode item = list.FirstChild(); item; item = item.NextSibling())
    if (item.NodeType() == NODE_ELEMENT) properties->SetValue(AttributeOf(item, L"name"), AttributeOf(item, L"value"));
}

HRESULT PropertyListToText(const CHashMap& properties, std::wstring* text) {
  if (static_cast<size_t>(properties.GetCount()) > kMaxEntries) {
    VL_LOG_ERROR(L"a property list of more than 999 entries cannot be handed over.");
    return VLE_RUNTIME;
  }
  std::wstring out = Padded(static_cast<size_t>(properties.GetCount()), 3);
  for (const CHashMap::Entry& entry : properties.GetEntries()) {
    if (entry.key.size() > kMaxName || entry.value.size() > kMaxValue) {
      VL_LOG_ERROR(L"the property " + entry.key.substr(0, kMaxName) + L" is too long to be handed over.");
      return VLE_RUNTIME;
    }
    out += Padded(entry.key.size(), 2) + entry.key + Padded(entry.value.size(), 5) + entry.value;
  }
  *text = std::move(out);
  return S_OK;
}

void PropertyListFromText(const std::wstring& text, CHashMap* properties) {
  properties->RemoveAll();
  size_t at = 0;
  const size_t count = NumberOf(Take(text, &at, 3));
  for (size_t i = 0; i < count; ++i) {
    std::wstring name = Take(text, &at, NumberOf(Take(text, &at, 2)));
    std::wstring value = Take(text, &at, NumberOf(Take(text, &at, 5)));
    properties->Add(CHashMap::Entry(std::move(name), std::move(value)));
  }
}

bool SetPropertyValue(const XmlNode& root, const std::wstring& name, const std::wstring& value) {
  bool changed = false;
  ForEachChild(root, L"Properties", [&](const XmlNode& list) {
    XmlNode item;
    if (!FindNamed(list, L"item", name, &item)) return false;
    changed = AttributeOf(item, L"value") != value && SUCCEEDED(item.SetAttribute(L"value", L"", value));
    return true;
  });
  return changed;
}

bool GetIndexInXml(const XmlNode& root, const std::wstring& name, int* index) {
  XmlNode ordinal;
  if (!FindNamed(root, L"Ordinal", name, &ordinal)) return false;
  const std::wstring value = AttributeOf(ordinal, L"value");
  *index = value.empty() ? -1 : static_cast<int>(std::wcstol(value.c_str(), nullptr, 10));
  return true;
}

bool SetOrdinalValue(const XmlNode& root, const std::wstring& name, const std::wstring& value) {
  XmlNode ordinal;
  return FindNamed(root, L"Ordinal", name, &ordinal) && SUCCEEDED(ordinal.SetAttribute(L"value", L"", value));
}
