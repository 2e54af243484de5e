#include "client/common/interfmanager/serverjson.h"

#include <json/writer.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>

#include "client/common/log/log.h"
#include "platform/base/json_text.h"
#include "platform/base/wide.h"

namespace {

const Json::StreamWriterBuilder& CompactWriter() {
  static const Json::StreamWriterBuilder builder = [] {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    b["emitUTF8"] = true;
    return b;
  }();
  return builder;
}

// Writes one value compactly. One writer and its stream serve every call: making them anew
// (the builder reads its settings, the stream its locale) costs far more than a short value.
// They keep state while writing, hence the lock. They are never destroyed, so that a request
// made from another static's destructor still finds them (a thread-local one with a destructor
// would keep a deliverable loaded after it is freed).
std::string WriteCompact(const Json::Value& value) {
  static std::mutex lock;
  static Json::StreamWriter* const writer = CompactWriter().newStreamWriter();
  static std::ostringstream& out = *new std::ostringstream;
  std::lock_guard<std::mutex> hold(lock);
  out.str(std::string());
  out.clear();
  writer->write(value, &out);
  return out.str();
}

}  // namespace

std::string JsonQuote(const std::string& utf8) {
  std::string quoted;
  AppendJsonString(&quoted, utf8);
  return quoted;
}

std::string JsonQuote(const std::wstring& text) { return JsonQuote(WideToUtf8(text)); }

void CJsonObjectText::Key(const char* key) {
  if (!m_members.empty()) m_members += ',';
  m_members += JsonQuote(std::string(key));
  m_members += ':';
}

CJsonObjectText& CJsonObjectText::Add(const char* key, const std::wstring& value) {
  Key(key);
  m_members += JsonQuote(value);
  return *this;
}

CJsonObjectText& CJsonObjectText::Add(const char* key, const std::string& utf8Value) {
  Key(key);
  m_members += JsonQuote(utf8Value);
  return *this;
}

CJsonObjectText& CJsonObjectText::AddNumberText(const char* key, long long value) {
  Key(key);
  m_members += '"' + std::to_string(value) + '"';
  return *this;
}

CJsonObjectText& CJsonObjectText::AddRaw(const char* key, const std::string& json) {
  Key(key);
  m_members += json;
  return *this;
}

std::wstring MakeServerRequest(const char* code, const CJsonObjectText& body) {
  return Utf8ToWide("{\"head\":" + CJsonObjectText().Add("application", code).Text() + ",\"body\":" + body.Text() +
                    "}");
}

BOOL ParseJsonText(const std::wstring& text, Json::Value* root) {
  const std::string utf8 = WideToUtf8(text);
  Json::Value parsed;
  if (utf8.empty() || !ParseJson(utf8, &parsed)) return FALSE;
  *root = std::move(parsed);
  return TRUE;
}

std::wstring JsonValueText(const Json::Value& value) {
  if (value.isNull()) return std::wstring();
  if (value.isString()) return Utf8ToWide(value.asString());
  return Utf8ToWide(WriteCompact(value));
}

int JsonValueInt(const Json::Value& value) {
  if (value.isIntegral() && !value.isBool() && value.isInt()) return value.asInt();
  std::string text = WideToUtf8(JsonValueText(value));
  long long n = std::strtoll(text.c_str(), nullptr, 10);
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

BOOL CServerReply::Parse(const std::wstring& text) {
  m_head = m_body = Json::Value();
  Json::Value root;
  if (!ParseJsonText(text, &root) || !root.isObject()) return FALSE;
  m_head = std::move(root["head"]);
  m_body = std::move(root["body"]);
  return TRUE;
}

BOOL ReadJsonCode(const Json::Value& object, int* code) {
  if (object.isNull()) {
    *code = 0;
    return TRUE;
  }
  if (!object.isObject()) return FALSE;
  const Json::Value& value = object["code"];
  if (value.isNull()) {
    *code = 0;
  } else if (value.isBool()) {
    *code = value.asBool() ? 1 : 0;
  } else if (value.isInt()) {
    *code = value.asInt();
  } else {
    return FALSE;
  }
  return TRUE;
}

BOOL CServerReply::ReadCode(int* code) const { return ReadJsonCode(m_head, code); }

std::wstring CServerReply::GetMessage() const {
  return m_head.isObject() ? JsonValueText(m_head["msg"]) : std::wstring();
}

BOOL CServerReply::Judge(const std::wstring& text) {
  if (!Parse(text)) return FALSE;
  int code = 0;
  if (!ReadCode(&code)) {
    VL_LOG_ERROR(L"the service's reply code cannot be read.");
    return FALSE;
  }
  if (code != 0) {
    VL_LOG_ERROR(GetMessage());
    return FALSE;
  }
  return TRUE;
}
