// CWebCommon: frames of Internet Explorer pages, also across origins.
#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/web/webcommon/objecttype_element.h"
#include "client/web/webcommon/selenium/script.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"

namespace {

// The document of a window through the browser that hosts it (the route across origins).
HRESULT DocumentThroughBrowser(IHTMLWindow2* window, IHTMLDocument2** document, bool log) {
  CComPtr<IServiceProvider> services;
  if (FAILED(window->QueryInterface(IID_OF(IServiceProvider), reinterpret_cast<void**>(&services)))) {
    if (log) VL_LOG_INFO("Unable to get browser, call to IHTMLWindow2::QueryInterface failed for IServiceProvider");
    return E_FAIL;
  }
  CComPtr<IWebBrowser2> browser;
  if (FAILED(services->QueryService(IID_IWebBrowserApp, IID_OF(IWebBrowser2), reinterpret_cast<void**>(&browser)))) {
    if (log) VL_LOG_INFO("Unable to get browser, call to IServiceProvider::QueryService failed for IID_IWebBrowserApp");
    return E_FAIL;
  }
  CComPtr<IDispatch> dispatch;
  if (FAILED(browser->get_Document(&dispatch)) || !dispatch) {
    if (log) VL_LOG_INFO("Unable to get document, call to IWebBrowser2::get_Document failed");
    return E_FAIL;
  }
  if (FAILED(dispatch->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(document)))) {
    if (log) VL_LOG_INFO("Unable to get document, QueryInterface for IHTMLDocument2 failed");
    return E_FAIL;
  }
  return S_OK;
}

CComPtr<IHTMLDocument2> DocumentOfElement(IHTMLElement* element) {
  CComPtr<IDispatch> dispatch;
  if (!element || FAILED(element->get_document(&dispatch))) return nullptr;
  return CComQIPtr<IHTMLDocument2>(dispatch);
}

// The parent document's <iframe> or <frame> whose content window is `window`.
CComPtr<IHTMLFrameBase> FrameElementShowing(IHTMLDocument2* parent, IHTMLWindow2* window) {
  CComPtr<IHTMLDocument3> document3 = CComQIPtr<IHTMLDocument3>(parent);
  if (!document3) {
    VL_LOG_INFO("QueryInterface of parent document to IHTMLDocument3 failed.");
    return nullptr;
  }
  CWebCommon web;
  for (const wchar_t* tag : {L"iframe", L"frame"}) {
    VL_LOG_INFO(std::wstring(L"Looking for <") + tag + L"> elements in parent document.");
    CComPtr<IHTMLElementCollection> elements;
    LONG count = 0;
    if (FAILED(document3->getElementsByTagName(CComBSTR(tag), &elements)) || !elements ||
        FAILED(elements->get_length(&count))) {
      continue;
    }
    for (LONG i = 0; i < count; ++i) {
      CComPtr<IDispatch> item;
      elements->item(CComVariant(i), CComVariant(i), &item);
      CComPtr<IHTMLFrameBase2> frame2 = CComQIPtr<IHTMLFrameBase2>(item);
      CComPtr<IHTMLWindow2> content;
      if (frame2 && SUCCEEDED(frame2->get_contentWindow(&content)) && web.IsDispatchEqual(content, window)) {
        return CComQIPtr<IHTMLFrameBase>(item);
      }
    }
  }
  return nullptr;
}

}  // namespace

LONG CWebCommon::GetDocumentFromWindow(IHTMLWindow2* window, IHTMLDocument2** document) {
  VL_LOG_ENTER();
  if (!window) return 16;
  HRESULT hr = window->get_document(document);
  if (SUCCEEDED(hr) && *document) return 0;
  if (hr != E_ACCESSDENIED) {
    VL_LOG_INFO("Unable to get document, IHTMLWindow2::get_document failed with error code other than E_ACCESSDENIED");
    return 16;
  }
  return SUCCEEDED(DocumentThroughBrowser(window, document, true)) ? 0 : 16;
}

void CWebCommon::GetFrameDocument(IUnknown* frameElement, IHTMLDocument2** document) {
  VL_LOG_ENTER();
  CComPtr<IHTMLFrameBase2> frame = CComQIPtr<IHTMLFrameBase2>(frameElement);
  if (!frame) return;
  CComPtr<IHTMLWindow2> window;
  CComPtr<IHTMLDocument2> found;
  if (SUCCEEDED(frame->get_contentWindow(&window)) && window &&
      (SUCCEEDED(window->get_document(&found)) || SUCCEEDED(DocumentThroughBrowser(window, &found, false)))) {
    *document = found.Detach();
    return;
  }
  *document = nullptr;
}

HRESULT CWebCommon::GetFramesInPage(IHTMLDocument2* document, FrameList* frames) {
  VL_LOG_ENTER();
  CComPtr<IHTMLFramesCollection2> collection;
  HRESULT hr = document ? document->get_frames(&collection) : E_POINTER;
  if (FAILED(hr) || !collection) {
    VL_LOG_ERROR("get_frames Failed. hr = " + HexText(ULONG(hr)));
    return E_FAIL;
  }
  LONG length = 0;
  hr = collection->get_length(&length);
  if (length == 0) {
    VL_LOG_INFO("no frames in this document.");
    return hr;
  }
  for (LONG i = 0; i < length; ++i) {
    CComVariant index(i), item;
    if (FAILED(hr = collection->item(&index, &item)) || item.vt != VT_DISPATCH) {
      VL_LOG_ERROR("get item frame failed. hr = " + HexText(ULONG(hr)));
      continue;
    }
    CComPtr<IHTMLWindow2> window = CComQIPtr<IHTMLWindow2>(item.pdispVal);
    if (!window) {
      VL_LOG_ERROR("QueryInterface  IHTMLWindow2 failed. hr = " + HexText(ULONG(E_NOINTERFACE)));
      continue;
    }
    CComPtr<IHTMLDocument2> frameDocument;
    LONG found = GetDocumentFromWindow(window, &frameDocument);
    if (found != 0) {
      VL_LOG_ERROR("GetDocumentFromWindow failed. Error:" + std::to_string(found));
      continue;
    }
    GetFramesInPage(frameDocument, frames);

    Script script(frameDocument, L"(function(){ return function() { return arguments[0].frameElement };})();", 1);
    VARIANT windowArgument;  // borrowed: the script keeps a copy of its own
    windowArgument.vt = VT_DISPATCH;
    windowArgument.pdispVal = window;
    script.AddArgument(windowArgument);
    CComPtr<IHTMLFrameBase> frame;
    const VARIANT& result = script.Result();
    if (script.Execute() == Script::kSuccess && result.vt == VT_DISPATCH && result.pdispVal) {
      frame = CComQIPtr<IHTMLFrameBase>(result.pdispVal);
      if (!frame) VL_LOG_ERROR("Found the frame element, but could not QueryInterface to IHTMLFrameBase.");
    } else {
      // Across origins the frame's script gets no frameElement: the parent's frame element
      // that shows this very window is the one (never the one at the same ordinal).
      VL_LOG_INFO(
          "Attempting to get frameElement via JavaScript failed. This usually means the frame is in a different "
          "domain than the parent frame. Browser security against cross-site scripting attacks will not allow this. "
          "Attempting alternative method.");
      frame = FrameElementShowing(document, window);
    }
    if (frame) frames->push_back(frame);
  }
  return hr;
}

void CWebCommon::GetInnerFrame(IUnknown* document, IHTMLDocument2* target, IHTMLElement** frame) {
  VL_LOG_ENTER();
  if (*frame) return;
  CComPtr<IHTMLDocument3> document3 = CComQIPtr<IHTMLDocument3>(document);
  if (!document3) return;
  for (const wchar_t* tag : {L"IFRAME", L"FRAME"}) {
    CComPtr<IHTMLElementCollection> elements;
    LONG count = 0;
    if (FAILED(document3->getElementsByTagName(CComBSTR(tag), &elements)) || !elements ||
        FAILED(elements->get_length(&count))) {
      VL_LOG_ERROR("In GetInnerFrame");
      return;
    }
    for (LONG i = 0; i < count && !*frame; ++i) {
      CComPtr<IDispatch> item;
      if (FAILED(elements->item(CComVariant(i), CComVariant(i), &item))) {
        VL_LOG_ERROR("In GetInnerFrame");
        continue;
      }
      CComPtr<IHTMLElement> element = CComQIPtr<IHTMLElement>(item);
      CComPtr<IHTMLFrameBase2> frame2 = CComQIPtr<IHTMLFrameBase2>(item);
      if (!element || !frame2) {
        if (item) VL_LOG_ERROR("In GetInnerFrame");
        continue;
      }
      CComPtr<IHTMLWindow2> window;
      if (FAILED(frame2->get_contentWindow(&window)) || !window) continue;
      VL_LOG_INFO("get_contentWindow succeed.");
      CComPtr<IHTMLDocument2> inner;
      if (FAILED(window->get_document(&inner)) || !inner) {
        VL_LOG_INFO("IServiceProvider method.");
        if (FAILED(DocumentThroughBrowser(window, &inner, false))) {
          VL_LOG_ERROR("In GetInnerFrame");
          continue;
        }
      }
      if (IsDispatchEqual(inner, target)) {
        VL_LOG_INFO("succeed find the frame element.");
        *frame = element.Detach();
        return;
      }
      GetInnerFrame(inner, target, frame);
    }
  }
}

LONG CWebCommon::GetEleOwnerFrame(IHTMLElement* element, IHTMLElement** frame) {
  VL_LOG_ENTER();
  CComPtr<IHTMLDocument2> top;
  if (FAILED(GetTopDocument(element, &top))) {
    VL_LOG_ERROR("GetTopDocument failed");
    return -1;
  }
  CComPtr<IHTMLDocument2> own = DocumentOfElement(element);
  if (!own) {
    VL_LOG_ERROR("get doc failed");
    return -1;
  }
  CComBSTR url;
  own->get_URL(&url);
  VL_LOG_INFO(L"current document : url : " + std::wstring(url ? url : L""));
  if (IsDispatchEqual(own, top)) return 0;
  GetInnerFrame(top, own, frame);
  return 0;
}

bool CWebCommon::IsEleInFrame(IHTMLElement* element, IDispatch* document) {
  VL_LOG_ENTER();
  CComPtr<IHTMLDocument2> own = DocumentOfElement(element);
  return !own || !IsDispatchEqual(own, document);
}

void CWebCommon::GetEleParentWin2s(IHTMLElement* element, WindowChain* chain) {
  VL_LOG_ENTER();
  CComPtr<IHTMLDocument2> own = DocumentOfElement(element);
  if (!own) {
    VL_LOG_ERROR("get_document failed");
    return;
  }
  CComPtr<IHTMLWindow2> window;
  if (FAILED(own->get_parentWindow(&window)) || !window) {
    VL_LOG_ERROR("get_parentWindow failed");
    return;
  }
  for (;;) {
    CComPtr<IHTMLWindow2> parent;
    if (FAILED(window->get_parent(&parent)) || !parent) {
      VL_LOG_ERROR("get_parent failed");
      return;
    }
    if (parent.p == window.p) return;
    chain->push_back(window);
    window = parent;
  }
}

LONG CWebCommon::GetFrameFromWin2(CComPtr<IHTMLWindow2> window, FrameList frames, IHTMLFrameBase2** frame) {
  VL_LOG_ENTER();
  if (!window || frames.empty()) {
    VL_LOG_ERROR("input params error.");
    return -1;
  }
  for (auto& entry : frames) {
    CComPtr<IHTMLFrameBase2> frame2 = CComQIPtr<IHTMLFrameBase2>(entry);
    if (!frame2) {
      VL_LOG_ERROR("get IHTMLFrameBase2 error.");
      return -1;
    }
    CComPtr<IHTMLWindow2> content;
    if (FAILED(frame2->get_contentWindow(&content)) || !content) {
      VL_LOG_ERROR("get IHTMLWindow2 error.");
      return -1;
    }
    if (IsDispatchEqual(content, window)) {
      *frame = frame2.Detach();
      return 0;
    }
  }
  return 0;
}

LONG CWebCommon::GetEleParentFrames(IHTMLElement* element, FrameList2* frames) {
  VL_LOG_ENTER();
  WindowChain chain;
  GetEleParentWin2s(element, &chain);
  VL_LOG_INFO("Parent IHTMLWindow2 Count:" + std::to_string(chain.size()));
  if (chain.empty()) return 0;
  CComPtr<IHTMLDocument2> top;
  if (FAILED(GetTopDocument(element, &top))) {
    VL_LOG_ERROR("GetTopDocument Faild. ");
    return -1;
  }
  FrameList all;
  GetFramesInPage(top, &all);
  if (all.empty()) {
    VL_LOG_ERROR("GetFramesInPage size ==0");
    return -1;
  }
  for (auto& window : chain) {
    CComPtr<IHTMLFrameBase2> found;
    GetFrameFromWin2(window, all, &found);
    if (found) frames->push_back(found);
  }
  return 0;
}

HRESULT CWebCommon::HasChildren(IHTMLElement* element, bool* hasChildren) {
  VL_LOG_ENTER();
  CComPtr<IDispatch> children;
  CComPtr<IHTMLElementCollection> collection;
  LONG length = 0;
  if (!element || FAILED(element->get_children(&children)) ||
      !(collection = CComQIPtr<IHTMLElementCollection>(children)) || FAILED(collection->get_length(&length))) {
    return E_FAIL;
  }
  *hasChildren = length != 0;
  return S_OK;
}

HRESULT CWebCommon::EnumElementsInDoc(IHTMLElement* element, ElementList* elements) {
  VL_LOG_ENTER();
  CComPtr<IDispatch> children;
  CComPtr<IHTMLElementCollection> collection;
  LONG length = 0;
  if (!element || FAILED(element->get_children(&children)) ||
      !(collection = CComQIPtr<IHTMLElementCollection>(children)) || FAILED(collection->get_length(&length)) ||
      length == 0) {
    return E_FAIL;
  }
  HRESULT last = S_OK;
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IDispatch> item;
    collection->item(CComVariant(i), CComVariant(i), &item);
    CComPtr<IHTMLElement> child = CComQIPtr<IHTMLElement>(item);
    if (!child) continue;
    child.p->AddRef();
    int32_t type = GetObjectTypeOfElement(child.p);
    if (type != OBJECT_TYPE_LINK && type != OBJECT_TYPE_WEBELEMENT) continue;
    bool has = false;
    last = HasChildren(child, &has);
    if (FAILED(last) || !has) elements->push_back(item);
    EnumElementsInDoc(child, elements);
  }
  return last;
}
