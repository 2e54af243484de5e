#include "client/web/ferrund/find/analysexml.h"

#include <cwchar>

#include "client/common/log/log.h"
#include "platform/xml/xml_dom.h"

namespace {

int AttributeNumber(const XmlNode& node, const wchar_t* name, int otherwise) {
  std::wstring text;
  if (node.GetAttribute(name, &text) != S_OK || text.empty()) return otherwise;
  wchar_t* end = nullptr;
  long value = std::wcstol(text.c_str(), &end, 10);
  return *end == L'\0' ? static_cast<int>(value) : otherwise;
}

// The Object itself, or down the chain of first nested Objects to the innermost one.
XmlNode InnermostObject(XmlNode node) {
  if (node.NodeName() != L"Object") node = node.FirstChildElement(L"Object");
  while (!node.IsNull()) {
    XmlNode inner = node.FirstChildElement(L"Object");
    if (inner.IsNull()) break;
    node = inner;
  }
  return node;
}

}  // namespace

HRESULT AnalyseXml(const std::wstring& xml, int* identType, CHashMap* items) {
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(xml, &document))) {
    VL_LOG_ERROR(L"AnalyseXml: the object description is no XML.");
    return E_FAIL;
  }
  XmlNode object = InnermostObject(document.DocumentElement());
  if (object.IsNull()) {
    VL_LOG_ERROR(L"AnalyseXml: the object description holds no Object.");
    return E_FAIL;
  }
  if (identType) *identType = AttributeNumber(object, L"identtype", -1);
  if (items) {
    XmlNodeList list = object.SelectNodes(L"Properties/item");
    for (long i = 0; i < list.Length(); ++i) {
      XmlNode item = list.Item(i);
      std::wstring name, value;
      item.GetAttribute(L"name", &name);
      item.GetAttribute(L"value", &value);
      items->Add(
          CHashMap::Entry(name, value, AttributeNumber(item, L"match", 0), AttributeNumber(item, L"pattern", 0)));
    }
  }
  return S_OK;
}
