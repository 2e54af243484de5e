#include "client/win/mestrel/data/testobjectdata.h"

#include <cwchar>

#include "client/common/log/log.h"
#include "client/common/text/hashmap.h"
#include "client/win/mestrel/data/objectlib.h"
#include "client/win/mestrel/data/propertylist.h"
#include "client/win/mestrel/report/errorcodes.h"
#include "client/win/mestrel/report/resultcom.h"
#include "platform/xml/xml_text.h"

namespace {

std::wstring Trim(const std::wstring& text) {
  const wchar_t* blanks = L" \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::wstring::npos) return L"";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// `Object[@class="K" and @name=NAME]`, the name always as an XPath literal.
std::wstring ObjectXPath(const std::wstring& type, const std::wstring& name) {
  return L"Object[@class=" + XPathStringLiteral(type) + L" and @name=" + XPathStringLiteral(name) + L"]";
}

XmlNode AddItem(XmlNode parent, const wchar_t* element, const std::wstring& name, const std::wstring& value) {
  XmlNode item = parent.AppendElement(element);
  if (item.IsNull()) return item;
  item.SetAttribute(L"name", L"", name);
  item.SetAttribute(L"value", L"", value);
  return item;
}

}  // namespace

HRESULT AddDescriptionItem(const std::wstring& text, CHashMap* properties) {
  const size_t separator = text.find(L":=");
  if (separator == std::wstring::npos) return VLE_BAD_INPUT;
  const std::wstring name = Trim(text.substr(0, separator));
  const std::wstring value = Trim(text.substr(separator + 2));
  if (name.empty() || value.empty()) return VLE_BAD_INPUT;
  properties->Add(CHashMap::Entry(name, value));
  return S_OK;
}

HRESULT CTestObjectData::LoadDescription(std::wstring* text) const {
  if (m_root.IsNull()) {
    VL_LOG_ERROR(std::wstring(L"the ") + m_kind.type + L" object has no description: it was not bound.");
    return VLE_RUNTIME;
  }
  XmlDocument copy;
  if (FAILED(XmlDocument::LoadXml(m_root.Xml(), &copy)) || copy.DocumentElement().IsNull()) return VLE_RUNTIME;
  XmlNode root = copy.DocumentElement();
  XmlNodeList nested = root.SelectNodes(L".//Object");
  for (long i = 0; i < nested.Length(); ++i) {
    XmlNode child = nested.Item(i);
    if (XmlNode parent = child.ParentNode()) parent.RemoveChild(child);
  }
  *text = root.Xml();
  return S_OK;
}

HRESULT CTestObjectData::InitByName(const std::shared_ptr<CTestObjectData>& parent, const std::wstring& name) {
  m_parent = parent;
  m_name = name;
  CResultCom* reporter = CResultCom::GetInstance();
  m_nodeId = reporter->GetNodeID();
  std::wstring moduleId;
  CResultCom::GetModuleID(m_nodeId, &moduleId);
  CResultCom::GetStepID(moduleId, name, &m_stepId);
  if (m_kind.container) SetStepStatus(EStepStatus::Started);

  XmlNode node;
  if (!parent) {
    if (!m_kind.container) return VLE_BAD_INPUT;
    if (FAILED(CObjectLibManagerEx::GetInstance()->GetObjectNode(L"//" + ObjectXPath(m_kind.type, name), &node))) {
      VL_LOG_ERROR(std::wstring(L"the object library has no ") + m_kind.type + L" named " + name);
      return m_kind.notInLibrary;
    }
  } else {
    if (parent->m_root.IsNull()) return VLE_RUNTIME;
    node = parent->m_root.SelectSingleNode(ObjectXPath(m_kind.type, name));
    if (node.IsNull()) {
      VL_LOG_ERROR(std::wstring(L"the object library has no ") + m_kind.type + L" named " + name + L" there.");
      return m_kind.notInLibrary;
    }
  }
  node.GetAttribute(L"ObjImage", &m_objectImage);
  if (FAILED(node.SetAttribute(L"micclass", L"", m_kind.type))) return VLE_RUNTIME;
  m_root = node;
  return S_OK;
}

HRESULT CTestObjectData::InitByProperties(const std::shared_ptr<CTestObjectData>& parent, const CHashMap& properties) {
  m_parent = parent;
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(L"<Object/>", &document))) return VLE_RUNTIME;
  XmlNode root = document.DocumentElement();
  root.SetAttribute(L"class", L"", m_kind.type);
  root.SetAttribute(L"micclass", L"", m_kind.type);
  XmlNode list = root.AppendElement(L"Properties");
  XmlNode ordinal = root.AppendElement(L"Ordinal");
  ordinal.SetAttribute(L"name", L"", L"Index");
  XmlNode identify = root.AppendElement(L"Identify");
  XmlNode mandatory = identify.AppendElement(L"Mandatory");
  identify.AppendElement(L"Smart");
  bool indexed = false;
  for (const CHashMap::Entry& entry : properties.GetEntries()) {
    if (entry.key == L"Index") {
      if (indexed) continue;
      indexed = true;
      ordinal.SetAttribute(L"value", L"", entry.value);
      identify.AppendElement(L"Ordinal").SetAttribute(L"value", L"", entry.value);
      continue;
    }
    AddItem(list, L"item", entry.key, entry.value).SetAttribute(L"desp", L"", L"1");
    AddItem(mandatory, L"item", entry.key, entry.value).SetAttribute(L"match", L"", L"0");
  }
  m_document = document;
  m_root = root;
  return S_OK;
}

int CTestObjectData::GetOrdinal() const {
  int index = -1;
  std::wstring value;
  XmlNode identified = m_root.IsNull() ? XmlNode() : m_root.SelectSingleNode(L"Identify/Ordinal");
  if (identified && identified.GetAttribute(L"value", &value) == S_OK)
    return value.empty() ? -1 : static_cast<int>(std::wcstol(value.c_str(), nullptr, 10));
  if (!m_root.IsNull()) GetIndexInXml(m_root, L"Index", &index);
  return index;
}

void CTestObjectData::SetOrdinal(const std::wstring& value) const {
  if (m_root.IsNull()) return;
  if (XmlNode identified = m_root.SelectSingleNode(L"Identify/Ordinal")) identified.SetAttribute(L"value", L"", value);
  SetOrdinalValue(m_root, L"Index", value);
}

HRESULT CTestObjectData::SetProperty(const std::wstring& name, const std::wstring& value) const {
  if (m_root.IsNull()) return VLE_RUNTIME;
  bool changed = SetPropertyValue(m_root, name, value);
  XmlNodeList items = m_root.SelectNodes(L"Identify/*/item[@name=" + XPathStringLiteral(name) + L"]");
  for (long i = 0; i < items.Length(); ++i) {
    std::wstring old;
    items.Item(i).GetAttribute(L"value", &old);
    if (old != value && SUCCEEDED(items.Item(i).SetAttribute(L"value", L"", value))) changed = true;
  }
  // Without a document of its own the description is the library's.
  return changed && m_document.IsNull() ? CObjectLibManagerEx::GetInstance()->Save() : S_OK;
}

void CTestObjectData::SetStepStatus(EStepStatus status) const {
  CResultCom::GetInstance()->ReportStepStatus(m_stepId, status);
}
