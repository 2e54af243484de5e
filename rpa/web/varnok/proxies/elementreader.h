#pragma once
// Plain reads of an element of the IE stand-in: its script properties by name and its
// markup attributes, as text.
#include <string>

struct IHTMLElement;
struct IDispatch;

// The element's script property `property` as text; empty when missing or not text.
std::wstring ReadProperty(IDispatch* element, const wchar_t* property);
// The markup attribute `name` as text; empty when absent or not text.
std::wstring ReadMarkupAttribute(IHTMLElement* element, const std::wstring& name);
