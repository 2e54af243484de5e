// Nodes: names, text, navigation, insertion and removal, attributes, and new nodes.
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>

#include "platform/base/wide.h"
#include "platform/xml/xml_internal.h"
#include "platform/xml/xml_text.h"

namespace vl_xml {
namespace {

bool IsElement(xmlNodePtr n) { return n && n->type == XML_ELEMENT_NODE; }

// Node kinds whose children are shown (attribute values and entity contents are not).
bool ShowsChildren(xmlNodePtr n) {
  return n && (n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE || n->type == XML_DOCUMENT_FRAG_NODE);
}

std::wstring QualifiedName(xmlNodePtr n) {
  std::wstring name = FromXmlChar(n->name);
  if (n->ns && n->ns->prefix) return FromXmlChar(n->ns->prefix) + L":" + name;
  return name;
}

std::wstring Content(xmlNodePtr n) {
  xmlChar* text = xmlNodeGetContent(n);
  std::wstring out = FromXmlChar(text);
  xmlFree(text);
  return out;
}

bool IsAncestorOrSelf(xmlNodePtr candidate, xmlNodePtr n) {
  for (; n; n = n->parent)
    if (n == candidate) return true;
  return false;
}

bool ValidName(const std::string& qname) { return !qname.empty() && xmlValidateQName(X(qname), 0) == 0; }

void SplitName(const std::string& qname, std::string* prefix, std::string* local) {
  size_t colon = qname.find(':');
  if (colon == std::string::npos) {
    prefix->clear();
    *local = qname;
  } else {
    *prefix = qname.substr(0, colon);
    *local = qname.substr(colon + 1);
  }
}

xmlAttrPtr FindAttribute(xmlNodePtr element, std::wstring_view qname) {
  for (xmlAttrPtr a = element->properties; a; a = a->next)
    if (QualifiedName(reinterpret_cast<xmlNodePtr>(a)) == qname) return a;
  return nullptr;
}

bool SameNamespace(xmlNsPtr a, xmlNsPtr b) {
  if (!a || !b) return a == b;
  return xmlStrEqual(a->href, b->href);
}

// Whether `child` may stand under `parent`; `replacing` is a child that will leave.
HRESULT CheckInsert(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr replacing) {
  if (!parent || !child) return E_POINTER;
  if (!ShowsChildren(parent)) return E_FAIL;
  switch (child->type) {
    case XML_ELEMENT_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
      if (parent->type == XML_DOCUMENT_NODE) return E_FAIL;
      break;
    default: return E_INVALIDARG;
  }
  if (child->doc == parent->doc && IsAncestorOrSelf(child, parent)) return E_FAIL;
  if (parent->type == XML_DOCUMENT_NODE && child->type == XML_ELEMENT_NODE) {
    xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(parent));
    if (root && root != child && root != replacing) return E_FAIL;  // one document element
  }
  return S_OK;
}

// Places `child` (checked) under `parent` before `ref`; returns the node that stands there.
xmlNodePtr Place(DocHolder* holder, xmlNodePtr parent, xmlNodePtr ref, xmlNodePtr child) {
  if (child->doc != parent->doc) {
    // A node of another document is copied in.
    child = xmlDocCopyNode(child, parent->doc, 1);
    if (!child) return nullptr;
  } else if (child == ref) {
    return child;
  } else if (child->parent) {
    UnlinkNode(holder, child);
  }
  holder->Sink(child);
  LinkChild(parent, ref, child);
  ++holder->generation;
  if (child->type == XML_ELEMENT_NODE) xmlReconciliateNs(parent->doc, child);
  return child;
}

}  // namespace

void LinkChild(xmlNodePtr parent, xmlNodePtr ref, xmlNodePtr node) {
  node->parent = parent;
  if (ref) {
    node->next = ref;
    node->prev = ref->prev;
    if (ref->prev)
      ref->prev->next = node;
    else
      parent->children = node;
    ref->prev = node;
  } else {
    node->next = nullptr;
    node->prev = parent->last;
    if (parent->last)
      parent->last->next = node;
    else
      parent->children = node;
    parent->last = node;
  }
}

void UnlinkNode(DocHolder* holder, xmlNodePtr node) {
  // Namespace references into the old tree move to the document, so the subtree stays
  // whole when the tree it came from is freed.
  if (xmlDOMWrapRemoveNode(nullptr, node->doc, node, 0) != 0) xmlUnlinkNode(node);
  ++holder->generation;
}

}  // namespace vl_xml

using namespace vl_xml;

XmlNode::XmlNode(DocHolder* holder, xmlNodePtr node) : holder_(holder), node_(node) {
  holder_->AddRef();
  holder_->Retain(node_);
}

XmlNode::XmlNode(const XmlNode& other) : holder_(other.holder_), node_(other.node_) {
  if (holder_) {
    holder_->AddRef();
    holder_->Retain(node_);
  }
}

XmlNode::XmlNode(XmlNode&& other) noexcept : holder_(other.holder_), node_(other.node_) {
  other.holder_ = nullptr;
  other.node_ = nullptr;
}

XmlNode& XmlNode::operator=(const XmlNode& other) {
  XmlNode copy(other);
  std::swap(holder_, copy.holder_);
  std::swap(node_, copy.node_);
  return *this;
}

XmlNode& XmlNode::operator=(XmlNode&& other) noexcept {
  std::swap(holder_, other.holder_);
  std::swap(node_, other.node_);
  return *this;
}

XmlNode::~XmlNode() {
  if (holder_) {
    holder_->Drop(node_);
    holder_->Release();
  }
}

XmlNodeType XmlNode::NodeType() const {
  if (!node_) return NODE_INVALID;
  switch (node_->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DTD_NODE: return NODE_DOCUMENT_TYPE;
    default: return NODE_INVALID;
  }
}

std::wstring XmlNode::NodeTypeString() const {
  switch (NodeType()) {
    case NODE_ELEMENT: return L"element";
    case NODE_ATTRIBUTE: return L"attribute";
    case NODE_TEXT: return L"text";
    case NODE_CDATA_SECTION: return L"cdatasection";
    case NODE_ENTITY_REFERENCE: return L"entityreference";
    case NODE_PROCESSING_INSTRUCTION: return L"processinginstruction";
    case NODE_COMMENT: return L"comment";
    case NODE_DOCUMENT: return L"document";
    case NODE_DOCUMENT_TYPE: return L"documenttype";
    default: return L"";
  }
}

std::wstring XmlNode::NodeName() const {
  switch (NodeType()) {
    case NODE_ELEMENT:
    case NODE_ATTRIBUTE: return QualifiedName(node_);
    case NODE_TEXT: return L"#text";
    case NODE_CDATA_SECTION: return L"#cdata-section";
    case NODE_COMMENT: return L"#comment";
    case NODE_DOCUMENT: return L"#document";
    case NODE_INVALID: return L"";
    default: return FromXmlChar(node_->name);
  }
}

std::wstring XmlNode::BaseName() const {
  switch (NodeType()) {
    case NODE_ELEMENT:
    case NODE_ATTRIBUTE:
    case NODE_PROCESSING_INSTRUCTION:
    case NODE_ENTITY_REFERENCE:
    case NODE_DOCUMENT_TYPE: return FromXmlChar(node_->name);
    default: return L"";
  }
}

std::wstring XmlNode::Prefix() const {
  XmlNodeType type = NodeType();
  if ((type == NODE_ELEMENT || type == NODE_ATTRIBUTE) && node_->ns) return FromXmlChar(node_->ns->prefix);
  return L"";
}

std::wstring XmlNode::NamespaceURI() const {
  XmlNodeType type = NodeType();
  if ((type == NODE_ELEMENT || type == NODE_ATTRIBUTE) && node_->ns) return FromXmlChar(node_->ns->href);
  return L"";
}

std::wstring XmlNode::Text() const { return node_ ? Content(node_) : std::wstring(); }

HRESULT XmlNode::SetText(std::wstring_view text) {
  if (!node_) return E_POINTER;
  std::string value = ToUtf8(text);
  switch (node_->type) {
    case XML_ELEMENT_NODE: {
      while (xmlNodePtr child = node_->children) {
        UnlinkNode(holder_, child);
        holder_->Float(child);
        holder_->Collect(child);
      }
      if (!value.empty()) {
        xmlNodePtr t = xmlNewDocTextLen(node_->doc, X(value), static_cast<int>(value.size()));
        if (!t) return E_OUTOFMEMORY;
        LinkChild(node_, nullptr, t);
        ++holder_->generation;
      }
      return S_OK;
    }
    case XML_ATTRIBUTE_NODE: {
      xmlFreeNodeList(node_->children);
      node_->children = node_->last = nullptr;
      xmlNodePtr t = xmlNewDocTextLen(node_->doc, X(value), static_cast<int>(value.size()));
      if (!t) return E_OUTOFMEMORY;
      t->parent = node_;
      node_->children = node_->last = t;
      return S_OK;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: xmlNodeSetContentLen(node_, X(value), static_cast<int>(value.size())); return S_OK;
    default: return E_FAIL;
  }
}

HRESULT XmlNode::GetNodeValue(std::wstring* value) const {
  value->clear();
  switch (NodeType()) {
    case NODE_ATTRIBUTE:
    case NODE_TEXT:
    case NODE_CDATA_SECTION:
    case NODE_COMMENT:
    case NODE_PROCESSING_INSTRUCTION: *value = Content(node_); return S_OK;
    case NODE_INVALID: return E_POINTER;
    default: return S_FALSE;
  }
}

std::wstring XmlNode::Xml() const {
  if (!node_) return {};
  if (node_->type == XML_DOCUMENT_NODE) return Access::MakeDocument(holder_).Xml();
  HRESULT hr;
  std::string bytes = Serialize(node_->doc, node_, false, "UTF-8", false, &hr);
  return SUCCEEDED(hr) ? Utf8ToWide(bytes) : std::wstring();
}

XmlNode XmlNode::ParentNode() const {
  if (!node_ || node_->type == XML_ATTRIBUTE_NODE || node_->type == XML_DOCUMENT_NODE) return XmlNode();
  return Access::MakeNode(holder_, node_->parent);
}

XmlNode XmlNode::FirstChild() const {
  return ShowsChildren(node_) ? Access::MakeNode(holder_, node_->children) : XmlNode();
}

XmlNode XmlNode::LastChild() const { return ShowsChildren(node_) ? Access::MakeNode(holder_, node_->last) : XmlNode(); }

XmlNode XmlNode::PreviousSibling() const {
  if (!node_ || node_->type == XML_ATTRIBUTE_NODE) return XmlNode();
  return Access::MakeNode(holder_, node_->prev);
}

XmlNode XmlNode::NextSibling() const {
  if (!node_ || node_->type == XML_ATTRIBUTE_NODE) return XmlNode();
  return Access::MakeNode(holder_, node_->next);
}

XmlDocument XmlNode::OwnerDocument() const {
  if (!node_ || node_->type == XML_DOCUMENT_NODE) return XmlDocument();
  return Access::MakeDocument(holder_);
}

bool XmlNode::HasChildNodes() const { return ShowsChildren(node_) && node_->children != nullptr; }

long XmlNode::ChildCount() const {
  long n = 0;
  if (ShowsChildren(node_))
    for (xmlNodePtr c = node_->children; c; c = c->next) ++n;
  return n;
}

XmlNode XmlNode::FirstChildElement(std::wstring_view localName) const {
  if (!ShowsChildren(node_)) return XmlNode();
  std::string name = ToUtf8(localName);
  for (xmlNodePtr c = node_->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, X(name))) return Access::MakeNode(holder_, c);
  return XmlNode();
}

HRESULT XmlNode::AppendChild(const XmlNode& child, XmlNode* inserted) {
  return InsertBefore(child, XmlNode(), inserted);
}

HRESULT XmlNode::InsertBefore(const XmlNode& child, const XmlNode& refChild, XmlNode* inserted) {
  if (!node_ || !child.node_) return E_POINTER;
  xmlNodePtr ref = refChild.node_;
  if (ref && ref->parent != node_) return E_INVALIDARG;
  HRESULT hr = CheckInsert(node_, child.node_, nullptr);
  if (FAILED(hr)) return hr;
  xmlNodePtr placed = Place(holder_, node_, ref, child.node_);
  if (!placed) return E_OUTOFMEMORY;
  if (inserted) *inserted = Access::MakeNode(holder_, placed);
  return S_OK;
}

HRESULT XmlNode::RemoveChild(const XmlNode& child) {
  if (!node_ || !child.node_) return E_POINTER;
  xmlNodePtr c = child.node_;
  if (c->type == XML_ATTRIBUTE_NODE || c->parent != node_) return E_INVALIDARG;
  UnlinkNode(holder_, c);
  holder_->Float(c);
  return S_OK;  // the caller's handle keeps the node
}

HRESULT XmlNode::RemoveChildren() {
  if (!node_) return E_POINTER;
  while (XmlNode last = LastChild()) {
    HRESULT hr = RemoveChild(last);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

XmlNode XmlNode::AppendElement(std::wstring_view name, HRESULT* hr) {
  HRESULT ignored;
  if (!hr) hr = &ignored;
  XmlNode element = OwnerDocument().CreateElement(name, {}, hr);
  if (SUCCEEDED(*hr)) *hr = AppendChild(element);
  return SUCCEEDED(*hr) ? element : XmlNode();
}

HRESULT XmlNode::ReplaceChild(const XmlNode& newChild, const XmlNode& oldChild) {
  if (!node_ || !newChild.node_ || !oldChild.node_) return E_POINTER;
  xmlNodePtr old = oldChild.node_;
  if (old->type == XML_ATTRIBUTE_NODE || old->parent != node_) return E_INVALIDARG;
  if (newChild.node_ == old) return S_OK;
  HRESULT hr = CheckInsert(node_, newChild.node_, old);
  if (FAILED(hr)) return hr;
  xmlNodePtr placed = Place(holder_, node_, old, newChild.node_);
  if (!placed) return E_OUTOFMEMORY;
  UnlinkNode(holder_, old);
  holder_->Float(old);
  return S_OK;
}

XmlNode XmlNode::CloneNode(bool deep) const {
  if (!node_) return XmlNode();
  if (node_->type == XML_DOCUMENT_NODE) return Access::MakeDocument(holder_).Clone().AsNode();
  xmlNodePtr copy = node_->type == XML_ATTRIBUTE_NODE
                        ? reinterpret_cast<xmlNodePtr>(xmlCopyProp(nullptr, reinterpret_cast<xmlAttrPtr>(node_)))
                        : xmlDocCopyNode(node_, node_->doc, deep ? 1 : 2);
  if (!copy) return XmlNode();
  copy->doc = node_->doc;
  XmlNode result = Access::MakeNode(holder_, copy);
  holder_->Float(copy);
  return result;
}

HRESULT XmlNode::GetAttribute(std::wstring_view qualifiedName, std::wstring* value) const {
  value->clear();
  if (!IsElement(node_)) return E_POINTER;
  xmlAttrPtr a = FindAttribute(node_, qualifiedName);
  if (!a) return S_FALSE;
  *value = Content(reinterpret_cast<xmlNodePtr>(a));
  return S_OK;
}

HRESULT XmlNode::SetAttribute(std::wstring_view qualifiedName, std::wstring_view namespaceUri,
                              std::wstring_view value) {
  if (!IsElement(node_)) return E_POINTER;
  std::string qname = ToUtf8(qualifiedName), uri = ToUtf8(namespaceUri), prefix, local;
  if (!ValidName(qname)) return E_INVALIDARG;
  SplitName(qname, &prefix, &local);
  xmlNsPtr ns = nullptr;
  if (!prefix.empty()) {
    ns = xmlSearchNs(node_->doc, node_, X(prefix));
    if (!uri.empty() && (!ns || !xmlStrEqual(ns->href, X(uri)))) ns = xmlNewNs(node_, X(uri), X(prefix));
    if (!ns) return E_INVALIDARG;  // a prefix that names no namespace, or one declared otherwise here
  } else if (!uri.empty()) {
    return E_INVALIDARG;  // a namespaced attribute needs a prefix
  }
  xmlAttrPtr existing = FindAttribute(node_, qualifiedName);
  if (existing && !SameNamespace(existing->ns, ns)) {
    xmlNodePtr old = reinterpret_cast<xmlNodePtr>(existing);
    UnlinkNode(holder_, old);
    holder_->Float(old);
    holder_->Collect(old);
  }
  std::string text = ToUtf8(value);
  return xmlSetNsProp(node_, ns, X(local), X(text)) ? S_OK : E_OUTOFMEMORY;
}

HRESULT XmlNode::RemoveAttribute(std::wstring_view qualifiedName) {
  if (!IsElement(node_)) return E_POINTER;
  xmlAttrPtr a = FindAttribute(node_, qualifiedName);
  if (!a) return S_FALSE;
  xmlNodePtr n = reinterpret_cast<xmlNodePtr>(a);
  UnlinkNode(holder_, n);
  holder_->Float(n);
  holder_->Collect(n);
  return S_OK;
}

long XmlNode::AttributeCount() const {
  if (!IsElement(node_)) return -1;
  long n = 0;
  for (xmlAttrPtr a = node_->properties; a; a = a->next) ++n;
  return n;
}

XmlNode XmlNode::AttributeAt(long index) const {
  if (!IsElement(node_) || index < 0) return XmlNode();
  xmlAttrPtr a = node_->properties;
  for (; a && index > 0; --index) a = a->next;
  return Access::MakeNode(holder_, reinterpret_cast<xmlNodePtr>(a));
}

XmlNode XmlNode::GetAttributeNode(std::wstring_view qualifiedName) const {
  if (!IsElement(node_)) return XmlNode();
  return Access::MakeNode(holder_, reinterpret_cast<xmlNodePtr>(FindAttribute(node_, qualifiedName)));
}

HRESULT XmlNode::SetBinaryValue(const void* bytes, size_t count) { return SetText(XmlBase64Encode(bytes, count)); }

HRESULT XmlNode::GetBinaryValue(std::vector<uint8_t>* bytes) const {
  if (!node_) return E_POINTER;
  return XmlBase64Decode(Text(), bytes) ? S_OK : E_INVALIDARG;
}

// New nodes of a document.

XmlNode XmlDocument::CreateElement(std::wstring_view qualifiedName, std::wstring_view namespaceUri, HRESULT* hr) const {
  HRESULT ignored;
  if (!hr) hr = &ignored;
  if (!holder_) {
    *hr = E_POINTER;
    return XmlNode();
  }
  std::string qname = ToUtf8(qualifiedName), uri = ToUtf8(namespaceUri), prefix, local;
  SplitName(qname, &prefix, &local);
  if (!ValidName(qname) || (!prefix.empty() && uri.empty())) {
    *hr = E_INVALIDARG;
    return XmlNode();
  }
  xmlNodePtr element = xmlNewDocNode(holder_->doc, nullptr, X(local), nullptr);
  if (!element) {
    *hr = E_OUTOFMEMORY;
    return XmlNode();
  }
  if (!uri.empty()) xmlSetNs(element, xmlNewNs(element, X(uri), prefix.empty() ? nullptr : X(prefix)));
  XmlNode result = Access::MakeNode(holder_, element);
  holder_->Float(element);
  *hr = S_OK;
  return result;
}

namespace {
XmlNode FloatNew(DocHolder* holder, xmlNodePtr n) {
  if (!n) return XmlNode();
  XmlNode result = Access::MakeNode(holder, n);
  holder->Float(n);
  return result;
}
}  // namespace

XmlNode XmlDocument::CreateTextNode(std::wstring_view text) const {
  if (!holder_) return XmlNode();
  std::string value = ToUtf8(text);
  return FloatNew(holder_, xmlNewDocTextLen(holder_->doc, X(value), static_cast<int>(value.size())));
}

XmlNode XmlDocument::CreateCDataSection(std::wstring_view text) const {
  if (!holder_) return XmlNode();
  std::string value = ToUtf8(text);
  return FloatNew(holder_, xmlNewCDataBlock(holder_->doc, X(value), static_cast<int>(value.size())));
}

XmlNode XmlDocument::CreateComment(std::wstring_view text) const {
  if (!holder_) return XmlNode();
  return FloatNew(holder_, xmlNewDocComment(holder_->doc, X(ToUtf8(text))));
}

XmlNode XmlDocument::CreateProcessingInstruction(std::wstring_view target, std::wstring_view data, HRESULT* hr) const {
  HRESULT ignored;
  if (!hr) hr = &ignored;
  std::string name = ToUtf8(target);
  // The declaration is no processing instruction here: see SetXmlDeclaration.
  if (!holder_ || xmlValidateNCName(X(name), 0) != 0 || xmlStrcasecmp(X(name), BAD_CAST "xml") == 0) {
    *hr = holder_ ? E_INVALIDARG : E_POINTER;
    return XmlNode();
  }
  *hr = S_OK;
  return FloatNew(holder_, xmlNewDocPI(holder_->doc, X(name), X(ToUtf8(data))));
}
