// XPath selection and node lists.
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include "platform/base/wide.h"
#include "platform/xml/xml_internal.h"

namespace vl_xml {
namespace {

void RecordXPathError(void*, xmlErrorPtr error) {
  if (error && error->message) {
    std::wstring text = Utf8ToWide(error->message);
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    SetLastDetail(std::move(text));
  }
}

// Evaluates `xpath` with `context` as context node; the matching nodes in document order.
HRESULT Evaluate(DocHolder* holder, xmlNodePtr context, std::wstring_view xpath, std::vector<XmlNode>* found) {
  QuietErrors quiet;
  xmlXPathContextPtr ctx = xmlXPathNewContext(holder->doc);
  if (!ctx) return E_OUTOFMEMORY;
  ctx->node = context;
  ctx->error = RecordXPathError;
  for (const auto& [prefix, uri] : holder->selectionNs) xmlXPathRegisterNs(ctx, X(prefix), X(uri));
  std::string expression = ToUtf8(xpath);
  xmlXPathObjectPtr result = xmlXPathEvalExpression(X(expression), ctx);
  HRESULT hr = S_OK;
  if (!result) {
    hr = E_FAIL;
  } else if (result->type != XPATH_NODESET) {
    SetLastDetail(L"Expression does not return a DOM node.");
    hr = E_FAIL;
  } else if (xmlNodeSetPtr set = result->nodesetval) {
    for (int i = 0; i < set->nodeNr; ++i) {
      xmlNodePtr n = set->nodeTab[i];
      if (n && n->type != XML_NAMESPACE_DECL) found->push_back(Access::MakeNode(holder, n));
    }
  }
  xmlXPathFreeObject(result);
  xmlXPathFreeContext(ctx);
  return hr;
}

}  // namespace

const std::vector<xmlNodePtr>& ListImpl::Children() const {
  DocHolder* holder = Access::Holder(parent);
  if (cachedGeneration != holder->generation) {
    cache.clear();
    xmlNodePtr p = Access::Node(parent);
    if (p->type == XML_ELEMENT_NODE || p->type == XML_DOCUMENT_NODE || p->type == XML_DOCUMENT_FRAG_NODE)
      for (xmlNodePtr c = p->children; c; c = c->next) cache.push_back(c);
    cachedGeneration = holder->generation;
  }
  return cache;
}

}  // namespace vl_xml

using namespace vl_xml;

XmlNode XmlNode::SelectSingleNode(std::wstring_view xpath, HRESULT* hr) const {
  HRESULT ignored;
  if (!hr) hr = &ignored;
  if (!node_) {
    *hr = E_POINTER;
    return XmlNode();
  }
  std::vector<XmlNode> found;
  *hr = Evaluate(holder_, node_, xpath, &found);
  if (FAILED(*hr) || found.empty()) {
    if (SUCCEEDED(*hr)) *hr = S_FALSE;
    return XmlNode();
  }
  return found.front();
}

XmlNodeList XmlNode::SelectNodes(std::wstring_view xpath, HRESULT* hr) const {
  HRESULT ignored;
  if (!hr) hr = &ignored;
  if (!node_) {
    *hr = E_POINTER;
    return XmlNodeList();
  }
  auto impl = std::make_shared<ListImpl>();
  *hr = Evaluate(holder_, node_, xpath, &impl->fixed);
  if (FAILED(*hr)) return XmlNodeList();
  if (impl->fixed.empty()) *hr = S_FALSE;
  return Access::MakeList(std::move(impl));
}

XmlNodeList XmlNode::ChildNodes() const {
  if (!node_) return XmlNodeList();
  auto impl = std::make_shared<ListImpl>();
  impl->parent = *this;
  return Access::MakeList(std::move(impl));
}

long XmlNodeList::Length() const {
  if (!impl_) return 0;
  return static_cast<long>(impl_->parent ? impl_->Children().size() : impl_->fixed.size());
}

XmlNode XmlNodeList::Item(long index) const {
  if (!impl_ || index < 0) return XmlNode();
  if (!impl_->parent) return static_cast<size_t>(index) < impl_->fixed.size() ? impl_->fixed[index] : XmlNode();
  const std::vector<xmlNodePtr>& children = impl_->Children();
  if (static_cast<size_t>(index) >= children.size()) return XmlNode();
  return Access::MakeNode(Access::Holder(impl_->parent), children[index]);
}

XmlNode XmlNodeList::ItemNamed(std::wstring_view nodeName) const {
  for (long i = 0; i < Length(); ++i) {
    XmlNode node = Item(i);
    if (node.NodeName() == nodeName) return node;
  }
  return XmlNode();
}

XmlNode XmlNodeList::NextNode() const {
  if (!impl_) return XmlNode();
  XmlNode n = Item(impl_->cursor);
  if (n) ++impl_->cursor;
  return n;
}

void XmlNodeList::Reset() const {
  if (impl_) impl_->cursor = 0;
}
