#pragma once
// The text of a value read from the page.
#include <optional>
#include <string>

struct VARIANT;

// A text, number or truth value as text; nothing for any other value.
std::optional<std::wstring> VariantText(const VARIANT& value);
