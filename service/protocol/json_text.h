#pragma once
// JSON text out: compact UTF-8; replies written member by member. Texts are read with ParseJson.
#include <json/value.h>

#include <string>

#include "platform/base/json_text.h"

std::string ToJson(const Json::Value& value);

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
