#include "client/web/ferrund/diagnosis/iepick.h"

#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/web/ferrund/diagnosis/chromepick.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/objecttype_element.h"
#include "client/web/webcommon/varnokmanager.h"
#include "client/web/webcommon/webcapture.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/mshtml/mshtml.h"

namespace {

// Laid over what the page set; taking it off puts the element back exactly.
const wchar_t kHighlight[] = L"background-color:aqua !important";

}  // namespace

BOOL IEElementAtPoint(HWND content, POINT client, IHTMLElement** element) {
  CWebCommon web;
  CComPtr<IWebBrowser2> browser;
  if (FAILED(web.GetIWebBrowserInterface(content, &browser)) || !browser) {
    VL_LOG_ERROR(L"Get IE browser interface failed");
    return FALSE;
  }
  browser.p->AddRef();
  ResetIEZoom(browser);
  CComPtr<IDispatch> dispatch;
  browser->get_Document(&dispatch);
  CComQIPtr<IHTMLDocument2> document(dispatch);
  if (!document) return FALSE;
  double horizontal = 1.0, vertical = 1.0;
  web.GetDesktopZoomScale(&horizontal, &vertical);
  const LONG x = LONG(client.x * horizontal), y = LONG(client.y * vertical);
  if (FAILED(web.GetElementFromPoint(document, x, y, element)) || !*element) {
    VL_LOG_ERROR(L"GetElementFromPoint failed");
    return FALSE;
  }
  return TRUE;
}

BOOL ReadElementAttr(IDispatch* element, const std::wstring& name, std::wstring* value) {
  IVarnokCom* proxy = CVarnokManager::GetInstance()->GetObject();
  CComBSTR text;
  if (!proxy || !element || FAILED(proxy->GetElementAttr(element, CComBSTR(name.c_str()), &text))) {
    VL_LOG_ERROR(L"GetElementAttr Failed.");
    return FALSE;
  }
  *value = text ? std::wstring(text.View()) : std::wstring();
  return TRUE;
}

BOOL ReadElementIndex(IDispatch* element, const std::vector<PropertyRecord>& records, std::wstring* index) {
  const std::wstring candidate = CandidateXml(records);
  IVarnokCom* proxy = CVarnokManager::GetInstance()->GetObject();
  CComBSTR answer;
  HRESULT hr = E_FAIL;
  if (candidate.empty() || !proxy || !element ||
      FAILED(hr = proxy->GetElementIndex(element, CComBSTR(candidate.c_str()), &answer))) {
    VL_LOG_ERROR("GetElementIndex Failed.hr = " + HexText(ULONG(hr)));
    return FALSE;
  }
  *index = answer ? std::wstring(answer.View()) : std::wstring();
  return TRUE;
}

void CIEPickSession::Highlight(HWND content, POINT client) {
  CComPtr<IHTMLElement> element;
  if (!IEElementAtPoint(content, client, &element)) return;
  m_highlight.Mark(element, kHighlight);
}

void CIEPickSession::End() { m_highlight.Restore(); }

IEPick CIEPickSession::Pick(HWND content, POINT client) {
  IEPick pick;
  pick.refusal = IDS_OBJECT_NOT_OBTAINED;
  // The highlight must not be in the captures.
  End();
  CComPtr<IHTMLElement> element;
  if (!IEElementAtPoint(content, client, &element)) {
    VL_LOG_ERROR(L"Get IDispatch Failed.");
    return pick;
  }
  CComPtr<IDispatch> picked(element);
  if (m_objectClass == L"Frame") {
    CComPtr<IHTMLElement> frame;
    CWebCommon().GetEleOwnerFrame(element, &frame);
    if (!frame) {
      pick.refusal = IDS_CLASS_NOT_MATCH;
      return pick;
    }
    picked = static_cast<IDispatch*>(frame.p);
  } else {
    element.p->AddRef();  // handed over to the type lookup
    const std::wstring className = GetObjectTypeName(GetObjectTypeOfElement(element));
    if (className != m_objectClass) {
      VL_LOG_ERROR(L"class is not match ." + className + L"-" + m_objectClass);
      pick.refusal = IDS_CLASS_NOT_MATCH;
      return pick;
    }
  }
  if (m_identType == IDENT_XPATH) {
    PropertyRecord xpath{L"xpath", L"", 0};
    if (!ReadElementAttr(picked, xpath.name, &xpath.value)) return pick;
    pick.identification.push_back(xpath);
  } else if (m_identType == IDENT_PROPERTY_SET) {
    for (const std::wstring& name : m_propertyNames) {
      PropertyRecord record{name, L"", 0};
      if (!ReadElementAttr(picked, name, &record.value)) return pick;
      pick.identification.push_back(record);
    }
    if (!ReadElementIndex(picked, pick.identification, &pick.index)) return pick;
  }
  CWebCapture capture;
  std::wstring objectName, bgName;
  if (!capture.GetStaticImage(element, &objectName, &bgName)) {
    VL_LOG_ERROR(L"get static image failed.");
    pick.refusal = IEPick::kRefusedSilently;
    return pick;
  }
  pick.objectImage = CWebCapture::CacheFolder() + L"/" + objectName;
  pick.bgImage = CWebCapture::CacheFolder() + L"/" + bgName;
  pick.element = picked;
  pick.content = content;
  pick.refusal = 0;
  return pick;
}
