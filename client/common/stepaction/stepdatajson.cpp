#include "client/common/stepaction/stepdatajson.h"

#include "client/common/interfmanager/serverjson.h"
#include "client/common/text/urlcodec.h"
#include "platform/base/wide.h"

namespace {

std::wstring DecodedText(const Json::Value& value) { return UrlDecodeText(WideToUtf8(JsonValueText(value))); }

}  // namespace

StepData StepDataFromServer(const Json::Value& entry) {
  StepData step;
  if (!entry.isObject()) return step;
  step.stepId = JsonValueText(entry["id"]);
  step.objectType = JsonValueInt(entry["object_type"]);
  step.name = JsonValueText(entry["name"]);
  step.className = JsonValueText(entry["class"]);
  step.text = JsonValueText(entry["text"]);
  step.methodName = JsonValueText(entry["method_en"]);
  step.displayName = JsonValueText(entry["method_zh"]);
  step.params = JsonValueText(entry["params"]);
  step.bgImage = DecodedText(entry["bg_image"]);
  step.image = DecodedText(entry["image"]);
  step.moduleId = JsonValueText(entry["module_id"]);
  return step;
}
