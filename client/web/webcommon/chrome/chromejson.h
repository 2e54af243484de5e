#pragma once
// Reading the JSON texts exchanged with the browser extension.
#include <json/json.h>

#include <string_view>

// Parses `text` as one JSON object (nothing may follow it); false when it is anything else.
bool ParseJsonObject(std::string_view text, Json::Value* root);
