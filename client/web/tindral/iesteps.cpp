#include "client/web/tindral/iesteps.h"

#include <memory>

#include "client/common/log/log.h"
#include "client/web/tindral/eventhandle.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/varnokmanager.h"
#include "client/web/webcommon/webcapture.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/com/variant.h"
#include "platform/xml/xml_dom.h"

std::wstring DescribeIeElement(IHTMLElement* element, const std::wstring& object_image,
                               const std::wstring& background_image) {
  CComPtr<IVarnokCom> proxy = CVarnokManager::GetInstance()->GetObject();
  const std::wstring described = CWebCommon().GetWebEleXmlTree(proxy, element);
  XmlDocument document;
  if (described.empty() || FAILED(XmlDocument::LoadXml(described, &document))) {
    VL_LOG_ERROR("LoadXml failed");
    return L"";
  }
  XmlNodeList objects = document.AsNode().SelectNodes(L"//Object");
  if (objects.Length() == 0) {
    VL_LOG_ERROR("GetWebEleXmlTree failed");
    return L"";
  }
  XmlNode own = objects.Item(objects.Length() - 1);
  own.SetAttribute(L"ObjImage", L"", object_image);
  own.SetAttribute(L"BgImage", L"", background_image);
  std::wstring xml = document.Xml();
  VL_LOG_INFO(xml);
  if (xml.empty()) VL_LOG_ERROR("GetWebEleXmlTree failed");
  return xml;
}

BOOL RecordXmlScript(IHTMLElement* element, const std::wstring& step_text, const std::wstring& object_image,
                     const std::wstring& background_image) {
  VL_LOG_TRACE("CTindralCom::RecordXmlScript");
  const std::wstring xml = DescribeIeElement(element, object_image, background_image);
  if (xml.empty()) return FALSE;
  CEventHandle::GetInstance()->SendStep(xml, step_text);
  return TRUE;
}

namespace {

using Capture = void (CWebCapture::*)(HWND, const RECT&, std::unique_ptr<CPixelBitmap>*);

BOOL SaveCapture(Capture capture, HWND window, const RECT& rect, std::wstring* name) {
  CWebCapture pictures;
  std::unique_ptr<CPixelBitmap> bitmap;
  (pictures.*capture)(window, rect, &bitmap);
  if (!bitmap) {
    VL_LOG_ERROR("get element bitmap failed.");
    return FALSE;
  }
  if (!pictures.SaveBitmapToCache(*bitmap, name)) {
    VL_LOG_ERROR("save bitmap failed.");
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL SaveObjImage(HWND window, const RECT& rect, std::wstring* name) {
  return SaveCapture(&CWebCapture::GetElementBitmap, window, rect, name);
}

BOOL SaveBgImage(HWND window, const RECT& rect, std::wstring* name) {
  return SaveCapture(&CWebCapture::GetBgBitmap, window, rect, name);
}

bool ReadIeProperty(IHTMLElement* element, const wchar_t* name, std::wstring* value) {
  CComQIPtr<IVlElementProperties> properties(element);
  CComVariant read;
  if (!properties || FAILED(properties->ReadProperties(1, &name, &read))) return false;
  switch (read.vt) {
    case VT_BSTR: *value = read.bstrVal ? read.bstrVal : L""; return true;
    case VT_BOOL: *value = read.boolVal ? L"true" : L"false"; return true;
    case VT_EMPTY: return false;
    default: {
      CComVariant text;
      if (FAILED(VariantChangeType(&text, &read, 0, VT_BSTR)) || text.vt != VT_BSTR) return false;
      *value = text.bstrVal ? text.bstrVal : L"";
      return true;
    }
  }
}

std::wstring IeTagName(IUnknown* node) {
  CComQIPtr<IHTMLElement> element(node);
  CComBSTR tag;
  if (!element || FAILED(element->get_tagName(&tag)) || !tag) return L"";
  return std::wstring(tag);
}
