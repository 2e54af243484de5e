#pragma once
// Thin wrappers that hold one node, document or node list of the document object model and
// hand nodes out as they are (XmlNode handles, which share the node). Compiled into the IDE
// and the process-automation package. Nothing throws: an operation that cannot be done
// gives a null node, 0, false, "" or nothing.
#include <string>

#include "platform/base/types.h"
#include "platform/xml/xml_dom.h"

class CXmlNodeListWrapper;

class CXmlNodeWrapper {
 public:
  CXmlNodeWrapper() = default;
  // The wrapper shares the node. The auto-release flag is kept for callers that read it;
  // the node is released with the last handle either way.
  explicit CXmlNodeWrapper(const XmlNode& node, BOOL autoRelease = TRUE) : m_autoRelease(autoRelease), m_node(node) {}
  virtual ~CXmlNodeWrapper() = default;

  void SetNode(const XmlNode& node) { m_node = node; }
  BOOL HasNode() const { return m_node.IsNull() ? FALSE : TRUE; }
  // Hands the node over and forgets it.
  XmlNode DetachNode();
  const XmlNode& PeekNode() const { return m_node; }
  BOOL GetAutoRelease() const { return m_autoRelease; }

  XmlNode GetParentNode() const { return m_node.ParentNode(); }
  XmlDocument GetOwnerDocument() const { return m_node.OwnerDocument(); }
  XmlNode GetPreviousSibling() const { return m_node.PreviousSibling(); }
  XmlNode GetNextSibling() const { return m_node.NextSibling(); }
  LONG GetChildCount() const { return m_node.ChildCount(); }
  XmlNode GetChildAt(LONG index) const { return m_node.ChildNodes().Item(index); }
  CXmlNodeListWrapper GetChildList() const;

  // Inserts a deep copy of `node` before the child at `index` (appends when there is
  // none); `node` stays where it was. Returns the inserted copy.
  XmlNode InsertCopyAt(LONG index, const XmlNode& node);
  // Inserts `newNode` itself (moving it) after `refChild`; returns it.
  XmlNode InsertNodeAfter(const XmlNode& refChild, const XmlNode& newNode);
  XmlNode InsertElementAt(LONG index, const std::wstring& name);
  XmlNode InsertElementBefore(const XmlNode& refChild, const std::wstring& name);
  XmlNode InsertElementAfter(const XmlNode& refChild, const std::wstring& name);
  XmlNode RemoveChildNode(const XmlNode& child);
  void ReplaceChildNode(const XmlNode& oldChild, const XmlNode& newChild);
  // Removes every node that the expression selects (relative to this node) from its parent.
  void RemoveMatching(const std::wstring& xpath);

  LONG GetAttributeCount() const;
  std::wstring GetAttributeNameAt(LONG index) const { return m_node.AttributeAt(index).NodeName(); }
  std::wstring GetAttributeTextAt(LONG index) const { return m_node.AttributeAt(index).Text(); }
  // Exact, case-sensitive comparison of the qualified name.
  bool HasAttributeNamed(const std::wstring& name) const { return !m_node.GetAttributeNode(name).IsNull(); }
  std::wstring GetAttributeText(const std::wstring& name) const;
  void SetAttributeText(const std::wstring& name, const std::wstring& value);
  void SetAttributeText(const std::wstring& name, LPCWSTR value);
  void SetAttributeText(const std::wstring& name, LONG value);    // "%ld"
  void SetAttributeText(const std::wstring& name, SHORT value);   // "%hd"
  void SetAttributeText(const std::wstring& name, double value);  // "%f"
  void SetAttributeText(const std::wstring& name, float value);   // "%f"
  void SetAttributeText(const std::wstring& name, bool value);    // "True" / "False"

  std::wstring GetNodeText() const { return m_node.Text(); }
  void SetNodeText(const std::wstring& text) { m_node.SetText(text); }
  std::wstring GetNodeXml() const { return m_node.Xml(); }
  std::wstring GetBaseName() const { return m_node.BaseName(); }
  std::wstring GetNodeTypeName() const { return m_node.NodeTypeString(); }
  XmlNode SelectSingle(const std::wstring& xpath) const { return m_node.SelectSingleNode(xpath); }
  XmlNode FindFirst(const std::wstring& xpath) const { return SelectSingle(xpath); }
  XmlNodeList SelectAll(const std::wstring& xpath) const { return m_node.SelectNodes(xpath); }

 private:
  XmlNode Place(const XmlNode& node, const XmlNode& refChild);
  XmlNode NewElement(const std::wstring& name) const { return m_node.OwnerDocument().CreateElement(name); }

  BOOL m_autoRelease = TRUE;
  XmlNode m_node;
};

class CXmlDocumentWrapper {
 public:
  // A new empty document.
  CXmlDocumentWrapper() : m_doc(XmlDocument::CreateNew()) {}
  explicit CXmlDocumentWrapper(const XmlDocument& doc) : m_doc(doc) {}
  virtual ~CXmlDocumentWrapper() = default;

  BOOL HasDocument() const { return m_doc.IsNull() ? FALSE : TRUE; }
  XmlDocument DetachDocument();
  // Loads a local file (a path or file: URL; other URLs are refused).
  bool LoadFile(const std::wstring& path);
  bool LoadText(const std::wstring& text);
  // Saves to `path`, or where the document was loaded from when `path` is empty.
  bool SaveFile(const std::wstring& path);
  std::wstring GetDocumentXml() const { return m_doc.Xml(); }
  std::wstring GetDocumentUrl() const;
  XmlNode GetRootElement() const { return m_doc.DocumentElement(); }
  XmlDocument CloneDocument() const { return m_doc.Clone(); }

 private:
  bool Replace(HRESULT hr, const XmlDocument& loaded);
  XmlDocument m_doc;
};

class CXmlNodeListWrapper {
 public:
  CXmlNodeListWrapper() = default;
  explicit CXmlNodeListWrapper(const XmlNodeList& list) : m_list(list) {}
  virtual ~CXmlNodeListWrapper() = default;

  void SetList(const XmlNodeList& list) { m_list = list; }
  BOOL HasList() const { return m_list.IsNull() ? FALSE : TRUE; }
  LONG GetCount() const { return m_list.Length(); }
  XmlNode GetItem(LONG index) const { return m_list.Item(index); }
  void ResetCursor() { m_list.Reset(); }
  XmlNode NextItem() { return m_list.NextNode(); }
  // A new document whose root element "NodeList" holds a deep copy of every node, in order.
  XmlDocument ToDocument() const;

 private:
  XmlNodeList m_list;
};
