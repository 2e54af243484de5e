#include "client/web/ferrund/find/ieframefind.h"

#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/find/findcommon.h"
#include "client/web/ferrund/find/iepropertysetfind.h"
#include "client/web/ferrund/find/iexpathfind.h"
#include "client/web/ferrund/find/pathitem.h"
#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/varnokmanager.h"
#include "platform/user/winuser.h"

void CIEFrameXPathFindCommon::GetAvailableObjects(IHTMLDocument2* document, const std::wstring& property,
                                                  const std::wstring& recorded,
                                                  std::vector<CComPtr<IDispatch>>* frames) {
  VL_LOG_ENTER();
  FrameList all;
  CWebCommon().GetFramesInPage(document, &all);
  VL_LOG_INFO(L"we get " + std::to_wstring(all.size()) + L" frames in the document.");
  IVarnokCom* proxy = CVarnokManager::GetInstance()->GetObject();
  if (!proxy) {
    VL_LOG_ERROR(L"the web object proxies are not available: no frame can be compared.");
    return;
  }
  for (auto& frame : all) {
    CComQIPtr<IHTMLElement> element(frame);
    if (!element) {
      VL_LOG_ERROR(L"from idispatch to ihtmlelement failed.");
      continue;
    }
    CComBSTR running;
    proxy->GetElementAttr(element, CComBSTR(property.c_str()), &running);
    if (!running) {
      VL_LOG_ERROR(L"get object property " + property + L" failed.");
      continue;
    }
    VL_LOG_INFO(L"compare property value recording:" + recorded + L"  running:" + std::wstring(running));
    if (recorded == std::wstring(running)) frames->push_back(CComQIPtr<IDispatch>(element));
  }
}

void CIEFrameXPathFindCommon::Verify(std::vector<CComPtr<IDispatch>>* frames) {
  VL_LOG_ENTER();
  for (auto it = frames->begin(); it != frames->end();) {
    CComQIPtr<IHTMLElement> element(*it);
    if (element && CActionCommon::IsDisplayed(element, false))
      ++it;
    else
      it = frames->erase(it);
  }
}

HRESULT CIEFrameXPathFindCommon::Find(const std::wstring& xml, const std::wstring& property, IHTMLDocument2* document,
                                      int displayedOnly, IDispatch** element) {
  VL_LOG_ENTER();
  *element = nullptr;
  CHashMap items;
  if (FAILED(CFindCommon::AnalyseXml(xml, &items))) return E_FAIL;
  std::wstring value;
  if (!TakePathItem(items, property, &value)) return E_FAIL;
  std::vector<CComPtr<IDispatch>> frames;
  GetAvailableObjects(document, property, value, &frames);
  VL_LOG_INFO(L"the object number is " + std::to_wstring(frames.size()) + L" before verify.");
  if (displayedOnly) Verify(&frames);
  VL_LOG_INFO(L"the object number is " + std::to_wstring(frames.size()) + L" after verify.");
  if (frames.empty()) return E_FAIL;
  *element = frames.front().Detach();
  return S_OK;
}

HRESULT CIEFrameXPathFindCommon::Find(CObjectData* data, const std::wstring& property, IHTMLDocument2* document,
                                      int displayedOnly, IDispatch** element) {
  std::wstring xml;
  if (element) *element = nullptr;
  if (!data || !data->GetXml(xml)) return E_FAIL;
  return Find(xml, property, document, displayedOnly, element);
}

HRESULT CIEFrameFinder::FindObject(const std::wstring& xml, IDispatch** element, HWND* window) {
  VL_LOG_ENTER();
  *element = nullptr;
  *window = nullptr;
  IdentificationXml ident;
  if (FAILED(CFindCommon::AnalyseXml(xml, &ident))) return E_FAIL;
  IEBrowserList browsers;
  CIEBrowserCommon().GetCurrentIWebBrowsers(&browsers);
  std::vector<std::pair<CComPtr<IDispatch>, HWND>> hits;
  for (const IEBrowserEntry& entry : browsers) {
    if (!entry.browser) {
      VL_LOG_ERROR(L"get webbrowser point failed. maybe the page is not invalid.");
      continue;
    }
    if (!IsWindowVisible(entry.content)) {
      VL_LOG_ERROR(L"the browser window is not visible.");
      continue;
    }
    CComPtr<IDispatch> dispatch;
    entry.browser->get_Document(&dispatch);
    CComQIPtr<IHTMLDocument2> document(dispatch);
    CComBSTR url;
    if (!document || FAILED(document->get_URL(&url)) || !url) continue;
    VL_LOG_INFO(L"serach target element in the page (" + std::wstring(url) + L")");
    CComPtr<IDispatch> frame;
    HRESULT hr = E_FAIL;
    // A property set with index 0 (identification by text) is searched as a property set.
    if (ident.identType == IDENT_XPATH)
      hr = CIEFrameXPathFindCommon::Find(xml, L"xpath", document, 1, &frame);
    else if (ident.identType == IDENT_PROPERTY_SET || ident.identType == IDENT_TEXT)
      hr = CIEPropertySetFindCommon::Find(xml, document, ident.matched, LeadingNumber(ident.index), 1, &frame);
    if (SUCCEEDED(hr) && frame) {
      VL_LOG_INFO(L"-- Succeed Find Object.");
      hits.emplace_back(frame, entry.content);
    } else {
      VL_LOG_ERROR(L"-- Failed Find Object.");
    }
  }
  if (hits.empty()) return E_FAIL;
  if (hits.size() > 1) VL_LOG_INFO(L"在多个页面中找到了相同的对象，怎么办呢？");
  *element = hits.front().first.Detach();
  *window = hits.front().second;
  return S_OK;
}

HRESULT CIEFrameFinder::FindObject(CObjectData* frame, IDispatch** element, HWND* window) {
  std::wstring xml;
  if (!frame || !frame->GetXml(xml)) {
    *element = nullptr;
    *window = nullptr;
    return E_FAIL;
  }
  return FindObject(xml, element, window);
}
