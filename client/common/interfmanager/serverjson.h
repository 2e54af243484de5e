#pragma once
// The texts of the service's requests and replies.
//
// Requests are built member by member in the fixed order of their senders, every value
// written by the JSON writer, so no quote, backslash or control character in a value can
// change the request:
//
//   std::wstring request = MakeServerRequest("GET_RUN_CONFIG", CJsonObjectText().Add("project_id", projectId));
//   // {"head":{"application":"GET_RUN_CONFIG"},"body":{"project_id":"12"}}
//
// Replies in the envelope {"head":{"code":…,"msg":…},"body":…} are read with CServerReply:
//
//   CServerReply reply;
//   if (CInterfManager::GetInstance()->PostData(request, text) && reply.Judge(text)) use(reply.GetBody());
#include <json/value.h>

#include <string>
#include <utility>

#include "platform/base/types.h"

// A JSON string literal, quotes included; UTF-8 stays as it is.
std::string JsonQuote(const std::string& utf8);
std::string JsonQuote(const std::wstring& text);

// A JSON object written member by member, in the order of the calls.
class CJsonObjectText {
 public:
  CJsonObjectText& Add(const char* key, const std::wstring& value);
  CJsonObjectText& Add(const char* key, const std::string& utf8Value);
  CJsonObjectText& Add(const char* key, const char* utf8Value) { return Add(key, std::string(utf8Value)); }
  // A number written as a decimal inside a JSON string ("%d" between quotes), as the service expects.
  CJsonObjectText& AddNumberText(const char* key, long long value);
  // A member whose value is JSON text already (an object written by another CJsonObjectText,
  // or a bare number that the caller has checked).
  CJsonObjectText& AddRaw(const char* key, const std::string& json);
  std::string Text() const { return "{" + m_members + "}"; }

 private:
  void Key(const char* key);
  std::string m_members;
};

// {"head":{"application":CODE},"body":BODY}
std::wstring MakeServerRequest(const char* code, const CJsonObjectText& body);

// Parses any JSON text; FALSE when it does not parse.
BOOL ParseJsonText(const std::wstring& text, Json::Value* root);
// The text of a value as the senders read it: a string as it is, a number or boolean as it is
// written in JSON, an empty text for null or a missing member.
std::wstring JsonValueText(const Json::Value& value);
// The integer a text begins with (leading white space and a sign allowed, reading stops at the
// first other character, 0 when there is no number), as the senders read the service's numbers.
int JsonValueInt(const Json::Value& value);

// The member `code` of an object as the service's replies carry it: missing or null counts as
// 0, a boolean as 0 or 1, a whole number in the 32-bit range as itself; FALSE for anything
// else (a text, a fraction, a bigger number, or an `object` that is no object).
BOOL ReadJsonCode(const Json::Value& object, int* code);

// A reply of the service in its envelope.
class CServerReply {
 public:
  // FALSE when the text is not a JSON object (an empty reply among them).
  BOOL Parse(const std::wstring& text);
  // `code` of `head`, read by ReadJsonCode.
  BOOL ReadCode(int* code) const;
  std::wstring GetMessage() const;
  const Json::Value& GetHead() const { return m_head; }
  const Json::Value& GetBody() const { return m_body; }
  // The body, moved out (a large list is not copied).
  Json::Value TakeBody() { return std::move(m_body); }
  // Parse, then TRUE only for code 0. A refusal writes `msg` to the log at ERROR as it stands.
  BOOL Judge(const std::wstring& text);

 private:
  Json::Value m_head, m_body;
};
