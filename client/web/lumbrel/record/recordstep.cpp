#include "client/web/lumbrel/record/recordstep.h"

#include "client/common/stepaction/stepactiontable.h"
#include "platform/base/wide.h"
#include "platform/imaging/codec.h"
#include "platform/xml/xml_dom.h"

namespace {

std::wstring Attribute(const XmlNode& node, const wchar_t* name) {
  std::wstring value;
  node.GetAttribute(name, &value);
  return value;
}

// A name of a file directly in the cache folder: no folder part, no way out of it.
bool IsPlainFileName(const std::wstring& name) {
  return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\") == std::wstring::npos &&
         name.find(L'\0') == std::wstring::npos;
}

std::wstring CachePath(const std::string& cacheFolder, const std::wstring& name) {
  return IsPlainFileName(name) ? Utf8ToWide(cacheFolder) + L"/" + name : std::wstring();
}

}  // namespace

void SplitStepText(const std::wstring& stepText, std::wstring& method, std::wstring& params) {
  method.clear();
  params.clear();
  const size_t open = stepText.find(L'(');
  if (open == std::wstring::npos || stepText.find(L')') == std::wstring::npos) return;
  method = stepText.substr(0, open);
  params = stepText.substr(open + 1);
  params.pop_back();
}

RecordedStep ReadRecordedStep(const std::wstring& objectXml, const std::wstring& stepText,
                              const std::string& cacheFolder, StepData& step) {
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(objectXml, &document))) return RecordedStep::kNotXml;
  XmlNodeList objects = document.AsNode().SelectNodes(L"//Object");
  if (objects.Length() == 0) return RecordedStep::kNoObject;
  step = StepData();
  for (long i = 0; i < objects.Length(); ++i) {
    XmlNode object = objects.Item(i);
    step.className = Attribute(object, L"class");
    step.text = Attribute(object, L"text");
    step.name = Attribute(object, L"name");
    step.bgImage = Attribute(object, L"BgImage");
    step.image = Attribute(object, L"ObjImage");
    step.objectPath += step.className + L"(\"" + step.name + L"\").";
  }
  step.bgImage = CachePath(cacheFolder, step.bgImage);
  step.image = CachePath(cacheFolder, step.image);
  SplitStepText(stepText, step.methodName, step.params);
  GetMethodDisplayName(step.methodName, step.displayName);
  step.objectXml = objectXml;
  CPixelBitmap picture;
  if (!step.image.empty() && LoadImageFile(WideToUtf8(step.image), &picture)) {
    picture.FlattenOnto(MakeArgb(255, 255, 255, 255));
    step.thumbnail = picture;
  }
  return RecordedStep::kRead;
}
