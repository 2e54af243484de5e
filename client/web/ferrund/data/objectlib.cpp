#include "client/web/ferrund/data/objectlib.h"

#include "client/common/log/log.h"
#include "platform/base/wide.h"

BOOL CObjectLib::Open(const std::string& path) {
  VL_LOG_TRACE(L"Entering CObjectLib::Open");
  XmlDocument document;
  if (FAILED(XmlDocument::Load(path, &document))) return FALSE;
  m_document = document;
  return TRUE;
}

BOOL CObjectLib::LoadXml(const std::wstring& text) {
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(text, &document))) return FALSE;
  m_document = document;
  return TRUE;
}

CObjectLibManager* CObjectLibManager::GetInstance() {
  static CObjectLibManager manager;
  return &manager;
}

HRESULT CObjectLibManager::LoadXmlFile(const std::string& path) {
  VL_LOG_TRACE(L"Entering CObjectLibManager::LoadXmlFile");
  if (!m_lib.Open(path)) {
    VL_LOG_ERROR(L"the object library " + Utf8ToWide(path) + L" cannot be read; the library loaded before stays.");
    return E_FAIL;
  }
  return S_OK;
}

XmlNode FindChildObject(const XmlNode& parent, const std::wstring& className, const std::wstring& name) {
  for (XmlNode child = parent.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
    if (child.NodeType() != NODE_ELEMENT || child.NodeName() != L"Object") continue;
    std::wstring childClass, childName;
    child.GetAttribute(L"class", &childClass);
    child.GetAttribute(L"name", &childName);
    if (childClass == className && childName == name) return child;
  }
  return XmlNode();
}

HRESULT CObjectLibManager::GetObjectNode(const std::wstring& className, const std::wstring& name, XmlNode* node) {
  VL_LOG_TRACE(L"Entering CObjectLibManager::GetObjectNode");
  *node = XmlNode();
  const XmlDocument& document = m_lib.GetDocument();
  if (document.IsNull()) {
    VL_LOG_ERROR(L"GetIXMLDOMDocument2 Failed.");
    return E_FAIL;
  }
  XmlNode root = document.DocumentElement();
  if (root.IsNull() || root.NodeName() != L"Root") return S_FALSE;
  *node = FindChildObject(root, className, name);
  return node->IsNull() ? S_FALSE : S_OK;
}
