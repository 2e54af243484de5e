#pragma once
// A test object's description properties: read from its description text, changed in its
// `Object` element, and the fixed-width text in which a property list travels between objects:
// "%03d" count, then per entry "%02d" name length, name, "%05d" value length, value.
#include <string>

#include "platform/base/hresult.h"
#include "platform/xml/xml_dom.h"

class CHashMap;

// The `Properties` items of a description text, in order; a repeated name keeps its first
// place and its last value. An unreadable text adds nothing.
void ReadProperties(const std::wstring& description, CHashMap* properties);

// The list as property list text: 0x80009001 for a list the fixed widths cannot hold (over
// 999 entries, a name over 99 or a value over 99,999 units), never a shifted text.
HRESULT PropertyListToText(const CHashMap& properties, std::wstring* text);
// Replaces the entries by those of a property list text; a text that ends early gives empty
// pieces, never a read past its end.
void PropertyListFromText(const std::wstring& text, CHashMap* properties);

// Sets the value of the first property item named `name` under the root's `Properties`.
// TRUE when an item was changed.
bool SetPropertyValue(const XmlNode& root, const std::wstring& name, const std::wstring& value);
// The root's first `Ordinal` named `name`: its value as an integer (missing or empty: -1).
// false when there is no such ordinal (the index is then not written).
bool GetIndexInXml(const XmlNode& root, const std::wstring& name, int* index);
// Sets the value of the root's first `Ordinal` named `name`; false when there is none.
bool SetOrdinalValue(const XmlNode& root, const std::wstring& name, const std::wstring& value);
