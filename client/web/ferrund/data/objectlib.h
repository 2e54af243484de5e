#pragma once
// The object library: the XML file the runner writes beside the run script, holding under
// `Root` the top `Object` of every step's description. CObjectLibManager holds the loaded
// library for the process; lookups go through its index, built once at load.
//
// Created on first use and used on the script's thread only.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/hresult.h"
#include "platform/xml/xml_dom.h"

// The `Object` elements of a document, each with its class and name read once, reachable from
// the document element through chains of `Object` children. Entry 0 is the document element.
class CObjectIndex {
 public:
  static constexpr int kNone = -1;
  explicit CObjectIndex(const XmlDocument& document);

  const XmlNode& Node(int entry) const { return m_entries[entry].node; }
  // The `Object` of that `class` and `name` (compared exactly) beneath entry `parent`: the first
  // such child of `parent` itself; when it has none, the first `Object`, depth first in document
  // order, whose chain of `Object`s from entry 0 carries the same classes and names as
  // `parent`'s chain followed by this one. A running library holds one chain per step, so the
  // browser of an Open step and the browser holding the next step's page are separate elements.
  // kNone when there is none, or `parent` is kNone.
  int FindChild(int parent, const std::wstring& className, const std::wstring& name) const;
  // Writes the entry's class into its `micclass` attribute, which the element actions read; an
  // entry bound again (every line of a run script binds its browser and page) is written once.
  void SetMicClass(int entry);

 private:
  struct Entry {
    XmlNode node;
    int parent;
    std::wstring className, name;
    bool micClassSet = false;
  };
  struct Key {
    int parent;
    std::wstring className, name;
    bool operator==(const Key& other) const {
      return parent == other.parent && className == other.className && name == other.name;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };
  void Add(const XmlNode& node, int parent);
  int FindAlongChain(int parent, const std::vector<const Entry*>& chain, size_t level) const;
  const std::vector<int>* Matches(int parent, const std::wstring& className, const std::wstring& name) const;

  std::vector<Entry> m_entries;
  std::unordered_map<Key, std::vector<int>, KeyHash> m_children;  // each list in document order
};

// A place in a loaded library: its index and an entry of it (kNone: bound to nothing).
struct CObjectRef {
  std::shared_ptr<CObjectIndex> index;
  int entry = CObjectIndex::kNone;

  bool IsNull() const { return !index || entry == CObjectIndex::kNone; }
  XmlNode Node() const { return IsNull() ? XmlNode() : index->Node(entry); }
  // The child `Object` as CObjectIndex::FindChild finds it; null when there is none.
  CObjectRef Child(const std::wstring& className, const std::wstring& name) const;
};

class CObjectLibManager {
 public:
  static CObjectLibManager* GetInstance();
  // S_OK when the file was loaded; E_FAIL (logged) when it cannot be read or parsed, the
  // library loaded before then stays.
  HRESULT LoadXmlFile(const std::string& path);
  // S_OK with the first `Object` child of `Root` of that class and name (compared
  // exactly); S_FALSE with a null place when there is none; E_FAIL when no library is loaded.
  HRESULT GetObjectNode(const std::wstring& className, const std::wstring& name, CObjectRef* object);
  // The root objects' LoadObjectLib: `scriptPath` must name a file, and the library is the
  // file beside it whose name has the extension ".xml" in place of the script's own (only the
  // file name's extension goes: "/old.lib/shop" gives "/old.lib/shop.xml"). E_FAIL with error
  // information from `source` when either file is missing or the library cannot be read; the
  // library loaded before then stays.
  HRESULT LoadScriptLibrary(const std::wstring& scriptPath, const wchar_t* source);

 private:
  std::shared_ptr<CObjectIndex> m_library;
  bool m_isRoot = false;  // the document element is `Root`
};
