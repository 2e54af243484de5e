#include "service/protocol/json_text.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cstdio>
#include <exception>
#include <memory>

std::string ToJson(const Json::Value& value) {
  thread_local std::unique_ptr<Json::StreamWriter> writer = [] {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter());
  }();
  std::ostringstream out;
  writer->write(value, &out);
  return out.str();
}

bool ParseJson(const std::string& text, Json::Value* value, std::string* error) {
  thread_local std::unique_ptr<Json::CharReader> reader = [] {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["allowDroppedNullPlaceholders"] = false;
    builder["failIfExtra"] = true;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
  }();
  std::string message;
  bool ok = false;
  try {
    ok = reader->parse(text.data(), text.data() + text.size(), value, &message);
  } catch (const std::exception& e) {
    // The reader throws where a text nests deeper than its stack limit.
    message = e.what();
  }
  if (!ok && error) {
    for (char& c : message)
      if (c == '\n') c = ' ';
    *error = message;
  }
  return ok;
}

void AppendJsonString(std::string* out, const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  *out += '"';
  for (unsigned char c : text) {
    switch (c) {
      case '"': *out += "\\\""; break;
      case '\\': *out += "\\\\"; break;
      case '\n': *out += "\\n"; break;
      case '\r': *out += "\\r"; break;
      case '\t': *out += "\\t"; break;
      default:
        if (c < 0x20) {
          *out += "\\u00";
          *out += kHex[c >> 4];
          *out += kHex[c & 15];
        } else {
          *out += static_cast<char>(c);
        }
    }
  }
  *out += '"';
}

void CJsonObjectWriter::Text(const char* key, const std::string& value) {
  if (!first_) *out_ += ',';
  first_ = false;
  *out_ += '"';
  *out_ += key;
  *out_ += "\":";
  AppendJsonString(out_, value);
}

std::string NumberText(long long value) { return std::to_string(value); }

std::string PositionText(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", value);
  std::string text = buf;
  size_t dot = text.find('.');
  if (dot != std::string::npos) {
    size_t end = text.find_last_not_of('0');
    text.erase(end == dot ? dot : end + 1);
  }
  return text == "-0" ? "0" : text;
}
