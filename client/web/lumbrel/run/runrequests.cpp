// The service requests of the run thread: the module behind a node, its steps, each step's
// script line and object XML, and the node's settings of each step.
#include <json/value.h>

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"
#include "client/common/text/urlcodec.h"
#include "client/web/lumbrel/run/runthread.h"
#include "platform/base/wide.h"

namespace {

// Sends one request and reads the reply's body. FALSE (with the reason) when the service
// cannot be reached, refuses, or answers something that is not its envelope.
BOOL Ask(const char* code, const CJsonObjectText& body, Json::Value* replyBody, std::string* reason) {
  std::wstring reply;
  CInterfManager::GetInstance()->PostData(MakeServerRequest(code, body), reply);
  CServerReply parsed;
  int replyCode = 0;
  if (!parsed.Parse(reply) || !parsed.ReadCode(&replyCode)) {
    *reason = std::string("the service's reply to ") + code + " could not be read";
    return FALSE;
  }
  if (replyCode != 0) {
    *reason = std::string("the service refused ") + code + ": " + WideToUtf8(parsed.GetMessage());
    return FALSE;
  }
  *replyBody = parsed.GetBody();
  return TRUE;
}

std::wstring Text(const Json::Value& body, const char* key) { return JsonValueText(body[key]); }

std::wstring DecodedText(const Json::Value& body, const char* key) {
  return UrlDecodeText(WideToUtf8(JsonValueText(body[key])));
}

// A number as the service sends it: a decimal text, URL-encoded or not.
int DecodedNumber(const Json::Value& body, const char* key) {
  return JsonValueInt(Json::Value(WideToUtf8(UrlDecodeText(WideToUtf8(JsonValueText(body[key]))))));
}

// The settings replies leave a missing member's out value as it was.
bool Has(const Json::Value& body, const char* key) { return body.isObject() && !body[key].isNull(); }

CJsonObjectText NodeStep(const std::wstring& nodeId, const std::wstring& stepId) {
  return CJsonObjectText().Add("node_id", nodeId).Add("step_id", stepId);
}

}  // namespace

BOOL CRunThread::Fail(std::string reason) {
  m_failure = std::move(reason);
  return FALSE;
}

BOOL CRunThread::GetModuleID(const std::wstring& nodeId, std::wstring& moduleId) {
  VL_LOG_ENTER();
  Json::Value body;
  if (!Ask("GET_MODULE_ID", CJsonObjectText().Add("id", nodeId), &body, &m_failure)) return FALSE;
  moduleId = Text(body, "module_id");
  return TRUE;
}

BOOL CRunThread::GetModuleName(const std::wstring& moduleId, std::wstring& moduleName) {
  Json::Value body;
  if (!Ask("GET_MODULE_NAME", CJsonObjectText().Add("id", moduleId), &body, &m_failure)) return FALSE;
  moduleName = Text(body, "name");
  return TRUE;
}

BOOL CRunThread::GetSteps(const std::wstring& moduleId, std::vector<StepData>& steps) {
  VL_LOG_ENTER();
  Json::Value body;
  if (!Ask("GET_MODULE_STEPS", CJsonObjectText().Add("module_id", moduleId), &body, &m_failure)) return FALSE;
  if (!body.isNull() && !body.isArray())
    return Fail("the service's step list of module " + WideToUtf8(moduleId) + " is no list");
  for (const Json::Value& item : body) {
    if (!item.isObject())
      return Fail("the service's step list of module " + WideToUtf8(moduleId) + " holds a step that is no object");
    StepData step;
    step.stepId = Text(item, "id");
    step.objectType = JsonValueInt(item["object_type"]);
    step.name = Text(item, "name");
    step.className = Text(item, "class");
    step.methodName = Text(item, "method_en");
    step.displayName = Text(item, "method_zh");
    step.params = Text(item, "params");
    step.bgImage = DecodedText(item, "bg_image");
    step.image = DecodedText(item, "image");
    step.moduleId = Text(item, "module_id");
    steps.push_back(std::move(step));
  }
  return TRUE;
}

BOOL CRunThread::GetStepScript(const std::wstring& stepId, std::wstring& objectText, std::wstring& methodName,
                               std::wstring& params) {
  VL_LOG_ENTER();
  Json::Value body;
  if (!Ask("GET_STEP_SCRIPT", CJsonObjectText().Add("step_id", stepId), &body, &m_failure)) return FALSE;
  objectText = DecodedText(body, "object");
  methodName = Text(body, "method_en");
  params = Text(body, "params");
  return TRUE;
}

BOOL CRunThread::GetStepXML(const std::wstring& stepId, std::wstring& objectXml) {
  VL_LOG_ENTER();
  Json::Value body;
  if (!Ask("GET_STEP_XML", CJsonObjectText().Add("step_id", stepId), &body, &m_failure)) return FALSE;
  objectXml = DecodedText(body, "xml");
  return TRUE;
}

BOOL CRunThread::GetNodeStepInputParams(const std::wstring& nodeId, const std::wstring& stepId, std::wstring& value,
                                        int& inputType, int& inputSource) {
  VL_LOG_ENTER();
  Json::Value body;
  if (!Ask("GET_STEP_INPUT_CONFIG", NodeStep(nodeId, stepId), &body, &m_failure)) return FALSE;
  if (Has(body, "constant")) value = Text(body, "constant");
  if (Has(body, "input_type")) inputType = DecodedNumber(body, "input_type");
  if (Has(body, "input_from")) inputSource = DecodedNumber(body, "input_from");
  return TRUE;
}

BOOL CRunThread::GetNodeStepOutputParams(const std::wstring& nodeId, const std::wstring& stepId, std::wstring& property,
                                         int& outputType, int& outputTarget) {
  VL_LOG_ENTER();
  Json::Value body;
  if (!Ask("GET_STEP_OUTPUT_CONFIG", NodeStep(nodeId, stepId), &body, &m_failure)) return FALSE;
  if (Has(body, "output_property")) property = DecodedText(body, "output_property");
  if (Has(body, "output_type")) outputType = DecodedNumber(body, "output_type");
  if (Has(body, "output_property_to")) outputTarget = DecodedNumber(body, "output_property_to");
  return TRUE;
}

BOOL CRunThread::GetNodeStepCheckParams(const std::wstring& nodeId, const std::wstring& stepId, std::wstring& property,
                                        std::wstring& constant, int& matching, int& checkType, int& checkTarget) {
  VL_LOG_ENTER();
  Json::Value body;
  if (!Ask("GET_STEP_CHECK_CONFIG", NodeStep(nodeId, stepId), &body, &m_failure)) return FALSE;
  if (Has(body, "check_property")) property = DecodedText(body, "check_property");
  if (Has(body, "constant")) constant = Text(body, "constant");
  if (Has(body, "check_type")) checkType = DecodedNumber(body, "check_type");
  if (Has(body, "check_matching")) matching = DecodedNumber(body, "check_matching");
  if (Has(body, "check_to")) checkTarget = DecodedNumber(body, "check_to");
  return TRUE;
}

BOOL CRunThread::GetNodeStepCloseParams(const std::wstring& nodeId, const std::wstring& stepId, std::wstring& property,
                                        std::wstring& constantValue, int& matching, int& closeType, int& closeSource) {
  VL_LOG_ENTER();
  Json::Value body;
  if (!Ask("GET_STEP_CLOSE_CONFIG", NodeStep(nodeId, stepId), &body, &m_failure)) return FALSE;
  if (Has(body, "close_property")) property = DecodedText(body, "close_property");
  if (Has(body, "close_constant_value")) constantValue = DecodedText(body, "close_constant_value");
  if (Has(body, "close_type")) closeType = DecodedNumber(body, "close_type");
  if (Has(body, "close_matching")) matching = DecodedNumber(body, "close_matching");
  if (Has(body, "close_from")) closeSource = DecodedNumber(body, "close_from");
  return TRUE;
}
