#include "service/protocol/request_body.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/base/url_codec.h"
#include "service/protocol/service_error.h"

namespace {

[[noreturn]] void Malformed(const char* name, const std::string& why) {
  throw CServiceError(SC_BAD_REQUEST, std::string("field ") + name + " " + why);
}

std::string AsText(const Json::Value& value, const char* name) {
  if (value.isString()) return value.asString();
  if (value.isInt64()) return std::to_string(value.asInt64());
  if (value.isUInt64()) return std::to_string(value.asUInt64());
  if (value.isDouble()) return std::to_string(value.asDouble());
  if (value.isBool()) return value.asBool() ? "1" : "0";
  Malformed(name, "is not a text");
}

}  // namespace

bool ParseInteger(const std::string& text, int64_t* value) {
  if (text.empty() || text.size() > 20) return false;
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(begin, &end, 10);
  if (errno != 0 || end != begin + text.size() || !(std::isdigit(static_cast<unsigned char>(text.back()))))
    return false;
  if (std::isspace(static_cast<unsigned char>(text.front()))) return false;
  *value = v;
  return true;
}

// Digits with an optional sign, fraction and exponent; no hexadecimal, no "inf" or "nan".
static bool IsDecimalNumber(const std::string& text) {
  size_t i = 0, n = text.size();
  auto digits = [&] {
    size_t start = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - start;
  };
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t whole = digits();
  size_t fraction = 0;
  if (i < n && text[i] == '.') {
    ++i;
    fraction = digits();
  }
  if (whole + fraction == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == n;
}

bool ParseReal(const std::string& text, double* value) {
  if (!IsDecimalNumber(text)) return false;
  errno = 0;
  double v = std::strtod(text.c_str(), nullptr);
  if (errno != 0 || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool ReadIntegerValue(const Json::Value& value, int64_t* out) {
  if (value.isString()) return ParseInteger(value.asString(), out);
  // Only integers as JSON wrote them: isInt64 would also take 2.0.
  if (value.type() != Json::intValue && !(value.type() == Json::uintValue && value.isInt64())) return false;
  *out = value.asInt64();
  return true;
}

const Json::Value& CRequestBody::Member(const char* name) const {
  static const Json::Value kNull;
  if (!body_.isObject()) return kNull;
  const Json::Value* found = body_.find(name, name + std::char_traits<char>::length(name));
  return found ? *found : kNull;
}

bool CRequestBody::Has(const char* name) const { return !Member(name).isNull(); }

std::string CRequestBody::Text(const char* name) const {
  const Json::Value& value = Member(name);
  if (value.isNull()) Malformed(name, "is missing");
  return AsText(value, name);
}

std::string CRequestBody::Name(const char* name) const {
  std::string text = Text(name);
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) Malformed(name, "is empty");
  return text;
}

std::string CRequestBody::TextOr(const char* name, const std::string& fallback) const {
  const Json::Value& value = Member(name);
  return value.isNull() ? fallback : AsText(value, name);
}

std::string CRequestBody::Decoded(const char* name) const { return UrlDecode(Text(name)); }

int64_t CRequestBody::Integer(const char* name, int64_t low, const char* what) const {
  const Json::Value& member = Member(name);
  if (member.isNull()) Malformed(name, "is missing");
  int64_t value = 0;
  if (!ReadIntegerValue(member, &value) || value < low) Malformed(name, what);
  return value;
}

int64_t CRequestBody::Id(const char* name) const { return Integer(name, 1, "is not an id"); }

std::optional<int64_t> CRequestBody::ParentId(const char* name) const {
  int64_t id = Integer(name, 0, "is not an id");
  if (id == 0) return std::nullopt;
  return id;
}

int64_t CRequestBody::Int(const char* name) const {
  return Integer(name, std::numeric_limits<int64_t>::min(), "is not an integer");
}

int CRequestBody::Int32(const char* name) const {
  int64_t value = Int(name);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    Malformed(name, "is out of range");
  return static_cast<int>(value);
}

int64_t CRequestBody::IntOr(const char* name, int64_t fallback) const { return Has(name) ? Int(name) : fallback; }

double CRequestBody::Real(const char* name) const {
  const Json::Value& member = Member(name);
  if (member.isNull()) Malformed(name, "is missing");
  double value = 0;
  if (member.isString() && ParseReal(member.asString(), &value)) return value;
  // A JSON number; isDouble takes integers and fractions, never booleans.
  if (!member.isString() && member.isDouble()) return member.asDouble();
  Malformed(name, "is not a number");
}
