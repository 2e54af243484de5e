#include "client/web/ferrund/find/analysexml.h"

#include <climits>
#include <cwchar>

#include "client/common/log/log.h"
#include "client/web/ferrund/find/findcommon.h"
#include "platform/xml/xml_dom.h"

namespace {

const wchar_t kNoProperties[] = L"can not find node : //Object/Properties！";

int AttributeNumber(const XmlNode& node, const wchar_t* name, int otherwise) {
  std::wstring text;
  if (node.GetAttribute(name, &text) != S_OK) return otherwise;
  return LeadingNumber(text, otherwise);
}

std::wstring AttributeText(const XmlNode& node, const wchar_t* name) {
  std::wstring text;
  node.GetAttribute(name, &text);
  return text;
}

CHashMap::Entry ItemEntry(const XmlNode& item) {
  return CHashMap::Entry(AttributeText(item, L"name"), AttributeText(item, L"value"),
                         AttributeNumber(item, L"match", 0), AttributeNumber(item, L"pattern", 0));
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

BOOL Load(const std::wstring& xml, XmlDocument* document) {
  VL_LOG_ENTER_AS(L"CFindCommon::AnalyseXml");
  if (SUCCEEDED(XmlDocument::LoadXml(xml, document))) return TRUE;
  VL_LOG_ERROR(L"Load Xml String Failed！");
  return FALSE;
}

}  // namespace

int LeadingNumber(const std::wstring& text, int otherwise) {
  const wchar_t* start = text.c_str();
  wchar_t* end = nullptr;
  long value = std::wcstol(start, &end, 10);
  if (end == start) return otherwise;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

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
    for (long i = 0; i < list.Length(); ++i) items->Add(ItemEntry(list.Item(i)));
  }
  return S_OK;
}

HRESULT CFindCommon::AnalyseXml(const std::wstring& xml, CHashMap* items) {
  XmlDocument document;
  if (!Load(xml, &document)) return E_FAIL;
  items->RemoveAll();
  XmlNode properties = document.AsNode().SelectSingleNode(L"//Object/Properties");
  if (properties.IsNull()) {
    VL_LOG_ERROR(kNoProperties);
    return E_FAIL;
  }
  for (XmlNode item = properties.FirstChild(); !item.IsNull(); item = item.NextSibling())
    if (item.NodeType() == NODE_ELEMENT) items->Add(ItemEntry(item));
  return S_OK;
}

HRESULT CFindCommon::AnalyseXml(const std::wstring& xml, IdentificationXml* out) {
  XmlDocument document;
  if (!Load(xml, &document)) return E_FAIL;
  out->matched.RemoveAll();
  XmlNode object = document.AsNode().SelectSingleNode(L"/Object");
  if (object.IsNull()) {
    VL_LOG_ERROR(L"Can not find Object Node.");
    return E_FAIL;
  }
  out->identType = AttributeNumber(object, L"identtype", 0);
  XmlNode properties = object.SelectSingleNode(L"Properties");
  if (properties.IsNull()) {
    VL_LOG_ERROR(kNoProperties);
    return E_FAIL;
  }
  for (XmlNode item = properties.FirstChild(); !item.IsNull(); item = item.NextSibling()) {
    if (item.NodeType() != NODE_ELEMENT) continue;
    const CHashMap::Entry entry = ItemEntry(item);
    if (entry.key == L"xpath") out->xpath = entry.value;
    if (entry.key == L"xpaths") out->xpaths = entry.value;
    if (entry.key == L"index") out->index = entry.value;
    if (entry.match != 0) out->matched.SetValue(entry.key, entry.value, entry.match, entry.pattern);
  }
  return S_OK;
}

HRESULT CFindCommon::AnalyseXml(const std::wstring& xml, std::wstring* className, std::wstring* objImage,
                                std::wstring* bgImage) {
  XmlDocument document;
  if (!Load(xml, &document)) {
    VL_LOG_INFO(xml);
    return E_FAIL;
  }
  XmlNode object = document.AsNode().SelectSingleNode(L"/Object");
  if (object.IsNull()) {
    VL_LOG_ERROR(L"Can not find Object Node.");
    return E_FAIL;
  }
  *className = AttributeText(object, L"class");
  *objImage = AttributeText(object, L"ObjImage");
  *bgImage = AttributeText(object, L"BgImage");
  return S_OK;
}
