#pragma once
// The service's account requests (send a verification code, sign in, create, look up and
// rename the account's project). Each is a flat JSON object with "from" ("vl_client"),
// "requestid" (a new GUID), "timestamp" (the service's time, fetched just before) and "sign":
// the lower-case MD5 of the other fields written as key=value in ascending key order, joined
// by "&", followed by "&" and the installation's client key (clientkey.h), over UTF-8.
// Replies are {"code":…,"message":…, result fields}.
//
// The windows that send them show `message` of a refusal; the texts of these requests and
// replies (codes, accounts, projects) are never logged.
#include <json/value.h>

#include <map>
#include <string>
#include <vector>

#include "platform/base/types.h"

struct SAccountReply {
  BOOL answered = FALSE;  // a reply that parses came back
  int code = -1;          // its "code"; 0 is success
  std::wstring message;   // its "message", for the user
  Json::Value fields;     // the whole reply
};

class CSignedRequest {
 public:
  // The members in the order the body lists them ("sign" is added last).
  explicit CSignedRequest(std::vector<std::string> bodyOrder);

  void Set(const std::string& key, const std::wstring& value);
  // The text that is signed, and its signature.
  std::string SignText(const std::string& clientKey) const;
  std::string Sign(const std::string& clientKey) const;
  // The body: "timestamp" as a bare JSON number, every other value a JSON string, "sign" last.
  // Empty when the timestamp is not a plain decimal number.
  std::string Body(const std::string& clientKey) const;

  // Fills "from", "requestid" and "timestamp", signs, posts to the address and reads the reply.
  // TRUE only for a reply with code 0. Fails before sending when no client key or no service
  // time can be had.
  BOOL Send(const std::wstring& url, SAccountReply* reply);

 private:
  std::vector<std::string> m_bodyOrder;
  std::map<std::string, std::wstring> m_values;  // ordered by key: the sign-text order
};

// The service's time as it sends it (GET_SERVER_TIMESTAMP to INTERF_URL); FALSE when it
// cannot be had or is not a plain decimal number.
BOOL GetServerTimestamp(std::wstring& timestamp);
// A new GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper case).
std::wstring NewGuidString();

// The six requests, each to its address of Config.xml. TRUE when the service accepted;
// otherwise `reply` tells whether and how it answered.
class CAccountRequests {
 public:
  static BOOL SendVerifyCode(const std::wstring& mobile, SAccountReply* reply);     // VERIFY_CODE_URL
  static BOOL SendEmailVerifyCode(const std::wstring& mail, SAccountReply* reply);  // EMAIL_VERIFY_CODE_URL
  static BOOL Login(const std::wstring& account, const std::wstring& vcode, SAccountReply* reply);  // LOGIN_URL
  // NEW_PROJECT_URL; `projectId` is the reply's "project_id" (empty when it has none).
  static BOOL CreateProject(const std::wstring& projectName, const std::wstring& account, const std::wstring& vcode,
                            std::wstring* projectId, SAccountReply* reply);
  // GET_PROJECT_URL; a refusal's message is logged at ERROR (it runs at start-up, without a window).
  static BOOL GetProjectByMobile(const std::wstring& account, std::wstring* projectId, std::wstring* projectName,
                                 SAccountReply* reply);
  // UPDATE_PROJECT_URL.
  static BOOL UpdateProjectName(const std::wstring& account, const std::wstring& projectId,
                                const std::wstring& projectName, SAccountReply* reply);
};
