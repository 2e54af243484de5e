#include "client/web/ferrund/action/servicerequest.h"

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"

BOOL AskService(const char* code, const CJsonObjectText& body, Json::Value* replyBody, std::wstring* error) {
  std::wstring reply;
  std::wstring failure;
  CServerReply parsed;
  int replyCode = 0;
  if (!CInterfManager::GetInstance()->PostData(MakeServerRequest(code, body), reply) || reply.empty()) {
    failure = L"the service did not answer " + Utf8ToWide(code) + L".";
  } else if (!parsed.Parse(reply) || !parsed.ReadCode(&replyCode)) {
    failure = L"the service's reply to " + Utf8ToWide(code) + L" cannot be read.";
  } else if (replyCode != 0) {
    failure = parsed.GetMessage();
    if (failure.empty()) failure = Utf8ToWide(code) + L" was refused.";
  }
  if (!failure.empty()) {
    VL_LOG_ERROR(failure);
    if (error) *error = failure;
    return FALSE;
  }
  if (replyBody) *replyBody = parsed.GetBody();
  return TRUE;
}

std::wstring BodyText(const Json::Value& body, const char* member) {
  if (!body.isObject()) return L"";
  const Json::Value& value = body[member];
  if (value.isString() || value.isIntegral()) return JsonValueText(value);
  return L"";
}
