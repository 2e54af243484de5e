#include "client/web/lumbrel/addstep/keyconfig.h"

#include "client/common/config/config.h"
#include "client/common/cxml/xml.h"
#include "client/common/log/log.h"

bool LoadKeyConfig(const std::wstring& path, std::vector<SpecialKey>* keys) {
  keys->clear();
  CXml doc;
  if (!doc.Open(path) || doc.GetRoot()->IsNull()) {
    VL_LOG_ERROR(L"open xml file failed. " + path);
    return false;
  }
  CXmlNodePtr key = doc.SelectSingleNode(L"//root/Key");
  if (key->IsNull() || !key->HasChildren()) return true;
  CXmlNodesPtr children = key->SelectNodes(L"*");
  for (LONG i = 0; i < children->GetCount(); ++i) {
    CXmlNodePtr child = children->GetItem(i);
    SpecialKey entry;
    child->_GetAttribute(L"name", &entry.name);
    child->_GetAttribute(L"value", &entry.value);
    keys->push_back(entry);
  }
  return true;
}

std::wstring SpecialKeyValue(const std::vector<SpecialKey>& keys, const std::wstring& name) {
  for (const SpecialKey& key : keys)
    if (key.name == name) return key.value;
  return std::wstring();
}

std::wstring KeyConfigPath() { return CConfig::GetModuleDir() + L"/Config/Key.xml"; }
