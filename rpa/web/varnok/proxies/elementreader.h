#pragma once
// The text of a value read from the page.
#include <optional>
#include <string>

struct VARIANT;
namespace Json {
class Value;
}

// A text, number or truth value as text; nothing for any other value.
std::optional<std::wstring> VariantText(const VARIANT& value);
// The same for a value a page function answered in JSON.
std::optional<std::wstring> ReadText(const Json::Value& value);
