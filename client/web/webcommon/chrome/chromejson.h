#pragma once
// Reading and writing the JSON texts exchanged with the browser extension.
#include <json/json.h>

#include <string>

#include "platform/base/json_text.h"

// `value` as compact JSON text, UTF-8 kept as it is.
std::string WriteJsonText(const Json::Value& value);
