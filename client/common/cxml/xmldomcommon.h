#pragma once
// Free functions over one node of the document object model, for code that holds nodes
// rather than CXmlNode wrappers (the web package's object data writes "micclass", "name",
// "value" and "match" and reads "BgImage" with them). They are CXmlNode's operations, in its
// silent mode; none of them throws.
#include <string>

#include "client/common/cxml/xmldiagnostics.h"
#include "platform/base/types.h"
#include "platform/xml/xml_dom.h"

// The node's name ("" for a null node).
std::wstring GetNodeName(const XmlNode& node);
bool HasChildNodes(const XmlNode& node);
// The node's live child list (a null list for a null node).
XmlNodeList GetChildNodes(const XmlNode& node);
// The node's markup ("" for a null node).
std::wstring GetNodeXml(const XmlNode& node);

// A new element "prefix:name" in the namespace, of the node's document, in no tree yet;
// a null node when the node has no document or the name is not valid.
XmlNode CreateElementNode(const XmlNode& node, const std::wstring& name, const std::wstring& prefix,
                          const std::wstring& namespaceUri);
// The same for a document; a failure is reported as CXml::CreateNode's.
XmlNode CreateElementIn(const XmlDocument& doc, const std::wstring& name, const std::wstring& prefix,
                        const std::wstring& namespaceUri, XmlDiagnostics diagnostics);

// Sets or replaces the attribute "prefix:name" (the name alone with an empty prefix);
// FALSE for a null node or one that is not an element. The number is written as "%ld".
BOOL SetNodeAttribute(const XmlNode& node, const std::wstring& name, const std::wstring& value,
                      const std::wstring& prefix = L"", const std::wstring& namespaceUri = L"");
BOOL SetNodeAttribute(const XmlNode& node, const std::wstring& name, LPCWSTR value, const std::wstring& prefix = L"",
                      const std::wstring& namespaceUri = L"");
BOOL SetNodeAttribute(const XmlNode& node, const std::wstring& name, LONG value, const std::wstring& prefix = L"",
                      const std::wstring& namespaceUri = L"");

// The attribute's text, "" when it is absent (or the node has no attributes).
std::wstring ReadNodeAttribute(const XmlNode& node, const std::wstring& name);
// The text; the default when the text is empty and a default is given.
std::wstring GetNodeAttribute(const XmlNode& node, const std::wstring& name, LPCWSTR defaultValue = nullptr);
// true for "1", false for "0", else the default.
bool GetNodeAttributeBool(const XmlNode& node, const std::wstring& name, bool defaultValue);
// The text read as a decimal integer ("12px" 12, "abc" 0); the default when it is empty.
LONG GetNodeAttributeInt(const XmlNode& node, const std::wstring& name, LONG defaultValue);
