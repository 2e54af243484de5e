#pragma once
// Reading the members of a request body. The clients send every value as a JSON
// string, numbers written in decimal; a few send bare numbers, which read the same.
// Nothing else is taken for a number: no boolean, no fraction where an integer is
// asked, no hexadecimal, nothing out of range. A required member that is missing or
// malformed refuses the request.
#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

class CRequestBody {
 public:
  explicit CRequestBody(const Json::Value& body) : body_(body) {}

  bool Has(const char* name) const;
  // Required text.
  std::string Text(const char* name) const;
  // Required text that is not empty once blanks around it are ignored; kept as sent.
  std::string Name(const char* name) const;
  std::string TextOr(const char* name, const std::string& fallback) const;
  // Required text that the sender URL-encoded; returned decoded.
  std::string Decoded(const char* name) const;
  // Required id of a record: a positive decimal number.
  int64_t Id(const char* name) const;
  // A parent id: "0" names the top level (no parent).
  std::optional<int64_t> ParentId(const char* name) const;
  // Required integer, with an optional sign.
  int64_t Int(const char* name) const;
  int64_t IntOr(const char* name, int64_t fallback) const;
  // Required integer that fits an int (kinds and types).
  int Int32(const char* name) const;
  // Required decimal number (positions are written with "%f").
  double Real(const char* name) const;

  const Json::Value& Raw() const { return body_; }

 private:
  const Json::Value& Member(const char* name) const;
  int64_t Integer(const char* name, int64_t low, const char* what) const;
  const Json::Value& body_;
};

// Strict number parsing shared with the other readers of outside text: decimal
// only, the whole text, in range.
bool ParseInteger(const std::string& text, int64_t* value);
bool ParseReal(const std::string& text, double* value);
// A JSON integer, or a string that ParseInteger takes.
bool ReadIntegerValue(const Json::Value& value, int64_t* out);
