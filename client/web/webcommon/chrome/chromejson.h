#pragma once
// Reading and writing the JSON texts exchanged with the browser extension.
#include <json/json.h>

#include <string>
#include <string_view>

// Parses `text` as one JSON object (nothing may follow it); false when it is anything else.
bool ParseJsonObject(std::string_view text, Json::Value* root);

// `value` as compact JSON text, UTF-8 kept as it is.
std::string WriteJsonText(const Json::Value& value);
