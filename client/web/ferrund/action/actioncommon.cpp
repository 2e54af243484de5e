#include "client/web/ferrund/action/actioncommon.h"

#include "client/common/log/log.h"
#include "client/web/ferrund/action/servicerequest.h"
#include "platform/base/wide.h"

namespace {

// Letters, digits, "-", "_", ".", "~" kept, space as "+", every other UTF-8 byte as "%XX".
std::string UrlEncodeName(const std::wstring& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : WideToUtf8(text)) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

BOOL AskValue(const char* code, const char* typeKey, int type, const char* fromKey, int from, std::wstring& value) {
  Json::Value body;
  if (!AskService(code, CJsonObjectText().AddNumberText(typeKey, type).AddNumberText(fromKey, from), &body))
    return FALSE;
  value = BodyText(body, "value");
  return TRUE;
}

}  // namespace

BOOL CActionCommon::GetStepID(const std::wstring& moduleId, const std::wstring& objectName, std::wstring& stepId) {
  Json::Value body;
  if (!AskService("GET_STEP_ID",
                  CJsonObjectText().Add("module_id", moduleId).Add("object_name", UrlEncodeName(objectName)), &body))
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
