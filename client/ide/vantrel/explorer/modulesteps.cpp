#include "client/ide/vantrel/explorer/modulesteps.h"

#include <cwctype>

#include "client/common/cxml/xml.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"
#include "client/common/text/urlcodec.h"
#include "client/ide/vantrel/action/steprequests.h"
#include "client/ide/vantrel/explorer/treerequests.h"
#include "platform/base/guid.h"
#include "platform/base/wide.h"
#include "platform/xml/xml_text.h"

namespace {

// `("old")` → `("new")` in the object text.
void ReplaceQuotedArgument(std::wstring* text, const std::wstring& oldName, const std::wstring& newName) {
  const std::wstring from = L"(\"" + oldName + L"\")", to = L"(\"" + newName + L"\")";
  for (size_t at = text->find(from); at != std::wstring::npos; at = text->find(from, at + to.size()))
    text->replace(at, from.size(), to);
}

// Every `name` attribute equal to `oldName` becomes `newName`; false when the XML does not parse.
bool ReplaceNameAttributes(std::wstring* xml, const std::wstring& oldName, const std::wstring& newName) {
  CXml document;
  if (xml->empty() || !document.LoadXml(*xml) || !document.GetRoot()) return false;
  CXmlNodesPtr nodes = document.SelectNodes(L"//*[@name=" + XPathStringLiteral(oldName) + L"]");
  for (LONG i = 0; nodes && i < nodes->GetCount(); ++i) nodes->GetItem(i)->SetAttribute(L"name", newName);
  *xml = document.GetXml();
  return true;
}

}  // namespace

std::wstring AddStep(const std::wstring& moduleId, const StepData& step) {
  CJsonObjectText body;
  body.Add("module_id", moduleId)
      .AddNumberText("object_type", step.objectType)
      .Add("name", step.name)
      .Add("class", step.className)
      .Add("text", step.text)
      .Add("method_en", step.methodName)
      .Add("method_zh", step.displayName)
      .Add("params", step.params)
      .Add("bg_image", UrlEncodeText(step.bgImage))
      .Add("image", UrlEncodeText(step.image))
      .Add("object", UrlEncodeText(step.objectPath))
      .Add("xml", UrlEncodeText(step.objectXml));
  CServerReply reply;
  if (!PostServerRequest("ADD_STEP", body, false, &reply)) return L"";
  return JsonValueText(reply.GetBody()["id"]);
}

std::wstring NewGuidText() {
  std::wstring text = CreateGuidString();
  if (text.size() == 38)
    for (size_t i = 15; i < 19; ++i) text[i] = static_cast<wchar_t>(std::towlower(text[i]));
  return text;
}

void RenameStepObjects(StepData* step, const std::wstring& objectGuid, const std::wstring& stepGuid) {
  CXml document;
  std::wstring objectName;
  if (!step->objectXml.empty() && document.LoadXml(step->objectXml))
    if (CXmlNodePtr object = document.SelectSingleNode(L"//Root/Object"); !object->IsNull())
      objectName = object->GetAttribute(L"name", L"");
  if (!objectName.empty()) {
    ReplaceNameAttributes(&step->objectXml, objectName, objectGuid);
    ReplaceQuotedArgument(&step->objectPath, objectName, objectGuid);
  }
  if (!step->name.empty()) {
    ReplaceQuotedArgument(&step->objectPath, step->name, stepGuid);
    ReplaceNameAttributes(&step->objectXml, step->name, stepGuid);
  }
  step->name = stepGuid;
}

int CopyModuleSteps(const std::wstring& fromModule, const std::wstring& toModule) {
  const CStepRequests source(fromModule, std::string());
  std::vector<StepData> steps;
  if (!source.GetModuleSteps(&steps)) return 0;
  int notCopied = 0;
  for (StepData& step : steps) {
    if (!source.GetStepScript(step.stepId, &step.objectPath) || !source.GetStepXML(step.stepId, &step.objectXml)) {
      ++notCopied;
      continue;
    }
    RenameStepObjects(&step, NewGuidText(), NewGuidText());
    step.moduleId = toModule;
    if (AddStep(toModule, step).empty()) ++notCopied;
  }
  return notCopied;
}
