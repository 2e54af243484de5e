#pragma once
// Plain reads of an element of the IE stand-in: its script properties by name and its
// markup attributes, as text.
#include <optional>
#include <string>

struct IDispatch;
struct VARIANT;

// The element's script property `property` as text; empty when missing or not text.
std::wstring ReadProperty(IDispatch* element, const wchar_t* property);
// A text, number or truth value as text; nothing for any other value.
std::optional<std::wstring> VariantText(const VARIANT& value);
// A property path ("style.color") or "@" and a markup attribute, read step by step.
std::optional<std::wstring> ReadValue(IDispatch* element, const std::wstring& name);
