// CWebCommon: an Internet Explorer element described as object XML, from the browser down.
#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/common/cxml/xmlnodes.h"
#include "client/common/log/log.h"
#include "client/common/webtablecommon/webtablecommon.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/guid.h"
#include "platform/base/wide.h"

namespace {

std::wstring TagOf(IHTMLElement* element) {
  CComBSTR tag;
  if (element) element->get_tagName(&tag);
  return ToLowerWide(tag ? std::wstring(tag) : L"");
}

CComPtr<IHTMLElement> ParentOf(IHTMLElement* element) {
  CComPtr<IHTMLElement> parent;
  if (element) element->get_parentElement(&parent);
  return parent;
}

// The tree's shape for the log: each level's class and name, no property values.
std::wstring Outline(const CXmlNodePtr& root) {
  std::wstring outline;
  for (CXmlNodePtr node = root; node;) {
    outline += L"/" + node->GetName() + L"[" + node->GetAttribute(L"class", L"") + L"]";
    CXmlNodesPtr children = node->GetChildren();
    CXmlNodePtr next;
    for (LONG i = 0; children && i < children->GetCount() && !next; ++i) {
      if (children->GetItem(i)->GetName() == L"Object") next = children->GetItem(i);
    }
    node = next;
  }
  return outline;
}

}  // namespace

std::wstring CWebCommon::GUID_Generator() { return CreateGuidString(); }

LONG CWebCommon::GetBrowserXml(std::wstring* text) {
  VL_LOG_ENTER();
  *text = L"<Object type=\"Web\" class=\"Browser\" name=\"" + GUID_Generator() + L"\"/>";
  return 0;
}

LONG CWebCommon::GetPageXml(std::wstring* text) {
  VL_LOG_ENTER();
  *text = L"<Object type=\"Web\" class=\"Page\" name=\"" + GUID_Generator() + L"\"/>";
  return 0;
}

LONG CWebCommon::GetFrameXml(IVarnokCom* proxy, IHTMLElement* element, LONG capture, BSTR* xml) {
  VL_LOG_ENTER();
  if (!proxy || !element) {
    VL_LOG_ERROR("paramerter wrong");
    return -1;
  }
  CComPtr<IHTMLDocument2> top;
  if (FAILED(GetTopDocument(element, &top)) || !top) {
    VL_LOG_ERROR("GetTopDocument failed");
    return -1;
  }
  CComPtr<IDispatch> dispatch;
  if (FAILED(element->get_document(&dispatch)) || !dispatch) {
    VL_LOG_ERROR("get doc failed");
    return -1;
  }
  CComPtr<IHTMLDocument2> own;
  if (FAILED(dispatch->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(&own)))) {
    VL_LOG_ERROR("query interface failed");
    return -1;
  }
  if (IsDispatchEqual(own, top)) return 0;
  CComPtr<IHTMLElement> frame;
  GetInnerFrame(top, own, &frame);
  if (!frame) return -1;
  HRESULT hr = proxy->GetElementAttrs(frame, capture, xml);
  if (FAILED(hr)) {
    VL_LOG_ERROR("the web object proxies did not describe the frame: " + HexText(ULONG(hr)));
    return -1;
  }
  return 0;
}

LONG CWebCommon::GetBrowserXml(IVarnokCom* proxy, IHTMLElement* element, std::vector<CComBSTR>* texts) {
  VL_LOG_ENTER();
  CComPtr<IHTMLDocument2> top;
  CComPtr<IHTMLWindow2> window;
  CComPtr<IServiceProvider> services;
  if (!proxy || FAILED(GetTopDocument(element, &top)) || !top || FAILED(top->get_parentWindow(&window)) || !window ||
      FAILED(window->QueryInterface(IID_OF(IServiceProvider), reinterpret_cast<void**>(&services)))) {
    VL_LOG_ERROR("In GetWinXmls");
    return -1;
  }
  CComPtr<IWebBrowser2> browser;
  services->QueryService(IID_IWebBrowserApp, IID_OF(IWebBrowser2), reinterpret_cast<void**>(&browser));
  if (!browser) return 0;
  CComBSTR attrs, ident;
  if (FAILED(proxy->GetBrowserAttrs(browser, &attrs)) || FAILED(proxy->GetBrowserIdentAttrs(browser, attrs, &ident))) {
    VL_LOG_ERROR("the web object proxies did not describe the browser");
    return -1;
  }
  if (ident && *ident) texts->push_back(ident);
  return 0;
}

LONG CWebCommon::GetPageXml(IVarnokCom* proxy, IHTMLElement* element, BSTR* xml) {
  VL_LOG_ENTER();
  CComPtr<IHTMLDocument2> top;
  if (!proxy || FAILED(GetTopDocument(element, &top)) || !top) {
    VL_LOG_ERROR("In GetPageXml");
    return -1;
  }
  CComBSTR attrs;
  if (FAILED(proxy->GetPageAttrs(top, &attrs)) || FAILED(proxy->GetPageIdentAttrs(top, attrs, xml))) {
    VL_LOG_ERROR("the web object proxies did not describe the page");
    return -1;
  }
  return 0;
}

std::wstring CWebCommon::GetWebEleXmlTree(IVarnokCom* proxy, IHTMLElement* element) {
  VL_LOG_ENTER();
  if (!proxy || !element) return L"";
  std::wstring browser, page;
  GetBrowserXml(&browser);
  GetPageXml(&page);
  CComBSTR frame, own;
  GetFrameXml(proxy, element, 0, &frame);
  proxy->GetElementAttrs(element, 1, &own);
  if (!own) {
    VL_LOG_ERROR("In GetElementAttrs");
    return L"";
  }
  CXml tree;
  CXmlNodePtr current;
  if (!tree.Create(L"Root") || !(current = tree.GetRoot())) {
    VL_LOG_ERROR("GetRoot Failed.");
    return L"";
  }
  std::vector<std::wstring> levels = {browser, page};
  if (frame) levels.push_back(std::wstring(frame));
  levels.push_back(std::wstring(own));
  for (const std::wstring& level : levels) {
    CXml part;
    CXmlNodePtr root;
    if (!part.LoadXml(level) || !(root = part.GetRoot())) {
      VL_LOG_ERROR("loadXml failed.");
      return L"";
    }
    root->Detach();
    current->AttachChild(root);
    // The node moved into the tree is a node of the tree's own document now.
    CXmlNodesPtr children = current->GetChildren();
    if (!children || children->GetCount() == 0) {
      VL_LOG_ERROR("loadXml failed.");
      return L"";
    }
    current = children->GetItem(children->GetCount() - 1);
  }
  // The levels' values may hold what a user typed: the log shows the shape only.
  VL_LOG_INFO(L"description: " + Outline(tree.GetRoot()));
  return tree.GetXml();
}

LONG CWebCommon::GetDespProperty(const CXmlNode& node, const std::wstring& name, std::wstring* value) {
  VL_LOG_ENTER();
  CXmlNodesPtr children = node.GetChildren();
  if (!children || children->GetCount() <= 0) {
    VL_LOG_ERROR("mandatoryNum wrong");
    return -1;
  }
  for (LONG i = 0; i < children->GetCount(); ++i) {
    CXmlNodePtr child = children->GetItem(i);
    if (child && child->GetAttribute(L"name", L"") == name) {
      *value = child->GetAttribute(L"value", L"");
      break;
    }
  }
  return 0;
}

std::wstring CWebCommon::GetMicClass(CComPtr<IHTMLElement> element) {
  VL_LOG_ENTER();
  return GetElementClassName(element);
}

void CWebCommon::GetRecordObject(IHTMLElement* element, IHTMLElement** record) {
  VL_LOG_ENTER();
  const std::wstring tag = TagOf(element);
  if (tag == L"td") {
    for (CComPtr<IHTMLElement> at = ParentOf(element); at; at = ParentOf(at)) {
      if (TagOf(at) != L"table") continue;
      if (*record) (*record)->Release();
      *record = at;
      at.p->AddRef();
    }
    return;
  }
  CComPtr<IHTMLElement> result = element;
  if (tag != L"a") {
    CComPtr<IHTMLElement> at = element;
    for (int up = 0; up < 3 && (at = ParentOf(at)); ++up) {
      if (TagOf(at) == L"a") {
        result = at;
        break;
      }
    }
  }
  if (*record) (*record)->Release();
  *record = result.Detach();
}
