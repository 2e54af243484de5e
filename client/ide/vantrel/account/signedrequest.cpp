#include "client/ide/vantrel/account/signedrequest.h"

#include "client/common/config/config.h"
#include "client/common/interfmanager/clientkey.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"
#include "client/ide/vantrel/account/md5.h"
#include "platform/base/guid.h"
#include "platform/base/wide.h"

namespace {

const wchar_t* const kClientName = L"vl_client";

// A plain decimal number, as the body may carry bare.
bool IsDecimalNumber(const std::wstring& text) {
  if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == L'0')) return false;
  for (wchar_t c : text)
    if (c < L'0' || c > L'9') return false;
  return true;
}

BOOL SendSigned(const std::wstring& url, std::vector<std::string> bodyOrder,
                const std::vector<std::pair<std::string, std::wstring>>& fields, SAccountReply* reply) {
  CSignedRequest request(std::move(bodyOrder));
  for (const auto& [key, value] : fields) request.Set(key, value);
  return request.Send(url, reply);
}

}  // namespace

CSignedRequest::CSignedRequest(std::vector<std::string> bodyOrder) : m_bodyOrder(std::move(bodyOrder)) {}

void CSignedRequest::Set(const std::string& key, const std::wstring& value) { m_values[key] = value; }

std::string CSignedRequest::SignText(const std::string& clientKey) const {
  std::string text;
  for (const auto& [key, value] : m_values) {
    if (key == "sign") continue;
    text += key + "=" + WideToUtf8(value) + "&";
  }
  return text + clientKey;
}

std::string CSignedRequest::Sign(const std::string& clientKey) const {
  CMD5 md5;
  md5.Update(SignText(clientKey));
  return md5.HexDigest();
}

std::string CSignedRequest::Body(const std::string& clientKey) const {
  auto timestamp = m_values.find("timestamp");
  if (timestamp == m_values.end() || !IsDecimalNumber(timestamp->second)) return std::string();
  CJsonObjectText body;
  for (const std::string& key : m_bodyOrder) {
    auto value = m_values.find(key);
    const std::wstring text = value == m_values.end() ? std::wstring() : value->second;
    if (key == "timestamp")
      body.AddRaw(key.c_str(), WideToUtf8(text));
    else
      body.Add(key.c_str(), text);
  }
  body.Add("sign", Sign(clientKey));
  return body.Text();
}

BOOL CSignedRequest::Send(const std::wstring& url, SAccountReply* reply) {
  *reply = SAccountReply();
  std::string clientKey;
  if (!LoadClientKey(clientKey)) return FALSE;
  std::wstring timestamp;
  if (!GetServerTimestamp(timestamp)) {
    VL_LOG_ERROR(L"the service time cannot be had; the account request is not sent.");
    return FALSE;
  }
  Set("from", kClientName);
  Set("timestamp", timestamp);
  Set("requestid", NewGuidString());
  std::string body = Body(clientKey);

  std::wstring text;
  CInterfManager::GetInstance()->PostData(url, Utf8ToWide(body), text);
  Json::Value root;
  if (!ParseJsonText(text, &root) || !root.isObject()) {
    VL_LOG_INFO(L"the account request got no readable reply.");
    return FALSE;
  }
  reply->answered = TRUE;
  reply->fields = root;
  reply->message = JsonValueText(root["message"]);
  if (!ReadJsonCode(root, &reply->code)) reply->code = -1;
  VL_LOG_INFO(L"the account request's reply code: " + std::to_wstring(reply->code));
  return reply->code == 0 ? TRUE : FALSE;
}

BOOL GetServerTimestamp(std::wstring& timestamp) {
  std::wstring text;
  CServerReply reply;
  if (!CInterfManager::GetInstance()->PostData(MakeServerRequest("GET_SERVER_TIMESTAMP", CJsonObjectText()), text) ||
      !reply.Judge(text) || !reply.GetBody().isObject())
    return FALSE;
  std::wstring value = JsonValueText(reply.GetBody()["timestamp"]);
  if (!IsDecimalNumber(value)) return FALSE;
  timestamp = value;
  return TRUE;
}

std::wstring NewGuidString() { return CreateGuidString(); }

BOOL CAccountRequests::SendVerifyCode(const std::wstring& mobile, SAccountReply* reply) {
  return SendSigned(CConfig::GetInstance()->GetVerifyCodeUrl(), {"mobile", "from", "timestamp", "requestid"},
                    {{"mobile", mobile}}, reply);
}

BOOL CAccountRequests::SendEmailVerifyCode(const std::wstring& mail, SAccountReply* reply) {
  return SendSigned(CConfig::GetInstance()->GetEmailVerifyCodeUrl(), {"mail", "from", "timestamp", "requestid"},
                    {{"mail", mail}}, reply);
}

BOOL CAccountRequests::Login(const std::wstring& account, const std::wstring& vcode, SAccountReply* reply) {
  return SendSigned(CConfig::GetInstance()->GetLoginUrl(), {"mobile", "vcode", "from", "timestamp", "requestid"},
                    {{"mobile", account}, {"vcode", vcode}}, reply);
}

BOOL CAccountRequests::CreateProject(const std::wstring& projectName, const std::wstring& account,
                                     const std::wstring& vcode, std::wstring* projectId, SAccountReply* reply) {
  if (!SendSigned(CConfig::GetInstance()->GetNewProjectUrl(),
                  {"project_name", "mobile", "from", "vcode", "timestamp", "requestid"},
                  {{"project_name", projectName}, {"mobile", account}, {"vcode", vcode}}, reply))
    return FALSE;
  *projectId = JsonValueText(reply->fields["project_id"]);
  return TRUE;
}

BOOL CAccountRequests::GetProjectByMobile(const std::wstring& account, std::wstring* projectId,
                                          std::wstring* projectName, SAccountReply* reply) {
  if (!SendSigned(CConfig::GetInstance()->GetGetProjectUrl(), {"mobile", "from", "timestamp", "requestid"},
                  {{"mobile", account}}, reply)) {
    if (reply->answered) VL_LOG_ERROR(reply->message);
    return FALSE;
  }
  *projectId = JsonValueText(reply->fields["project_id"]);
  *projectName = JsonValueText(reply->fields["project_name"]);
  return TRUE;
}

BOOL CAccountRequests::UpdateProjectName(const std::wstring& account, const std::wstring& projectId,
                                         const std::wstring& projectName, SAccountReply* reply) {
  return SendSigned(CConfig::GetInstance()->GetUpdateProjectUrl(),
                    {"from", "mobile", "project_id", "project_name", "requestid", "timestamp"},
                    {{"mobile", account}, {"project_id", projectId}, {"project_name", projectName}}, reply);
}
