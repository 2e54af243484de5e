#pragma once
// CXmlNode: one node of an XML document, as the configuration store, the object library,
// the finders and the IDE read and write XML. Every operation that yields a node or a list
// returns a shared pointer to a new wrapper; the pointer is never empty, and a failed
// lookup gives a null node (IsNull) or a list whose GetCount is -1. Nothing throws: a
// failure gives FALSE, "", a null node, or the given default.
//
// Typed values: flags are "1"/"0"; numbers are written as "%d", "%ld", "%I64d", "%f" (float),
// "%e" (double) and "%lu" (DWORD) and read back as the runtime reads them ("12px" gives
// 12, "abc" gives 0). Reading an empty node value writes the default into the node;
// reading an attribute never writes.
#include <memory>
#include <string>

#include "client/common/cxml/xmlnodes.h"
#include "platform/base/types.h"
#include "platform/xml/xml_dom.h"

class CXmlNode {
 public:
  CXmlNode() = default;
  CXmlNode(const XmlNode& node) : m_node(node) {}
  CXmlNode(const CXmlNode& other) = default;
  CXmlNode(const CXmlNodePtr& node);
  ~CXmlNode() = default;
  CXmlNode& operator=(const CXmlNode& other);
  const CXmlNodePtr& operator=(const CXmlNodePtr& node);

  void Release() { m_node = XmlNode(); }
  BOOL IsNull() const { return m_node.IsNull() ? TRUE : FALSE; }
  XmlNode GetNode() const { return m_node; }
  std::wstring GetName() const { return m_node.NodeName(); }

  // Tree and queries.
  // The first child element with that local name (any prefix or namespace); created and
  // appended when missing and `createWhenMissing` is TRUE.
  CXmlNodePtr GetChild(const std::wstring& localName, BOOL createWhenMissing);
  CXmlNodePtr NewChild(const std::wstring& name);
  // Appends the node as the last child; a node already in a tree moves.
  void AttachChild(const CXmlNodePtr& node);
  void AttachChild(const CXmlNode& node);
  void AppendChild(const CXmlNodePtr& node) { AttachChild(node); }
  void AppendChild(const CXmlNode& node) { AttachChild(node); }
  CXmlNodesPtr GetChildren() const;
  BOOL HasChildren() const;
  CXmlNodePtr GetParent() const;
  // Takes this node out of its parent; the wrapper keeps the node.
  CXmlNode& Detach();
  // Removes every child node, the last first.
  BOOL Remove();
  BOOL RemoveChildren() { return Remove(); }
  BOOL RemoveAttribute(const std::wstring& name);
  CXmlNodePtr SelectSingleNode(const std::wstring& xpath) const;
  CXmlNodesPtr SelectNodes(const std::wstring& xpath) const;
  std::wstring GetOuterXml() const { return m_node.Xml(); }
  std::wstring GetXml() const { return GetOuterXml(); }
  // The markup between the node's own start and end tags; the whole markup of an element
  // written as one empty tag.
  std::wstring GetInnerXml() const;

  // Raw access.
  BOOL _GetValue(std::wstring* text) const;
  BOOL _SetValue(const std::wstring& text);
  // TRUE with "" when the attribute is missing; FALSE for a null node or one without attributes.
  BOOL _GetAttribute(const std::wstring& name, std::wstring* value) const;
  BOOL _SetAttribute(const std::wstring& name, const std::wstring& value, const std::wstring& prefix,
                     const std::wstring& namespaceUri);

  // Node values.
  std::wstring GetValue(LPCWSTR defaultValue = nullptr);
  BOOL SetValue(const std::wstring& value) { return _SetValue(value); }
  bool GetValueBool(bool defaultValue);
  BOOL SetValueBool(bool value);
  int GetValueInt(int defaultValue);
  BOOL SetValueInt(int value);
  LONG GetValueLong(LONG defaultValue) { return GetValueInt(defaultValue); }
  BOOL SetValueLong(LONG value) { return SetValueInt(value); }
  LONGLONG GetValueInt64(LONGLONG defaultValue);
  BOOL SetValueInt64(LONGLONG value);
  float GetValueFloat(float defaultValue);
  BOOL SetValueFloat(float value);
  double GetValueDouble(double defaultValue);
  BOOL SetValueDouble(double value);
  DWORD GetValueDword(DWORD defaultValue);
  BOOL SetValueDword(DWORD value);
  DWORD GetValueULong(DWORD defaultValue) { return GetValueDword(defaultValue); }
  BOOL SetValueULong(DWORD value) { return SetValueDword(value); }

  // Attributes, by qualified name. Setters take a prefix and namespace URI (empty for a
  // plain attribute) and replace an attribute of the same name.
  std::wstring GetAttribute(const std::wstring& name, LPCWSTR defaultValue = nullptr) const;
  BOOL SetAttribute(const std::wstring& name, const std::wstring& value, const std::wstring& prefix = L"",
                    const std::wstring& namespaceUri = L"");
  bool GetAttributeBool(const std::wstring& name, bool defaultValue) const;
  BOOL SetAttributeBool(const std::wstring& name, bool value, const std::wstring& prefix = L"",
                        const std::wstring& namespaceUri = L"");
  int GetAttributeInt(const std::wstring& name, int defaultValue) const;
  BOOL SetAttributeInt(const std::wstring& name, int value, const std::wstring& prefix = L"",
                       const std::wstring& namespaceUri = L"");
  LONG GetAttributeLong(const std::wstring& name, LONG defaultValue) const { return GetAttributeInt(name, defaultValue); }
  BOOL SetAttributeLong(const std::wstring& name, LONG value, const std::wstring& prefix = L"",
                        const std::wstring& namespaceUri = L"") {
    return SetAttributeInt(name, value, prefix, namespaceUri);
  }
  LONGLONG GetAttributeInt64(const std::wstring& name, LONGLONG defaultValue) const;
  BOOL SetAttributeInt64(const std::wstring& name, LONGLONG value, const std::wstring& prefix = L"",
                         const std::wstring& namespaceUri = L"");
  float GetAttributeFloat(const std::wstring& name, float defaultValue) const;
  BOOL SetAttributeFloat(const std::wstring& name, float value, const std::wstring& prefix = L"",
                         const std::wstring& namespaceUri = L"");
  double GetAttributeDouble(const std::wstring& name, double defaultValue) const;
  BOOL SetAttributeDouble(const std::wstring& name, double value, const std::wstring& prefix = L"",
                          const std::wstring& namespaceUri = L"");
  DWORD GetAttributeDword(const std::wstring& name, DWORD defaultValue) const;
  BOOL SetAttributeDword(const std::wstring& name, DWORD value, const std::wstring& prefix = L"",
                         const std::wstring& namespaceUri = L"");
  DWORD GetAttributeULong(const std::wstring& name, DWORD defaultValue) const {
    return GetAttributeDword(name, defaultValue);
  }
  BOOL SetAttributeULong(const std::wstring& name, DWORD value, const std::wstring& prefix = L"",
                         const std::wstring& namespaceUri = L"") {
    return SetAttributeDword(name, value, prefix, namespaceUri);
  }

 private:
  template <class T>
  T ReadValue(T defaultValue);
  template <class T>
  T ReadAttribute(const std::wstring& name, T defaultValue) const;

  XmlNode m_node;
};
