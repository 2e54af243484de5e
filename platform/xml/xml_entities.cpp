// The bound on internal entity expansion. The parser keeps references to internal entities
// in the tree, and every read of a text or an attribute expands them anew: a small document
// that references one large entity many times would make a single read build hundreds of
// millions of characters. What all references of a document expand to is measured once,
// when it is loaded, and a document over the bound is refused.
#include <libxml/entities.h>
#include <libxml/tree.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/xml/xml_internal.h"

namespace vl_xml {
namespace {

class ExpansionMeter {
 public:
  explicit ExpansionMeter(xmlDocPtr doc) : doc_(doc) {}

  // Counts one reference to the entity `name`; false once the total is over the bound.
  bool AddReference(const xmlChar* name) {
    total_ += SizeOf(name, 0);
    return total_ <= kMaxEntityExpansion;
  }

 private:
  // What one reference expands to, counted up to just over the bound. An entity that
  // refers to itself, directly or not, or lies deeper than the parser lets entities
  // nest, counts as over the bound.
  size_t SizeOf(const xmlChar* name, int depth) {
    xmlEntityPtr entity = xmlGetDocEntity(doc_, name);
    // Predefined entities are single characters; external ones are never loaded.
    if (!entity || entity->etype != XML_INTERNAL_GENERAL_ENTITY || !entity->content) return 1;
    auto known = sizes_.find(entity);
    if (known != sizes_.end()) return known->second;
    if (depth > kMaxDepth) return kOver;
    sizes_[entity] = kOver;  // while it is measured: a loop
    size_t size = 0;
    const char* text = reinterpret_cast<const char*>(entity->content);
    for (const char* p = text; *p && size <= kMaxEntityExpansion;) {
      const char* end = *p == '&' && p[1] != '#' ? strchr(p, ';') : nullptr;
      if (!end) {
        ++size;
        ++p;
        continue;
      }
      std::vector<xmlChar> inner(p + 1, end);
      inner.push_back(0);
      size += SizeOf(inner.data(), depth + 1);
      p = end + 1;
    }
    if (size > kMaxEntityExpansion) size = kOver;
    sizes_[entity] = size;
    return size;
  }

  static constexpr size_t kOver = kMaxEntityExpansion + 1;
  static constexpr int kMaxDepth = 40;
  xmlDocPtr doc_;
  size_t total_ = 0;
  std::unordered_map<xmlEntityPtr, size_t> sizes_;
};

}  // namespace

bool EntityExpansionWithinBound(xmlDocPtr doc) {
  if (!doc->intSubset && !doc->extSubset) return true;  // no declarations, nothing to expand
  ExpansionMeter meter(doc);
  std::vector<xmlNodePtr> stack;
  for (xmlNodePtr c = doc->children; c; c = c->next)
    if (c->type != XML_DTD_NODE) stack.push_back(c);
  while (!stack.empty()) {
    xmlNodePtr n = stack.back();
    stack.pop_back();
    if (n->type == XML_ENTITY_REF_NODE) {
      if (!meter.AddReference(n->name)) return false;
      continue;  // its children are the entity's own
    }
    if (n->type == XML_ELEMENT_NODE)
      for (xmlAttrPtr a = n->properties; a; a = a->next)
        for (xmlNodePtr c = a->children; c; c = c->next) stack.push_back(c);
    if (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE)
      for (xmlNodePtr c = n->children; c; c = c->next) stack.push_back(c);
  }
  return true;
}

}  // namespace vl_xml
