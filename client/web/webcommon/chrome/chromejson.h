#pragma once
// Reading the JSON texts exchanged with the browser extension.
#include <json/json.h>

#include <string_view>

// Parses `text` as one JSON object (nothing may follow it); false when it is anything else.
bool ParseJsonObject(std::string_view text, Json::Value* root);

// Judges a reply of the extension: true with its "resp" when it is a JSON object whose
// "code" is 0 (a missing code counts as 0, a boolean as 0 or 1, a number truncated);
// false otherwise, with the reply's "message" logged for a code other than 0.
bool ReadReply(std::string_view text, Json::Value* resp);
