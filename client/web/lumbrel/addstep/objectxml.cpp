#include "client/web/lumbrel/addstep/objectxml.h"

#include <unistd.h>

#include <filesystem>

#include "client/common/config/config.h"
#include "client/common/cxml/xml.h"
#include "client/common/file/filecreator.h"
#include "client/common/log/log.h"
#include "client/common/text/xmltext.h"
#include "client/web/webcommon/varnokmanager.h"
#include "client/web/webcommon/webcapture.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"

namespace {

const wchar_t kDeclaration[] = L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>";

}  // namespace

std::wstring StepCacheFolder() { return CWebCapture::CacheFolder(); }

std::wstring MakeMarkerXml(const std::wstring& picture, const std::wstring& guid) {
  return std::wstring(kDeclaration) + L"<Root version=\"6.0\"><Object type=\"Web\" ObjImage=\"" + XmlText(picture) +
         L"\" class=\"Browser\" name=\"" + XmlText(guid) + L"\"/></Root>";
}

std::wstring MakeChromeBrowserXml(const std::wstring& guid, const std::wstring& picture, const std::wstring& url,
                                  const std::wstring& title) {
  const std::wstring t = L"\t\t\t\t\t";
  return L"<?xml version='1.0' encoding='UTF-8' standalone='no'?>" + t + L"<Root version='6.0'>" + t +
         L"<Object identtype='0' image='23' type='Web' class='Browser' name='" + XmlText(guid) + L"' ObjImage='" +
         XmlText(picture) + L"' BgImage=''>" + t + L"<Properties>" + t +
         L"<item name='url' match='0' pattern='0' value='" + XmlText(url) + L"'/>" + t + L"\t" +
         L"<item name='title' match='0' pattern='0' value='" + XmlText(title) + L"'/>" + t + L"\t" + L"</Properties>" +
         t + L"</Object>" + t + L"</Root>";
}

BOOL SetInnermostImages(const std::wstring& tree, const std::wstring& objectImage, const std::wstring& bgImage,
                        std::wstring* xml) {
  CXml doc;
  if (tree.empty() || !doc.LoadXml(tree)) return FALSE;
  CXmlNodesPtr objects = doc.SelectNodes(L"//Object");
  if (objects->GetCount() == 0) return FALSE;
  CXmlNodePtr last = objects->GetItem(objects->GetCount() - 1);
  last->SetAttribute(L"ObjImage", objectImage);
  last->SetAttribute(L"BgImage", bgImage);
  *xml = doc.GetXml();
  return TRUE;
}

BOOL MakeIEBrowserXml(const std::wstring& browserXml, const std::wstring& objectImage, const std::wstring& bgImage,
                      std::wstring* xml) {
  CXml proxies;
  if (browserXml.empty() || !proxies.LoadXml(browserXml)) return FALSE;
  CXmlNodePtr object = proxies.SelectSingleNode(L"//Object");
  if (object->IsNull()) return FALSE;
  object->SetAttribute(L"ObjImage", objectImage);
  object->SetAttribute(L"BgImage", bgImage);
  // The proxies' element goes under our Root whole; its own declaration stays behind.
  CXml doc;
  if (!doc.LoadXml(L"<Root version=\"6.0\">" + proxies.GetRoot()->GetOuterXml() + L"</Root>")) return FALSE;
  *xml = kDeclaration + doc.GetRoot()->GetOuterXml();
  return TRUE;
}

void CopyMarkerPicture(const std::wstring& picture) {
  const std::wstring dir = CConfig::GetModuleDir();
  std::error_code ignored;
  std::filesystem::create_directories(WideToUtf8(StepCacheFolder()), ignored);
  CFileCreator::GetInstance()->CopyFiles(dir + L"/image/", StepCacheFolder() + L"/", picture, FALSE);
}

BOOL CStepCommon::GetIEEleXML(IHTMLElement* element, std::wstring* xml, std::wstring* objectImage,
                              std::wstring* bgImage) {
  IVarnokCom* proxy = CVarnokManager::GetInstance()->GetObject();
  CWebCommon common;
  const std::wstring tree = proxy ? common.GetWebEleXmlTree(proxy, element) : std::wstring();
  if (tree.empty()) {
    VL_LOG_ERROR("the element's description is empty");
    return FALSE;
  }
  VL_LOG_INFO(tree);
  CWebCapture capture;
  std::wstring object, bg;
  if (!capture.GetStaticImage(element, &object, &bg)) {
    VL_LOG_ERROR("get static image failed.");
    return FALSE;
  }
  if (!SetInnermostImages(tree, object, bg, xml)) {
    const std::wstring folder = StepCacheFolder() + L"/";
    unlink(WideToUtf8(folder + object).c_str());
    unlink(WideToUtf8(folder + bg).c_str());
    return FALSE;
  }
  *objectImage = object;
  *bgImage = bg;
  return TRUE;
}
