#pragma once
// A native window as an object description (the kind's entry of ObjectIdentification.xml
// with every property's current value), its ordinal among like windows, and a short
// generated name.
#include <string>

#include "platform/base/types.h"

class CXmlNode;

// The description of the window from its kind's entry; FALSE (logged) when the entry
// does not load or lacks Properties, Mandatory or Smart.
BOOL BuildObjectXml(HWND hwnd, const std::wstring& identification, const std::wstring& typeName, std::wstring* xml);
// The description with its Ordinal set for the window under `parent` (0: among top-level
// windows); FALSE (logged) when the description lacks a part.
BOOL BuildIdentXml(HWND parent, HWND hwnd, const std::wstring& description, std::wstring* xml);
// The 0-based place of the window among the candidates matching every mandatory item,
// or -1 when it is not among them (or none match).
long GetOrdinalIndex(HWND parent, HWND hwnd, const CXmlNode& mandatory);
// At most 10 characters, never empty.
std::wstring BuildObjectName(HWND hwnd);
std::wstring CleanName(const std::wstring& text);
