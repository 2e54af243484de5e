#pragma once
// JSON text in and out: compact UTF-8 output, strict parsing of one value.
#include <json/value.h>

#include <string>

std::string ToJson(const Json::Value& value);
// False when the text is not one well-formed JSON value.
bool ParseJson(const std::string& text, Json::Value* value, std::string* error = nullptr);

// Appends a JSON string literal (quoted and escaped), for replies written directly
// as text where building a JSON value would cost more than the request.
void AppendJsonString(std::string* out, const std::string& text);

// Writes one JSON object member by member into a text.
class CJsonObjectWriter {
 public:
  explicit CJsonObjectWriter(std::string* out) : out_(out) { *out_ += '{'; }
  void Text(const char* key, const std::string& value);
  void End() { *out_ += '}'; }

 private:
  std::string* out_;
  bool first_ = true;
};

// Numbers travel as decimal texts.
std::string NumberText(long long value);
// Positions are floats; written without trailing zeros ("2.5", "3").
std::string PositionText(double value);
