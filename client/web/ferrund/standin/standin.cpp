// The element actions and the step reporter of the test build (FerrundTest.so): each call is
// appended as one JSON line to the file $VL_FERRUND_STANDIN_LOG (operation, the data
// object's class, name, step, node, description and parent chain, the arguments) and
// answered at once as the JSON object in $VL_FERRUND_STANDIN_SCRIPT says:
//   {"SimuClick": {"hr": -2147446536, "source": "ChromeElementAction", "description": "ObjectNotFound"},
//    "CheckExist": {"result": -1}}
// An operation the script does not name answers S_OK.
#include <json/writer.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "client/common/comerror/comerror.h"
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/data/objectdata.h"
#include "platform/base/json_text.h"
#include "platform/base/wide.h"

namespace {

Json::Value Describe(CObjectData* data) {
  Json::Value out(Json::objectValue);
  if (!data) return out;
  std::wstring xml;
  data->GetXml(xml);
  out["class"] = WideToUtf8(data->GetClassName());
  out["name"] = WideToUtf8(data->GetName());
  out["step"] = WideToUtf8(data->GetStepID());
  out["node"] = WideToUtf8(data->GetNodeID());
  out["xml"] = WideToUtf8(xml);
  Json::Value chain(Json::arrayValue);
  for (CObjectData* parent = data->GetParent(); parent; parent = parent->GetParent()) {
    std::wstring parentXml;
    parent->GetXml(parentXml);
    chain.append(WideToUtf8(parent->GetClassName()) + ":" + WideToUtf8(parent->GetName()) + ":" +
                 std::to_string(parentXml.size()));
  }
  out["parents"] = chain;
  return out;
}

void Record(const char* call, CObjectData* data, const Json::Value& args) {
  const char* path = std::getenv("VL_FERRUND_STANDIN_LOG");
  if (!path) return;
  Json::Value line = Describe(data);
  line["call"] = call;
  line["args"] = args;
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  std::ofstream(path, std::ios::app) << Json::writeString(writer, line) << "\n";
}

Json::Value Scripted(const char* call) {
  const char* path = std::getenv("VL_FERRUND_STANDIN_SCRIPT");
  if (!path) return Json::Value();
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  Json::Value script;
  if (!ParseJsonObject(text.str(), &script)) return Json::Value();
  return script[call];
}

HRESULT Answer(const char* call, CObjectData* data, const Json::Value& args, LONG* result = nullptr) {
  Record(call, data, args);
  Json::Value answer = Scripted(call);
  if (result && answer.isMember("result")) *result = answer["result"].asInt();
  HRESULT hr = answer.isMember("hr") ? static_cast<HRESULT>(answer["hr"].asInt()) : S_OK;
  if (FAILED(hr))
    return SetComError(hr, Utf8ToWide(answer["source"].asString()), Utf8ToWide(answer["description"].asString()));
  return hr;
}

Json::Value Args() { return Json::Value(Json::arrayValue); }
template <class T, class... Rest>
Json::Value Args(const T& first, const Rest&... rest) {
  Json::Value list = Args(rest...);
  Json::Value out(Json::arrayValue);
  if constexpr (std::is_same_v<T, std::wstring>) {
    out.append(WideToUtf8(first));
  } else {
    out.append(Json::Int64(first));
  }
  for (const Json::Value& v : list) out.append(v);
  return out;
}

}  // namespace

HRESULT CElementAction::Click(CObjectData* d, LONG x, LONG y) { return Answer("Click", d, Args(x, y)); }
HRESULT CElementAction::RightClick(CObjectData* d, LONG x, LONG y) { return Answer("RightClick", d, Args(x, y)); }
HRESULT CElementAction::DoubleClick(CObjectData* d, LONG x, LONG y) { return Answer("DoubleClick", d, Args(x, y)); }
HRESULT CElementAction::SimuClick(CObjectData* d, LONG x, LONG y) { return Answer("SimuClick", d, Args(x, y)); }
HRESULT CElementAction::SimuRightClick(CObjectData* d, LONG x, LONG y) {
  return Answer("SimuRightClick", d, Args(x, y));
}
HRESULT CElementAction::SimuDoubleClick(CObjectData* d, LONG x, LONG y) {
  return Answer("SimuDoubleClick", d, Args(x, y));
}
HRESULT CElementAction::MoveMouse(CObjectData* d, LONG x, LONG y) { return Answer("MoveMouse", d, Args(x, y)); }
HRESULT CElementAction::CheckExist(CObjectData* d, LONG timeOut, LONG* result) {
  return Answer("CheckExist", d, Args(timeOut), result);
}
HRESULT CElementAction::Output(CObjectData* d, const std::wstring& property, LONG type, LONG to) {
  return Answer("Output", d, Args(property, type, to));
}
HRESULT CElementAction::CheckProperty(CObjectData* d, const std::wstring& property, LONG checkType,
                                      const std::wstring& constant, LONG checkTo, LONG matchType) {
  return Answer("CheckProperty", d, Args(property, checkType, constant, checkTo, matchType));
}
HRESULT CElementAction::Set(CObjectData* d, LONG checked) { return Answer("SetChecked", d, Args(checked)); }
HRESULT CElementAction::Set(CObjectData* d, const std::wstring& input1, const std::wstring& input2) {
  return Answer("Set", d, Args(input1, input2));
}
HRESULT CElementAction::KeyInput(CObjectData* d, const std::wstring& input1, const std::wstring& input2) {
  return Answer("KeyInput", d, Args(input1, input2));
}
HRESULT CElementAction::Select(CObjectData* d, const std::wstring& input1, const std::wstring& input2) {
  return Answer("Select", d, Args(input1, input2));
}
HRESULT CElementAction::Select(CObjectData* d) { return Answer("SelectRadio", d, Args()); }
HRESULT CElementAction::HandleDialog(CObjectData* d) { return Answer("HandleDialog", d, Args()); }

void CResultCommon::SetObjectResult(CObjectData* data, EStepStatus status) {
  Record("SetObjectResult", data, Args(static_cast<int>(status)));
}
void CResultCommon::SetObjectResult(const std::wstring& stepId, EStepStatus status) {
  Record("SetStepObjectResult", nullptr, Args(stepId, static_cast<int>(status)));
}

void CResultCommon::SetStepResult(const std::wstring& stepId, EStepStatus status, const std::wstring&) {
  Record("SetStepResult", nullptr, Args(stepId, static_cast<int>(status)));
}
