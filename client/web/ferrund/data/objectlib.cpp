#include "client/web/ferrund/data/objectlib.h"

#include <functional>

#include "client/common/comerror/comerror.h"
#include "client/common/file/fileutil.h"
#include "client/common/file/pathutil.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"

namespace {

bool IsObjectElement(const XmlNode& node) { return node.NodeType() == NODE_ELEMENT && node.NodeName() == L"Object"; }

std::wstring Attribute(const XmlNode& node, const wchar_t* name) {
  std::wstring value;
  node.GetAttribute(name, &value);
  return value;
}

}  // namespace

size_t CObjectIndex::KeyHash::operator()(const Key& key) const {
  const std::hash<std::wstring> text;
  return (text(key.className) * 31 + text(key.name)) * 31 + static_cast<size_t>(key.parent);
}

CObjectIndex::CObjectIndex(const XmlDocument& document) {
  XmlNode top = document.IsNull() ? XmlNode() : document.DocumentElement();
  if (top.IsNull()) return;
  m_entries.push_back({top, kNone, Attribute(top, L"class"), Attribute(top, L"name"), false});
  Add(top, 0);
}

void CObjectIndex::Add(const XmlNode& node, int parent) {
  for (XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
    if (!IsObjectElement(child)) continue;
    const int entry = static_cast<int>(m_entries.size());
    m_entries.push_back({child, parent, Attribute(child, L"class"), Attribute(child, L"name"), false});
    m_children[{parent, m_entries[entry].className, m_entries[entry].name}].push_back(entry);
    Add(child, entry);
  }
}

const std::vector<int>* CObjectIndex::Matches(int parent, const std::wstring& className,
                                              const std::wstring& name) const {
  auto found = m_children.find({parent, className, name});
  return found == m_children.end() ? nullptr : &found->second;
}

// The first match of chain[level..] beneath `parent`, trying each matching child in document
// order before its next sibling.
int CObjectIndex::FindAlongChain(int parent, const std::vector<const Entry*>& chain, size_t level) const {
  const std::vector<int>* matches = Matches(parent, chain[level]->className, chain[level]->name);
  if (!matches) return kNone;
  for (int child : *matches) {
    if (level + 1 == chain.size()) return child;
    const int found = FindAlongChain(child, chain, level + 1);
    if (found != kNone) return found;
  }
  return kNone;
}

int CObjectIndex::FindChild(int parent, const std::wstring& className, const std::wstring& name) const {
  if (parent < 0 || parent >= static_cast<int>(m_entries.size())) return kNone;
  if (const std::vector<int>* own = Matches(parent, className, name)) return own->front();
  if (parent == 0) return kNone;
  // The chain of `parent` below entry 0, outermost first, then the wanted object.
  std::vector<const Entry*> chain;
  for (int at = parent; at > 0; at = m_entries[at].parent) chain.insert(chain.begin(), &m_entries[at]);
  const Entry wanted{XmlNode(), kNone, className, name};
  chain.push_back(&wanted);
  return FindAlongChain(0, chain, 0);
}

void CObjectIndex::SetMicClass(int entry) {
  Entry& object = m_entries[entry];
  if (object.micClassSet) return;
  object.micClassSet = SUCCEEDED(object.node.SetAttribute(L"micclass", L"", object.className));
}

CObjectRef CObjectRef::Child(const std::wstring& className, const std::wstring& name) const {
  if (IsNull()) return {};
  const int child = index->FindChild(entry, className, name);
  return child == CObjectIndex::kNone ? CObjectRef() : CObjectRef{index, child};
}

CObjectLibManager* CObjectLibManager::GetInstance() {
  static CObjectLibManager manager;
  return &manager;
}

HRESULT CObjectLibManager::LoadXmlFile(const std::string& path) {
  VL_LOG_ENTER();
  XmlDocument document;
  if (FAILED(XmlDocument::Load(path, &document))) {
    VL_LOG_ERROR(L"the object library " + Utf8ToWide(path) + L" cannot be read; the library loaded before stays.");
    return E_FAIL;
  }
  m_library = std::make_shared<CObjectIndex>(document);
  m_isRoot = document.DocumentElement().NodeName() == L"Root";
  return S_OK;
}

HRESULT CObjectLibManager::LoadScriptLibrary(const std::wstring& scriptPath, const wchar_t* source) {
  VL_LOG_INFO(scriptPath);
  auto missing = [source](const std::wstring& path) {
    const std::wstring why = L"资源文件不存在: " + path;
    VL_LOG_ERROR(why);
    return SetComError(E_FAIL, source, why);
  };
  if (!CFileUtil::IsFileExist(scriptPath)) return missing(scriptPath);
  const std::wstring library = ReplaceExtension(scriptPath, L".xml");
  if (!CFileUtil::IsFileExist(library)) return missing(library);
  VL_LOG_INFO(library);
  if (FAILED(LoadXmlFile(WideToUtf8(library))))
    return SetComError(E_FAIL, source, L"the object library cannot be read: " + library);
  return S_OK;
}

HRESULT CObjectLibManager::GetObjectNode(const std::wstring& className, const std::wstring& name, CObjectRef* object) {
  VL_LOG_ENTER();
  *object = CObjectRef();
  if (!m_library) {
    VL_LOG_ERROR(L"GetIXMLDOMDocument2 Failed.");
    return E_FAIL;
  }
  if (!m_isRoot) return S_FALSE;
  *object = CObjectRef{m_library, 0}.Child(className, name);
  return object->IsNull() ? S_FALSE : S_OK;
}
