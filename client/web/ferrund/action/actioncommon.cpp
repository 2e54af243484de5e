#include "client/web/ferrund/action/actioncommon.h"

#include "client/common/log/log.h"
#include "client/common/text/urlcodec.h"
#include "client/web/ferrund/action/servicerequest.h"
#include "platform/base/wide.h"

namespace {

BOOL AskValue(const char* code, const char* typeKey, int type, const char* fromKey, int from, std::wstring& value) {
  Json::Value body;
  if (!AskService(code, CJsonObjectText().AddNumberText(typeKey, type).AddNumberText(fromKey, from), &body))
    return FALSE;
  value = BodyText(body, "value");
  return TRUE;
}

// A member of the reply's body that is stored URL-encoded.
BOOL AskDecoded(const char* code, const std::wstring& stepId, const char* member, std::wstring& out) {
  Json::Value body;
  if (!AskService(code, CJsonObjectText().Add("step_id", stepId), &body)) return FALSE;
  if (body.isObject() && body[member].isString()) out = UrlDecodeText(body[member].asString());
  return TRUE;
}

}  // namespace

BOOL CActionCommon::GetStepID(const std::wstring& moduleId, const std::wstring& objectName, std::wstring& stepId) {
  Json::Value body;
  if (!AskService("GET_STEP_ID",
                  CJsonObjectText().Add("module_id", moduleId).Add("object_name", UrlEncodeText(objectName)), &body))
    return FALSE;
  if (body.isObject() && body.isMember("id") && !body["id"].isNull()) stepId = BodyText(body, "id");
  return TRUE;
}

BOOL CActionCommon::GetStepIDByName(const std::wstring& moduleId, const std::wstring& name, std::wstring& stepId) {
  Json::Value body;
  if (!AskService("GET_STEP_ID_BY_NAME", CJsonObjectText().Add("module_id", moduleId).Add("name", name), &body))
    return FALSE;
  stepId = BodyText(body, "id");
  return TRUE;
}

BOOL CActionCommon::GetInputValue(int inputType, int inputFrom, std::wstring& value) {
  return AskValue("GET_INPUT_VALUE", "input_type", inputType, "input_from", inputFrom, value);
}

BOOL CActionCommon::GetCloseValue(int closeType, int closeFrom, std::wstring& value) {
  return AskValue("GET_CLOSE_VALUE", "close_type", closeType, "close_from", closeFrom, value);
}

BOOL CActionCommon::GetCheckValue(int checkType, int checkTo, std::wstring& value) {
  return AskValue("GET_CHECK_VALUE", "check_type", checkType, "check_to", checkTo, value);
}

BOOL CActionCommon::SetCheckActureValue(const std::wstring& nodeId, const std::wstring& stepId,
                                        const std::wstring& userId, const std::wstring& value) {
  VL_LOG_ENTER();
  return AskService(
      "SET_CHECK_ACTURE_VALUE",
      CJsonObjectText().Add("node_id", nodeId).Add("step_id", stepId).Add("user_id", userId).Add("acture_value", value),
      nullptr);
}

BOOL CActionCommon::SetOutputValue(int outputType, int outputTo, const std::wstring& value) {
  return AskService("SET_OUTPUT_VALUE",
                    CJsonObjectText()
                        .AddNumberText("output_type", outputType)
                        .AddNumberText("output_to", outputTo)
                        .Add("value", value),
                    nullptr);
}

BOOL CActionCommon::GetStepXML(const std::wstring& stepId, std::wstring& xml) {
  return AskDecoded("GET_STEP_XML", stepId, "xml", xml);
}

BOOL CActionCommon::GetStepImage(const std::wstring& stepId, std::wstring& location) {
  return AskDecoded("GET_STEP_IMAGE", stepId, "image", location);
}

BOOL CActionCommon::GetStepBgImage(const std::wstring& stepId, std::wstring& location) {
  return AskDecoded("GET_STEP_BGIMAGE", stepId, "bg_image", location);
}
