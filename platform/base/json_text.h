#pragma once
// JSON text from outside (peers, pages, files): the one reader and the one string escaper.
#include <string>
#include <string_view>

namespace Json {
class Value;
}

// Arrays and objects nested deeper than this are refused: the reader recurses per level.
constexpr int kJsonDepthLimit = 256;

// Reads exactly one JSON value. Refused: comments, duplicate keys, anything but white
// space after the value, nesting past kJsonDepthLimit. On failure `error` (when given) holds the
// reason on one line and `value` is unspecified. Safe to call from any thread.
bool ParseJson(std::string_view text, Json::Value* value, std::string* error = nullptr);
// ParseJson, and the value must be an object.
bool ParseJsonObject(std::string_view text, Json::Value* object, std::string* error = nullptr);

// Appends `text` as a JSON string literal: the quote, the backslash and \b \f \n \r \t escaped
// short, other control characters as \u00xx, every other unit (UTF-8 bytes, wide characters) as
// it stands.
void AppendJsonString(std::string* out, std::string_view text);
void AppendJsonString(std::wstring* out, std::wstring_view text);
