#pragma once
// Inside the XML layer: the document holder that owns a libxml2 document together with
// the subtrees that were taken out of it, and the helpers shared by its sources.
#include <libxml/tree.h>

#include <atomic>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/xml/xml_dom.h"

namespace vl_xml {

// Owns one libxml2 document and every detached subtree of it. Node handles count per
// node, so a detached subtree is freed as soon as no handle points into it; whatever is
// still detached goes with the holder.
struct DocHolder {
  explicit DocHolder(xmlDocPtr d) : doc(d) {}
  ~DocHolder();
  DocHolder(const DocHolder&) = delete;
  DocHolder& operator=(const DocHolder&) = delete;

  void AddRef() { refs.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  void Retain(xmlNodePtr n) { ++handles[n]; }
  void Drop(xmlNodePtr n);
  // `n` was just taken out of its tree (or made outside any tree).
  void Float(xmlNodePtr n);
  // `n` now stands in a tree (or inside another detached subtree).
  void Sink(xmlNodePtr n) { floating.erase(n); }
  // Frees the detached subtree rooted at `root` when no handle points into it.
  void Collect(xmlNodePtr root);

  std::atomic<int> refs{0};
  xmlDocPtr doc;
  bool hasDeclaration = false;
  std::string url;
  std::vector<std::pair<std::string, std::string>> selectionNs;  // prefix, URI
  std::wstring selectionNsText;
  uint64_t generation = 0;  // moves on every change of any child list
  std::unordered_map<const void*, int> handles;
  std::unordered_set<xmlNodePtr> floating;
};

// A node list: either a fixed set of nodes (XPath results) or the live children of a node.
struct ListImpl {
  std::vector<XmlNode> fixed;
  XmlNode parent;  // set for a live child list
  mutable std::vector<xmlNodePtr> cache;
  mutable uint64_t cachedGeneration = ~uint64_t{0};
  mutable long cursor = 0;

  const std::vector<xmlNodePtr>& Children() const;
};

// The private parts of the handles, for the sources of this layer.
struct Access {
  static DocHolder* Holder(const XmlNode& n) { return n.holder_; }
  static xmlNodePtr Node(const XmlNode& n) { return n.node_; }
  static DocHolder* Holder(const XmlDocument& d) { return d.holder_; }
  static XmlNode MakeNode(DocHolder* h, xmlNodePtr n) { return n ? XmlNode(h, n) : XmlNode(); }
  static XmlDocument MakeDocument(DocHolder* h) { return XmlDocument(h); }
  static XmlNodeList MakeList(std::shared_ptr<ListImpl> impl) { return XmlNodeList(std::move(impl)); }
};

// A holder for a new libxml2 document (the holder owns it).
XmlDocument AdoptDocument(xmlDocPtr doc);

std::string ToUtf8(std::wstring_view text);
std::wstring FromXmlChar(const xmlChar* text);
inline const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// Reads a whole regular file.
HRESULT ReadWholeFile(const std::string& path, std::string* bytes);
// Parses a document with the layer's safe settings: no network, no DTD loading, no
// external entity, internal entities within the bound on their expansion; blank text
// between elements removed unless `keepBlanks`.
HRESULT ParseSafely(std::string_view bytes, const char* url, const char* encoding, bool keepBlanks, xmlDocPtr* out);
// What the references to internal entities of a document may expand to, in bytes, in all.
constexpr size_t kMaxEntityExpansion = 8u << 20;
// Whether expanding every entity reference of the document stays within that bound.
bool EntityExpansionWithinBound(xmlDocPtr doc);
// Serialises a node or document; `indent` only for documents.
std::string Serialize(xmlDocPtr doc, xmlNodePtr node, bool indent, const char* encoding, bool declaration, HRESULT* hr);

// Silences libxml2's reports on this thread while it lives (they would go to stderr).
class QuietErrors {
 public:
  QuietErrors();
  ~QuietErrors();

 private:
  void* genericContext_;
  xmlGenericErrorFunc generic_;
  void* structuredContext_;
  xmlStructuredErrorFunc structured_;
};

void SetLastDetail(std::wstring detail);
void InitLibrary();

// Links `node` (in no tree) under `parent` before `ref` (null: at the end). libxml2's own
// insertion merges adjacent text nodes and frees one of them; handles forbid that.
void LinkChild(xmlNodePtr parent, xmlNodePtr ref, xmlNodePtr node);
// Takes `node` out of its tree; namespace references into the old tree are made local.
void UnlinkNode(DocHolder* holder, xmlNodePtr node);

}  // namespace vl_xml
