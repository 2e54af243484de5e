#pragma once
// CXmlNode of the process-automation edition's XML library (the web object proxies and
// the edition's configuration store). One node of a document, handed out by CXml and by
// the node operations as a shared pointer that is never empty; a failed lookup gives an
// empty node (IsNull). Operations that fail write a diagnostic line (XmlTrace) and return
// FALSE, "", an empty node or list, or the default; nothing throws.
//
// Typed values share one family of overloads: text, bool ("1"/"0"), int ("%d"), 64-bit
// integers ("%I64d"; LONGLONG and long), float ("%f"), double ("%e") and DWORD ("%lu").
// Reading an empty node value writes the default into the node; reading an attribute
// never writes.
#include <memory>
#include <string>

#include "platform/base/types.h"
#include "platform/xml/xml_dom.h"
#include "rpa/common/cxml/xmlnodes.h"

class CXmlNode {
 public:
  CXmlNode() = default;
  CXmlNode(const XmlNode& node) : m_pNode(node) {}
  CXmlNode(const CXmlNode& other) = default;
  CXmlNode(const CXmlNodePtr& node);
  ~CXmlNode() = default;
  CXmlNode& operator=(const CXmlNode& other);
  const CXmlNodePtr& operator=(const CXmlNodePtr& node);

  BOOL IsNull() const { return m_pNode.IsNull() ? TRUE : FALSE; }
  void Release() { m_pNode = XmlNode(); }
  XmlNode GetDomNode() const { return m_pNode; }

  BOOL _GetValue(std::wstring& text) const;
  BOOL _SetValue(const std::wstring& text);
  // TRUE with "" when the attribute is missing; FALSE for an empty wrapper or a node
  // without attributes.
  BOOL _GetAttribute(const std::wstring& name, std::wstring& value) const;
  BOOL _SetAttribute(const std::wstring& name, const std::wstring& value, const std::wstring& prefix,
                     const std::wstring& namespaceUri);

  std::wstring GetValue(LPCWSTR defaultValue = nullptr);
  bool GetValue(bool defaultValue);
  int GetValue(int defaultValue);
  long GetValue(long defaultValue);
  long long GetValue(long long defaultValue);
  float GetValue(float defaultValue);
  double GetValue(double defaultValue);
  DWORD GetValue(DWORD defaultValue);
  BOOL SetValue(LPCWSTR value) { return _SetValue(value ? value : L""); }
  BOOL SetValue(const std::wstring& value) { return _SetValue(value); }
  BOOL SetValue(bool value);
  BOOL SetValue(int value);
  BOOL SetValue(long value);
  BOOL SetValue(long long value);
  BOOL SetValue(float value);
  BOOL SetValue(double value);
  BOOL SetValue(DWORD value);

  std::wstring GetAttribute(const std::wstring& name, LPCWSTR defaultValue = nullptr) const;
  bool GetAttribute(const std::wstring& name, bool defaultValue) const;
  int GetAttribute(const std::wstring& name, int defaultValue) const;
  long GetAttribute(const std::wstring& name, long defaultValue) const;
  long long GetAttribute(const std::wstring& name, long long defaultValue) const;
  float GetAttribute(const std::wstring& name, float defaultValue) const;
  double GetAttribute(const std::wstring& name, double defaultValue) const;
  DWORD GetAttribute(const std::wstring& name, DWORD defaultValue) const;
  BOOL SetAttribute(const std::wstring& name, LPCWSTR value, const std::wstring& prefix = L"",
                    const std::wstring& namespaceUri = L"");
  BOOL SetAttribute(const std::wstring& name, const std::wstring& value, const std::wstring& prefix = L"",
                    const std::wstring& namespaceUri = L"");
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

  // The first child element with that local name (any prefix or namespace); created and
  // appended when missing and `createWhenMissing` is TRUE.
  CXmlNodePtr GetChild(const std::wstring& localName, BOOL createWhenMissing);
  CXmlNodePtr NewChild(const std::wstring& name);
  void AttachChild(const CXmlNodePtr& node);
  void AttachChild(const CXmlNode& node);
  // The document node for the root element; an empty node for a detached node.
  CXmlNodePtr GetParent() const;
  std::wstring GetName() const;
  BOOL RemoveAttribute(const std::wstring& name);
  BOOL HasChildren() const;
  // Takes this node out of its parent; the wrapper keeps the node.
  CXmlNode& Detach();
  // Removes every child node, the last first.
  BOOL Remove();
  CXmlNodesPtr GetChildren() const;
  CXmlNodePtr SelectSingleNode(const std::wstring& xpath) const;
  CXmlNodesPtr SelectNodes(const std::wstring& xpath) const;
  std::wstring GetOuterXml() const { return m_pNode.Xml(); }
  std::wstring GetInnerXml() const;

 private:
  template <class T>
  T ReadValue(T defaultValue);
  template <class T>
  T ReadAttribute(const std::wstring& name, T defaultValue) const;

  XmlNode m_pNode;
};
