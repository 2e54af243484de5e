#pragma once
// Free functions over one node of the document object model, as the process-automation
// package's object data uses them (it reads "BgImage" with GetAttribute and writes
// "micclass" with SetAttribute). Failures write a diagnostic line (XmlTrace) and give the
// empty result; a null node gives it without a line. Nothing throws.
#include <string>

#include "platform/base/types.h"
#include "platform/xml/xml_dom.h"

std::wstring GetName(const XmlNode& node);
BOOL HasChildren(const XmlNode& node);
// The node's live child list; a null list on failure.
XmlNodeList GetChildren(const XmlNode& node);

// The attribute's text; "" when it is absent.
std::wstring _GetAttribute(const XmlNode& node, const std::wstring& name);
// The text; the default when the text is empty and a default is given.
std::wstring GetAttribute(const XmlNode& node, const std::wstring& name, LPCWSTR defaultValue = nullptr);
// TRUE for "1", FALSE for "0", else the default.
BOOL GetAttributeBool(const XmlNode& node, const std::wstring& name, BOOL defaultValue);
// The text read as a decimal number ("12abc" gives 12); the default when it is empty.
LONG GetAttributeInt(const XmlNode& node, const std::wstring& name, LONG defaultValue);

// A new element "prefix:name" in the namespace, of the node's document, in no tree yet.
XmlNode CreateNode(const XmlNode& node, const std::wstring& name, const std::wstring& prefix,
                   const std::wstring& namespaceUri);

// Sets or replaces the attribute "prefix:name" (the name alone with an empty prefix); FALSE
// for a node that is not an element. The number is written as "%ld".
BOOL _SetAttribute(const XmlNode& node, const std::wstring& name, const std::wstring& value,
                   const std::wstring& prefix, const std::wstring& namespaceUri);
BOOL SetAttribute(const XmlNode& node, const std::wstring& name, const std::wstring& value,
                  const std::wstring& prefix = L"", const std::wstring& namespaceUri = L"");
BOOL SetAttribute(const XmlNode& node, const std::wstring& name, LPCWSTR value, const std::wstring& prefix = L"",
                  const std::wstring& namespaceUri = L"");
BOOL SetAttribute(const XmlNode& node, const std::wstring& name, LONG value, const std::wstring& prefix = L"",
                  const std::wstring& namespaceUri = L"");
