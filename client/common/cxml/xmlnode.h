#pragma once
// CXmlNode: one node of an XML document, as the configuration store, the object library,
// the finders, the IDE and the process-automation edition's web object proxies read and
// write XML. Every operation that yields a node or a list returns a shared pointer to a new
// wrapper; the pointer is never empty, and a failed lookup gives a null node (IsNull) or a
// list whose GetCount is -1. Nothing throws: a failure gives FALSE, "", a null node, or the
// given default. In the tracing mode (xmldiagnostics.h) a failure also writes its line;
// a null node is no failure for _GetAttribute, _SetAttribute and the markup getters.
//
// Typed values: flags are "1"/"0"; numbers are written as "%d", "%ld", "%I64d", "%f" (float),
// "%e" (double) and "%lu" (DWORD) and read back as the runtime reads them ("12px" gives
// 12, "abc" gives 0). Two spellings reach them: named members (GetValueInt, SetAttributeDword)
// and one overload family per kind (GetValue(int), SetAttribute(name, DWORD)); `long` there
// is the 64-bit integer ("%ld"), LONG in the named members the 32-bit one. Reading an empty
// node value writes the default into the node; reading an attribute never writes.
#include <memory>
#include <string>

#include "client/common/cxml/xmlnodes.h"
#include "platform/base/types.h"
#include "platform/xml/xml_dom.h"

class CXmlNode {
 public:
  CXmlNode() = default;
  CXmlNode(const XmlNode& node, XmlDiagnostics diagnostics = XmlDiagnostics::kSilent)
      : m_node(node), m_diagnostics(diagnostics) {}
  CXmlNode(const CXmlNode& other) = default;
  // Takes the node and the mode of the pointed-to wrapper (none for an empty pointer).
  CXmlNode(const CXmlNodePtr& node);
  ~CXmlNode() = default;
  CXmlNode& operator=(const CXmlNode& other) = default;
  const CXmlNodePtr& operator=(const CXmlNodePtr& node);

  void Release() { m_node = XmlNode(); }
  BOOL IsNull() const { return m_node.IsNull() ? TRUE : FALSE; }
  XmlNode GetNode() const { return m_node; }
  XmlNode GetDomNode() const { return m_node; }
  std::wstring GetName() const;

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
  // The document node for the root element; a null node for a detached node.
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
  BOOL _GetValue(std::wstring& text) const { return _GetValue(&text); }
  BOOL _SetValue(const std::wstring& text);
  // TRUE with "" when the attribute is missing; FALSE for a null node or one without attributes.
  BOOL _GetAttribute(const std::wstring& name, std::wstring* value) const;
  BOOL _GetAttribute(const std::wstring& name, std::wstring& value) const { return _GetAttribute(name, &value); }
  BOOL _SetAttribute(const std::wstring& name, const std::wstring& value, const std::wstring& prefix,
                     const std::wstring& namespaceUri);

  // Node values.
  std::wstring GetValue(LPCWSTR defaultValue = nullptr);
  bool GetValue(bool defaultValue);
  int GetValue(int defaultValue);
  long GetValue(long defaultValue);
  long long GetValue(long long defaultValue);
  float GetValue(float defaultValue);
  double GetValue(double defaultValue);
  DWORD GetValue(DWORD defaultValue);
  BOOL SetValue(const std::wstring& value) { return _SetValue(value); }
  BOOL SetValue(LPCWSTR value) { return _SetValue(value ? value : L""); }
  BOOL SetValue(bool value);
  BOOL SetValue(int value);
  BOOL SetValue(long value);
  BOOL SetValue(long long value);
  BOOL SetValue(float value);
  BOOL SetValue(double value);
  BOOL SetValue(DWORD value);

  bool GetValueBool(bool defaultValue) { return GetValue(defaultValue); }
  BOOL SetValueBool(bool value) { return SetValue(value); }
  int GetValueInt(int defaultValue) { return GetValue(defaultValue); }
  BOOL SetValueInt(int value) { return SetValue(value); }
  LONG GetValueLong(LONG defaultValue) { return GetValue(defaultValue); }
  BOOL SetValueLong(LONG value) { return SetValue(value); }
  LONGLONG GetValueInt64(LONGLONG defaultValue) { return GetValue(defaultValue); }
  BOOL SetValueInt64(LONGLONG value) { return SetValue(value); }
  float GetValueFloat(float defaultValue) { return GetValue(defaultValue); }
  BOOL SetValueFloat(float value) { return SetValue(value); }
  double GetValueDouble(double defaultValue) { return GetValue(defaultValue); }
  BOOL SetValueDouble(double value) { return SetValue(value); }
  DWORD GetValueDword(DWORD defaultValue) { return GetValue(defaultValue); }
  BOOL SetValueDword(DWORD value) { return SetValue(value); }
  DWORD GetValueULong(DWORD defaultValue) { return GetValue(defaultValue); }
  BOOL SetValueULong(DWORD value) { return SetValue(value); }

  // Attributes, by qualified name. Setters take a prefix and namespace URI (empty for a
  // plain attribute) and replace an attribute of the same name.
  std::wstring GetAttribute(const std::wstring& name, LPCWSTR defaultValue = nullptr) const;
  bool GetAttribute(const std::wstring& name, bool defaultValue) const;
  int GetAttribute(const std::wstring& name, int defaultValue) const;
  long GetAttribute(const std::wstring& name, long defaultValue) const;
  long long GetAttribute(const std::wstring& name, long long defaultValue) const;
  float GetAttribute(const std::wstring& name, float defaultValue) const;
  double GetAttribute(const std::wstring& name, double defaultValue) const;
  DWORD GetAttribute(const std::wstring& name, DWORD defaultValue) const;
  BOOL SetAttribute(const std::wstring& name, const std::wstring& value, const std::wstring& prefix = L"",
                    const std::wstring& namespaceUri = L"") {
    return _SetAttribute(name, value, prefix, namespaceUri);
  }
  BOOL SetAttribute(const std::wstring& name, LPCWSTR value, const std::wstring& prefix = L"",
                    const std::wstring& namespaceUri = L"") {
    return _SetAttribute(name, value ? value : L"", prefix, namespaceUri);
  }
  BOOL SetAttribute(const std::wstring& name, bool value, const std::wstring& prefix = L"",
                    const std::wstring& namespaceUri = L"");
  BOOL SetAttribute(const std::wstring& name, int value, const std::wstring& prefix = L"",
                    const std::wstring& namespaceUri = L"");
  BOOL SetAttribute(const std::wstring& name, long value, const std::wstring& prefix = L"",
                    const std::wstring& namespaceUri = L"");
  BOOL SetAttribute(const std::wstring& name, long long value, const std::wstring& prefix = L"",
                    const std::wstring& namespaceUri = L"");
  BOOL SetAttribute(const std::wstring& name, float value, const std::wstring& prefix = L"",
                    const std::wstring& namespaceUri = L"");
  BOOL SetAttribute(const std::wstring& name, double value, const std::wstring& prefix = L"",
                    const std::wstring& namespaceUri = L"");
  BOOL SetAttribute(const std::wstring& name, DWORD value, const std::wstring& prefix = L"",
                    const std::wstring& namespaceUri = L"");

  bool GetAttributeBool(const std::wstring& name, bool defaultValue) const { return GetAttribute(name, defaultValue); }
  BOOL SetAttributeBool(const std::wstring& name, bool value, const std::wstring& prefix = L"",
                        const std::wstring& namespaceUri = L"") {
    return SetAttribute(name, value, prefix, namespaceUri);
  }
  int GetAttributeInt(const std::wstring& name, int defaultValue) const { return GetAttribute(name, defaultValue); }
  BOOL SetAttributeInt(const std::wstring& name, int value, const std::wstring& prefix = L"",
                       const std::wstring& namespaceUri = L"") {
    return SetAttribute(name, value, prefix, namespaceUri);
  }
  LONG GetAttributeLong(const std::wstring& name, LONG defaultValue) const { return GetAttribute(name, defaultValue); }
  BOOL SetAttributeLong(const std::wstring& name, LONG value, const std::wstring& prefix = L"",
                        const std::wstring& namespaceUri = L"") {
    return SetAttribute(name, value, prefix, namespaceUri);
  }
  LONGLONG GetAttributeInt64(const std::wstring& name, LONGLONG defaultValue) const {
    return GetAttribute(name, defaultValue);
  }
  BOOL SetAttributeInt64(const std::wstring& name, LONGLONG value, const std::wstring& prefix = L"",
                         const std::wstring& namespaceUri = L"") {
    return SetAttribute(name, value, prefix, namespaceUri);
  }
  float GetAttributeFloat(const std::wstring& name, float defaultValue) const {
    return GetAttribute(name, defaultValue);
  }
  BOOL SetAttributeFloat(const std::wstring& name, float value, const std::wstring& prefix = L"",
                         const std::wstring& namespaceUri = L"") {
    return SetAttribute(name, value, prefix, namespaceUri);
  }
  double GetAttributeDouble(const std::wstring& name, double defaultValue) const {
    return GetAttribute(name, defaultValue);
  }
  BOOL SetAttributeDouble(const std::wstring& name, double value, const std::wstring& prefix = L"",
                          const std::wstring& namespaceUri = L"") {
    return SetAttribute(name, value, prefix, namespaceUri);
  }
  DWORD GetAttributeDword(const std::wstring& name, DWORD defaultValue) const {
    return GetAttribute(name, defaultValue);
  }
  BOOL SetAttributeDword(const std::wstring& name, DWORD value, const std::wstring& prefix = L"",
                         const std::wstring& namespaceUri = L"") {
    return SetAttribute(name, value, prefix, namespaceUri);
  }
  DWORD GetAttributeULong(const std::wstring& name, DWORD defaultValue) const {
    return GetAttribute(name, defaultValue);
  }
  BOOL SetAttributeULong(const std::wstring& name, DWORD value, const std::wstring& prefix = L"",
                         const std::wstring& namespaceUri = L"") {
    return SetAttribute(name, value, prefix, namespaceUri);
  }

 private:
  template <class T>
  T ReadValue(T defaultValue);
  template <class T>
  T ReadAttribute(const std::wstring& name, T defaultValue) const;
  CXmlNodePtr Wrap(const XmlNode& node) const { return std::make_shared<CXmlNode>(node, m_diagnostics); }
  BOOL Report(std::wstring_view operation, HRESULT hr) const { return XmlReport(m_diagnostics, operation, hr); }

  XmlNode m_node;
  XmlDiagnostics m_diagnostics = XmlDiagnostics::kSilent;
};
