#include "rpa/web/varnok/objectidentification.h"

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"

namespace {

const wchar_t* const kKindNames[K_KIND_COUNT] = {L"Browser",    L"Page",    L"Frame",     L"Image",       L"Link",
                                                 L"ViewLink",   L"WebArea", L"WebButton", L"WebCheckBox", L"WebEdit",
                                                 L"WebElement", L"WebFile", L"WebList",   L"WebRadio",    L"WebTable"};

}  // namespace

const wchar_t* KindName(VarnokKind kind) { return kind < K_KIND_COUNT ? kKindNames[kind] : L""; }

IdentificationTexts LoadObjectIdentification(const std::string& path) {
  IdentificationTexts texts;
  std::wstring file = Utf8ToWide(path);
  if (!CXml::IsFileExist(file)) {
    VL_LOG_ERROR("ObjectIdentification.xml Faile Not Exist.");
    return texts;
  }
  CXml document;
  if (!document.Open(file)) {
    VL_LOG_ERROR("Open ObjectIdentification.xml File Failed.");
    return texts;
  }
  for (int kind = 0; kind < K_KIND_COUNT; ++kind) {
    CXmlNodePtr node =
        document.SelectSingleNode(std::wstring(L"//root/user/Env/Object[@name='") + kKindNames[kind] + L"']");
    if (!node || node->IsNull()) {
      VL_LOG_ERROR(std::wstring(L"ObjectIdentification.xml has no ") + kKindNames[kind]);
      continue;
    }
    texts[kind] = node->GetOuterXml();
  }
  return texts;
}
