#include "client/web/ferrund/data/objectlib.h"

#include <vector>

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

namespace {

struct ObjectKey {
  std::wstring className, name;
};

bool IsObject(const XmlNode& node, const ObjectKey& key) {
  if (node.NodeType() != NODE_ELEMENT || node.NodeName() != L"Object") return false;
  std::wstring className, name;
  node.GetAttribute(L"class", &className);
  node.GetAttribute(L"name", &name);
  return className == key.className && name == key.name;
}

XmlNode FirstChildObject(const XmlNode& parent, const ObjectKey& key) {
  for (XmlNode child = parent.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
    if (IsObject(child, key)) return child;
  }
  return XmlNode();
}

// The keys of `node` and of its `Object` ancestors, outermost first; `top` gets the node that
// holds the outermost one (the library's `Root`).
std::vector<ObjectKey> ChainOf(XmlNode node, XmlNode* top) {
  std::vector<ObjectKey> chain;
  for (; !node.IsNull() && node.NodeType() == NODE_ELEMENT && node.NodeName() == L"Object"; node = node.ParentNode()) {
    ObjectKey key;
    node.GetAttribute(L"class", &key.className);
    node.GetAttribute(L"name", &key.name);
    chain.push_back(std::move(key));
  }
  *top = node;
  return {chain.rbegin(), chain.rend()};
}

// The first match of chain[level..] beneath `parent`, trying each matching child in document
// order before its next sibling.
XmlNode FindAlongChain(const XmlNode& parent, const std::vector<ObjectKey>& chain, size_t level) {
  for (XmlNode child = parent.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
    if (!IsObject(child, chain[level])) continue;
    if (level + 1 == chain.size()) return child;
    XmlNode found = FindAlongChain(child, chain, level + 1);
    if (!found.IsNull()) return found;
  }
  return XmlNode();
}

}  // namespace

XmlNode FindChildObject(const XmlNode& parent, const std::wstring& className, const std::wstring& name) {
  const ObjectKey key{className, name};
  XmlNode own = FirstChildObject(parent, key);
  if (!own.IsNull() || parent.IsNull()) return own;
  XmlNode top;
  std::vector<ObjectKey> chain = ChainOf(parent, &top);
  if (chain.empty() || top.IsNull()) return XmlNode();
  chain.push_back(key);
  return FindAlongChain(top, chain, 0);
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
