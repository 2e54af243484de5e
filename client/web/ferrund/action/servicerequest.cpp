#include "client/web/ferrund/action/servicerequest.h"

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/log/log.h"
#include "client/web/ferrund/app/edition.h"
#include "platform/base/wide.h"

BOOL AskService(const char* code, const CJsonObjectText& body, Json::Value* replyBody, std::wstring* error) {
  if (!CurrentEdition().serviceRequests) {
    // Nothing to report: this edition works without the service.
    VL_LOG_TRACE(L"no service in this package: " + Utf8ToWide(code) + L" is not asked.");
    if (error) *error = L"this package sends no requests to the service.";
    return FALSE;
  }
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
