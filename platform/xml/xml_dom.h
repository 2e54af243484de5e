#pragma once
// The XML document object model our code uses: documents, nodes, live child lists,
// attributes and XPath 1.0 selection, in the vocabulary of the DOM it stands in for.
//
// Parsing never reaches the network, loads no DTD and expands no external entity.
// Internal entities stay references that every read expands: a document whose references
// would expand to more than 8 MiB in all is refused like one that is not well-formed.
// Blank text between elements is not kept (outside xml:space="preserve").
// Texts are wide strings; files are written in the document's encoding (UTF-8
// unless it names another), always to a temporary file that then replaces the target.
//
// Nodes, lists and documents are handles: copying one shares the object. A node
// handle keeps its document alive, so nodes stay usable after every document handle
// is gone; a node removed from its tree stays usable (and can be inserted again)
// while a handle holds it, and is freed with the last one. A document and its nodes
// are used by one thread at a time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/hresult.h"

struct _xmlNode;

namespace vl_xml {
struct DocHolder;
struct ListImpl;
struct Access;
}  // namespace vl_xml

enum XmlNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
};

class XmlDocument;
class XmlNodeList;

class XmlNode {
 public:
  XmlNode() noexcept = default;
  XmlNode(const XmlNode& other);
  XmlNode(XmlNode&& other) noexcept;
  XmlNode& operator=(const XmlNode& other);
  XmlNode& operator=(XmlNode&& other) noexcept;
  ~XmlNode();

  bool IsNull() const { return node_ == nullptr; }
  explicit operator bool() const { return node_ != nullptr; }
  // Two handles of one node compare equal.
  friend bool operator==(const XmlNode& a, const XmlNode& b) { return a.node_ == b.node_; }
  friend bool operator!=(const XmlNode& a, const XmlNode& b) { return a.node_ != b.node_; }

  XmlNodeType NodeType() const;
  // "element", "attribute", "text", "cdatasection", "comment", "processinginstruction",
  // "document", "entityreference", "documenttype"; "" for a null node.
  std::wstring NodeTypeString() const;
  // Qualified name of elements and attributes, the target of a processing instruction,
  // "#text", "#cdata-section", "#comment", "#document" for the others.
  std::wstring NodeName() const;
  std::wstring BaseName() const;  // the name without its prefix
  std::wstring Prefix() const;
  std::wstring NamespaceURI() const;

  // The text of the node and all its descendants.
  std::wstring Text() const;
  // Replaces the node's content by one text (an element loses its children).
  HRESULT SetText(std::wstring_view text);
  // Attribute, text, CDATA, comment and processing-instruction nodes have a value (S_OK);
  // elements and documents have none (S_FALSE, empty value).
  HRESULT GetNodeValue(std::wstring* value) const;
  // The markup of the node with its content ("" for a null node). For the document, its
  // XML declaration (without encoding) comes first when it has one.
  std::wstring Xml() const;

  // Attributes and documents have no parent; nor has a node removed from its tree.
  XmlNode ParentNode() const;
  XmlNode FirstChild() const;
  XmlNode LastChild() const;
  XmlNode PreviousSibling() const;
  XmlNode NextSibling() const;
  XmlDocument OwnerDocument() const;  // null for the document node itself
  // A live list: it follows later changes of the children.
  XmlNodeList ChildNodes() const;
  bool HasChildNodes() const;
  long ChildCount() const;
  // The first child element whose local name is `localName`, whatever its namespace.
  XmlNode FirstChildElement(std::wstring_view localName) const;

  // Insertion moves a node that is already in a tree. A node of another document is
  // copied in; `inserted` receives the node that now stands in the tree.
  HRESULT AppendChild(const XmlNode& child, XmlNode* inserted = nullptr);
  // A null `refChild` appends.
  HRESULT InsertBefore(const XmlNode& child, const XmlNode& refChild, XmlNode* inserted = nullptr);
  HRESULT RemoveChild(const XmlNode& child);
  // Removes every child node, the last first.
  HRESULT RemoveChildren();
  // A new element of this node's document (no namespace) appended as the last child;
  // null when it cannot be made or stand here.
  XmlNode AppendElement(std::wstring_view name, HRESULT* hr = nullptr);
  HRESULT ReplaceChild(const XmlNode& newChild, const XmlNode& oldChild);
  // A copy that belongs to the same document and stands in no tree. A shallow copy of an
  // element keeps its attributes.
  XmlNode CloneNode(bool deep) const;

  // XPath 1.0 with this node as context and the document's selection namespaces.
  // An expression that fails, or does not give nodes, gives a null node or list and a
  // failing `hr`; no match gives S_FALSE with a null node or an empty list.
  XmlNode SelectSingleNode(std::wstring_view xpath, HRESULT* hr = nullptr) const;
  XmlNodeList SelectNodes(std::wstring_view xpath, HRESULT* hr = nullptr) const;

  // Attributes of an element, addressed by qualified name (exact match). Nodes that are
  // not elements have no attributes: E_POINTER.
  HRESULT GetAttribute(std::wstring_view qualifiedName, std::wstring* value) const;  // S_FALSE: absent
  // Sets or replaces the attribute; a prefix with a namespace URI is declared as needed.
  HRESULT SetAttribute(std::wstring_view qualifiedName, std::wstring_view namespaceUri, std::wstring_view value);
  HRESULT RemoveAttribute(std::wstring_view qualifiedName);  // S_FALSE: there was none
  long AttributeCount() const;                               // -1 for nodes that are not elements
  XmlNode AttributeAt(long index) const;
  XmlNode GetAttributeNode(std::wstring_view qualifiedName) const;

  // Binary content held as Base64 text.
  HRESULT SetBinaryValue(const void* bytes, size_t count);
  HRESULT GetBinaryValue(std::vector<uint8_t>* bytes) const;

 private:
  friend struct vl_xml::Access;
  XmlNode(vl_xml::DocHolder* holder, _xmlNode* node);
  vl_xml::DocHolder* holder_ = nullptr;
  _xmlNode* node_ = nullptr;
};

class XmlNodeList {
 public:
  XmlNodeList() noexcept = default;
  bool IsNull() const { return !impl_; }
  long Length() const;             // 0 for a null list
  XmlNode Item(long index) const;  // null outside 0 .. Length()-1
  // The first node whose name equals `nodeName` exactly; null when none does.
  XmlNode ItemNamed(std::wstring_view nodeName) const;
  // The list's own cursor, shared by all handles of the list.
  XmlNode NextNode() const;
  void Reset() const;

 private:
  friend struct vl_xml::Access;
  explicit XmlNodeList(std::shared_ptr<vl_xml::ListImpl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<vl_xml::ListImpl> impl_;
};

class XmlDocument {
 public:
  XmlDocument() noexcept = default;
  XmlDocument(const XmlDocument& other);
  XmlDocument(XmlDocument&& other) noexcept;
  XmlDocument& operator=(const XmlDocument& other);
  XmlDocument& operator=(XmlDocument&& other) noexcept;
  ~XmlDocument();

  // A new empty document (no declaration, no element).
  static XmlDocument CreateNew();
  // Loads a file (a path, or a file: URL). Other URLs are refused (E_ACCESSDENIED).
  // A missing file gives HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), a document that is
  // not well-formed E_FAIL; `out` is only set on success.
  static HRESULT Load(const std::string& path, XmlDocument* out);
  static HRESULT LoadXml(std::wstring_view text, XmlDocument* out);
  static HRESULT LoadXmlUtf8(std::string_view text, XmlDocument* out);

  bool IsNull() const { return holder_ == nullptr; }
  explicit operator bool() const { return holder_ != nullptr; }
  friend bool operator==(const XmlDocument& a, const XmlDocument& b) { return a.holder_ == b.holder_; }

  XmlNode AsNode() const;  // the document node
  XmlNode DocumentElement() const;
  // The declaration written before the document's content: pseudo-attributes version,
  // encoding and standalone, as in `version="1.0" encoding="UTF-8"`.
  HRESULT SetXmlDeclaration(std::wstring_view data);
  bool HasXmlDeclaration() const;

  // New nodes of this document that stand in no tree yet. A prefixed name needs a
  // namespace URI; an element with a URI declares its namespace itself.
  XmlNode CreateElement(std::wstring_view qualifiedName, std::wstring_view namespaceUri = {},
                        HRESULT* hr = nullptr) const;
  XmlNode CreateTextNode(std::wstring_view text) const;
  XmlNode CreateCDataSection(std::wstring_view text) const;
  XmlNode CreateComment(std::wstring_view text) const;
  XmlNode CreateProcessingInstruction(std::wstring_view target, std::wstring_view data, HRESULT* hr = nullptr) const;

  std::wstring Xml() const;
  // The document as bytes: plain, or indented with a declaration that names `encoding`
  // (empty: the document's own encoding, else UTF-8). An encoding the converter does not
  // know fails with E_INVALIDARG.
  HRESULT ToBytes(std::string* out, bool indent, std::string_view encoding = {}) const;
  // Writes the bytes of ToBytes to a temporary file beside `path` and renames it over
  // `path`: a failed save leaves an existing file as it was.
  HRESULT Save(const std::string& path) const;
  HRESULT SaveFormatted(const std::string& path, std::string_view encoding) const;
  // The file the document was loaded from ("" for documents made otherwise).
  std::string Url() const;

  // XPath namespace prefixes, as declarations "xmlns:p='uri' xmlns:q='uri2'".
  HRESULT SetSelectionNamespaces(std::wstring_view declarations);
  std::wstring SelectionNamespaces() const;

  XmlDocument Clone() const;

 private:
  friend struct vl_xml::Access;
  explicit XmlDocument(vl_xml::DocHolder* holder);  // takes a reference
  vl_xml::DocHolder* holder_ = nullptr;
};
