#include "platform/base/json_text.h"

#include <json/reader.h>

#include <exception>
#include <memory>
#include <type_traits>

namespace {

// The settings every reader is made from: made once, never destroyed, so a parse from another
// static's destructor still finds them.
const Json::CharReaderBuilder& ReaderSettings() {
  static const Json::CharReaderBuilder* const builder = [] {
    auto* made = new Json::CharReaderBuilder;
    Json::CharReaderBuilder::strictMode(&made->settings_);
    (*made)["strictRoot"] = false;
    (*made)["stackLimit"] = kJsonDepthLimit;
    return made;
  }();
  return *builder;
}

template <class Char>
void AppendEscaped(std::basic_string<Char>* out, std::basic_string_view<Char> text) {
  static const char kHex[] = "0123456789abcdef";
  out->reserve(out->size() + text.size() + 2);
  *out += Char('"');
  for (Char c : text) {
    const char* shortForm = nullptr;
    switch (c) {
      case Char('"'): shortForm = "\\\""; break;
      case Char('\\'): shortForm = "\\\\"; break;
      case Char('\b'): shortForm = "\\b"; break;
      case Char('\f'): shortForm = "\\f"; break;
      case Char('\n'): shortForm = "\\n"; break;
      case Char('\r'): shortForm = "\\r"; break;
      case Char('\t'): shortForm = "\\t"; break;
      default: break;
    }
    if (shortForm) {
      for (const char* s = shortForm; *s; ++s) *out += Char(*s);
    } else if (static_cast<std::make_unsigned_t<Char>>(c) < 0x20) {
      const unsigned code = static_cast<unsigned>(c);
      for (char s : {'\\', 'u', '0', '0', kHex[code >> 4], kHex[code & 15]}) *out += Char(s);
    } else {
      *out += c;
    }
  }
  *out += Char('"');
}

}  // namespace

bool ParseJson(std::string_view text, Json::Value* value, std::string* error) {
  // A reader keeps state while reading: each call has its own, so parses on several threads
  // never wait for each other (making one costs under a microsecond).
  const std::unique_ptr<Json::CharReader> reader(ReaderSettings().newCharReader());
  std::string message;
  bool ok = false;
  try {
    ok = reader->parse(text.data(), text.data() + text.size(), value, &message);
  } catch (const std::exception& e) {
    // The reader throws where a text nests deeper than its limit.
    message = e.what();
  }
  if (!ok && error) {
    for (char& c : message)
      if (c == '\n') c = ' ';
    *error = message;
  }
  return ok;
}

bool ParseJsonObject(std::string_view text, Json::Value* object, std::string* error) {
  if (!ParseJson(text, object, error)) return false;
  if (object->isObject()) return true;
  if (error) *error = "the text is not a JSON object";
  return false;
}

void AppendJsonString(std::string* out, std::string_view text) { AppendEscaped(out, text); }
void AppendJsonString(std::wstring* out, std::wstring_view text) { AppendEscaped(out, text); }
