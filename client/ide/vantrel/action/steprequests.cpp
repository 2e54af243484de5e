#include "client/ide/vantrel/action/steprequests.h"
#include "client/ide/vantrel/resourceids.h"

#include <json/value.h>

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"
#include "client/common/stepaction/stepdatajson.h"
#include "client/common/text/urlcodec.h"
#include "client/ide/vantrel/action/steprecord.h"
#include "client/ide/vantrel/codeedit/stepclipboard.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"

namespace {

// params travel on one line.
std::wstring WithoutLineBreaks(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text)
    if (c != L'\r' && c != L'\n') out += c;
  return out;
}

std::wstring DecodedText(const Json::Value& value) { return UrlDecodeText(WideToUtf8(JsonValueText(value))); }

}  // namespace

CStepRequests::CStepRequests(std::wstring moduleId, std::string programFolder)
    : m_moduleId(std::move(moduleId)), m_programFolder(std::move(programFolder)) {}

BOOL CStepRequests::Send(const char* code, const CJsonObjectText& body, CServerReply* reply) const {
  std::wstring text;
  if (!CInterfManager::GetInstance()->PostData(MakeServerRequest(code, body), text)) {
    VL_LOG_ERROR(std::string(code) + ": the service did not answer.");
    return FALSE;
  }
  int result = 0;
  if (!reply->Parse(text) || !reply->ReadCode(&result)) {
    VL_LOG_ERROR(std::string(code) + ": the reply is unreadable.");
    return FALSE;
  }
  return result == 0;
}

BOOL CStepRequests::Ask(const char* code, const CJsonObjectText& body, CServerReply* reply) const {
  if (Send(code, body, reply)) return TRUE;
  if (!reply->GetMessage().empty()) VL_LOG_ERROR(reply->GetMessage());
  return FALSE;
}

BOOL CStepRequests::GetModuleSteps(std::vector<StepData>* steps) const {
  VL_LOG_ENTER();
  CServerReply reply;
  if (!Ask("GET_MODULE_STEPS", CJsonObjectText().Add("module_id", m_moduleId), &reply)) return FALSE;
  steps->clear();
  const Json::Value& body = reply.GetBody();
  if (!body.isArray()) return TRUE;
  for (const Json::Value& entry : body)
    if (entry.isObject()) steps->push_back(StepDataFromServer(entry));
  return TRUE;
}

BOOL CStepRequests::GetStepScript(const std::wstring& stepId, std::wstring* script) const {
  VL_LOG_ENTER_AT(LOG_LEVEL_INFO);
  CServerReply reply;
  if (!Ask("GET_STEP_SCRIPT", CJsonObjectText().Add("step_id", stepId), &reply)) return FALSE;
  *script = DecodedText(reply.GetBody()["object"]);
  return TRUE;
}

BOOL CStepRequests::GetStepXML(const std::wstring& stepId, std::wstring* xml) const {
  VL_LOG_ENTER();
  CServerReply reply;
  if (!Ask("GET_STEP_XML", CJsonObjectText().Add("step_id", stepId), &reply)) return FALSE;
  *xml = DecodedText(reply.GetBody()["xml"]);
  return TRUE;
}

BOOL CStepRequests::UpdateStepScript(const std::wstring& stepId, const std::wstring& script) const {
  VL_LOG_ENTER_AT(LOG_LEVEL_INFO);
  CServerReply reply;
  return Ask("UPDATE_STEP_SCRIPT", CJsonObjectText().Add("id", stepId).Add("script", UrlEncodeText(script)), &reply);
}

BOOL CStepRequests::UpdateStepMethodZh(const std::wstring& stepId, const std::wstring& displayName) const {
  CServerReply reply;
  return Ask("UPDATE_STEP_METHODZH", CJsonObjectText().Add("id", stepId).Add("method_zh", displayName), &reply);
}

BOOL CStepRequests::UpdateStepMethodEn(const std::wstring& stepId, const std::wstring& methodName) const {
  CServerReply reply;
  return Ask("UPDATE_STEP_METHODEN", CJsonObjectText().Add("id", stepId).Add("method_en", methodName), &reply);
}

BOOL CStepRequests::UpdateStepPosition(const std::wstring& stepId, int position) const {
  CServerReply reply;
  return Ask("UPDATE_STEP_POSITION", CJsonObjectText().Add("id", stepId).AddNumberText("position", position), &reply);
}

BOOL CStepRequests::DeleteStep(const std::wstring& stepId) const {
  StepClipboard::Instance()->RemoveStep(stepId);
  CServerReply reply;
  return Ask("DELETE_STEP", CJsonObjectText().Add("id", stepId), &reply);
}

BOOL CStepRequests::RenumberSteps(const std::vector<std::wstring>& stepIds) const {
  BOOL all = TRUE;
  for (size_t i = 0; i < stepIds.size(); ++i)
    if (!UpdateStepPosition(stepIds[i], static_cast<int>(i))) all = FALSE;
  return all;
}

std::wstring CStepRequests::UploadImage(const std::wstring& path) const {
  if (path.empty()) return std::wstring();
  if (!IsInStepCache(m_programFolder, path)) {
    VL_LOG_ERROR(L"not uploaded, no picture of the cache folder: " + path);
    return std::wstring();
  }
  std::wstring text;
  Json::Value reply;
  if (!CInterfManager::GetInstance()->UploadFile(path, text) || !ParseJsonText(text, &reply) || !reply.isObject()) {
    VL_LOG_ERROR(L"upload failed: " + path);
    return std::wstring();
  }
  int code = 0;
  if (!ReadJsonCode(reply, &code) || code != 0) {
    VL_LOG_ERROR(L"upload refused: " + path);
    return std::wstring();
  }
  return JsonValueText(reply["file"]);
}

std::wstring CStepRequests::AddStep(StepData* record) const {
  VL_LOG_ENTER();
  record->bgImage = UploadImage(record->bgImage);
  record->image = UploadImage(record->image);
  return SendAddStep(*record);
}

std::wstring CStepRequests::AddUploadedStep(const StepData& record) const {
  VL_LOG_ENTER();
  return SendAddStep(record);
}

std::wstring CStepRequests::SendAddStep(const StepData& record) const {
  CJsonObjectText body;
  body.Add("module_id", m_moduleId)
      .AddNumberText("object_type", record.objectType)
      .Add("name", record.name)
      .Add("class", record.className)
      .Add("text", record.text)
      .Add("method_en", record.methodName)
      .Add("method_zh", record.displayName)
      .Add("params", WithoutLineBreaks(record.params))
      .Add("bg_image", UrlEncodeText(record.bgImage))
      .Add("image", UrlEncodeText(record.image))
      .Add("object", UrlEncodeText(record.objectPath))
      .Add("xml", UrlEncodeText(record.objectXml));
  CServerReply reply;
  if (Send("ADD_STEP", body, &reply)) return JsonValueText(reply.GetBody()["id"]);
  int code = 0;
  reply.ReadCode(&code);
  // The request itself stays out of the log: params may hold a typed password.
  VL_LOG_ERROR(L"ADD_STEP refused: code " + std::to_wstring(code) + L", " + reply.GetMessage() + L", method " +
               record.methodName + L", name " + record.name);
  std::wstring message = reply.GetMessage();
  if (message.empty()) message = L"ADD_STEP failed.";
  MessageBox(nullptr, message, AfxLoadString(IDS_PRODUCT_NAME), MB_OK);
  return std::wstring();
}
