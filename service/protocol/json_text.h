#pragma once
// JSON text in and out: compact UTF-8 output, strict parsing of one value.
#include <json/value.h>

#include <string>

std::string ToJson(const Json::Value& value);
// False when the text is not one well-formed JSON value.
bool ParseJson(const std::string& text, Json::Value* value, std::string* error = nullptr);

// Numbers travel as decimal texts.
std::string NumberText(long long value);
// Positions are floats; written without trailing zeros ("2.5", "3").
std::string PositionText(double value);
