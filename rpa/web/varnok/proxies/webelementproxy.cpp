#include "rpa/web/varnok/proxies/webelementproxy.h"

#include <cwchar>
#include <functional>
#include <map>

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/common/cxml/xmlnodes.h"
#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "platform/base/guid.h"
#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"
#include "rpa/web/varnok/proxies/description.h"
#include "rpa/web/varnok/proxies/elementgetters.h"
#include "rpa/web/varnok/proxies/elementindex.h"
#include "rpa/web/varnok/proxies/elementpage.h"

namespace {

using Getter = std::function<std::wstring(const ElementFacts&)>;

// The attribute table, by lower-case name.
const std::map<std::wstring, Getter>& AttributeTable() {
  static const std::map<std::wstring, Getter> table = ElementGetterTable();
  return table;
}

std::wstring AttrOf(const ElementFacts& facts, const std::wstring& name) {
  return CWebElementProxy::GetElementAttr(facts, name);
}

// Fills the items the identification type selects: 0 "html tag" and "xpath"; 1 (and 2,
// written as 1) "html tag", "xpaths" and every item whose match is not 0, then "index": the
// element's position among the displayed elements whose "html tag" and matched items agree.
// What the page must tell for them is asked in one call first.
void FillItems(const ElementFacts& facts, int identtype, const std::wstring& className, const CXmlNodePtr& properties) {
  struct Item {
    CXmlNodePtr node;
    std::wstring name;
    bool filters;
  };
  std::vector<Item> filled;
  CXmlNodePtr index_item;
  DescriptionAsk ask;
  ask.type = GetObjectTypeByTag(facts.Property(L"tagName"), facts.Markup(L"type"), ElementKindRules::OfElement);
  CXmlNodesPtr items = properties->GetChildren();
  for (LONG i = 0; items && i < items->GetCount(); ++i) {
    CXmlNodePtr item = items->GetItem(i);
    std::wstring name = item->GetAttribute(L"name", L"");
    if (name == L"index") {
      if (!index_item) index_item = item;
      continue;
    }
    bool matched = std::wcstol(item->GetAttribute(L"match", L"0").c_str(), nullptr, 10) != 0;
    bool fill = identtype == 0 ? (name == L"html tag" || name == L"xpath")
                               : (name == L"html tag" || name == L"xpaths" || matched);
    if (!fill) continue;
    const bool filters = identtype != 0 && (name == L"html tag" || matched);
    filled.push_back({item, name, filters});
    ask.names.push_back(ToLowerWide(name));
    if (filters) ask.indexNames.push_back(ToLowerWide(name));
  }
  const std::wstring tag = AttrOf(facts, L"html tag");
  if (identtype != 0 && index_item && className != L"Frame") ask.indexTag = tag;
  ReadDescriptionPage(facts, ask);
  PropertyFilter filter;
  for (const Item& item : filled) {
    std::wstring value = AttrOf(facts, item.name);
    item.node->SetAttribute(L"value", value);
    if (item.filters) filter.emplace_back(item.name, value);
  }
  if (identtype != 0 && index_item)
    index_item->SetAttribute(L"value", std::to_wstring(GetEleIndex(facts, tag, className, filter)));
}

}  // namespace

std::wstring CWebElementProxy::GetElementAttr(const ElementFacts& facts, const std::wstring& name) {
  const std::wstring lower = ToLowerWide(name);
  auto answered = facts.answers.find(lower);
  if (answered != facts.answers.end()) return answered->second;
  auto found = AttributeTable().find(lower);
  if (found == AttributeTable().end()) return CleanAttrValue(facts.Markup(name.c_str()));
  return found->second(facts);
}

std::wstring CWebElementProxy::GetElementAttr(IHTMLElement* element, const std::wstring& name) {
  VL_LOG_ENTER();
  if (!element) return L"";
  return AttrOf(ElementFacts(element), name);
}

std::vector<std::wstring> CWebElementProxy::GetElementsAttr(const std::vector<IHTMLElement*>& elements,
                                                            const std::wstring& name) {
  VL_LOG_ENTER();
  const std::wstring lower = ToLowerWide(name);
  std::vector<std::wstring> plain =
      AttributeTable().count(lower) ? PlainPropertiesOfAttr(lower) : std::vector<std::wstring>{L"@" + name};
  std::vector<std::wstring> texts;
  for (const ElementFacts& facts : ElementFacts::ReadMany(elements, plain)) texts.push_back(AttrOf(facts, name));
  return texts;
}

HRESULT CWebElementProxy::GetTagElementsAttrs(IHTMLDocument2* document, const std::wstring& tag,
                                              const std::vector<std::wstring>& names, std::vector<std::wstring>* texts,
                                              const std::wstring* choice, IDispatch** chosen) {
  std::vector<std::wstring> plain;
  for (const std::wstring& name : names) {
    const std::wstring lower = ToLowerWide(name);
    if (ReachOfAttr(lower) != AttrReach::kPlain) return E_NOTIMPL;
    std::vector<std::wstring> read =
        AttributeTable().count(lower) ? PlainPropertiesOfAttr(lower) : std::vector<std::wstring>{L"@" + name};
    plain.insert(plain.end(), read.begin(), read.end());
  }
  std::vector<ElementFacts> elements;
  IDispatch* taken = nullptr;
  if (!ReadTagElements(document, tag, plain, choice, &elements, &taken)) return E_FAIL;
  if (taken) {
    if (chosen)
      *chosen = taken;
    else
      taken->Release();
    return S_OK;
  }
  for (const ElementFacts& facts : elements)
    for (const std::wstring& name : names) texts->push_back(AttrOf(facts, name));
  return S_OK;
}

HRESULT CWebElementProxy::GetElementAttrs(const ElementFacts& facts, const std::wstring& templ,
                                          const std::wstring& className, std::wstring* xml) {
  VL_LOG_ENTER();
  CXml document;
  if (!document.LoadXml(templ)) {
    VL_LOG_ERROR(L"the " + className + L" template is no XML");
    return E_FAIL;
  }
  CXmlNodePtr root = document.GetRoot();
  CXmlNodePtr properties = document.SelectSingleNode(L"/Object/Properties");
  CXmlNodePtr index = document.SelectSingleNode(L"/Object/Properties/item[@name=\"index\"]");
  if (!root || root->IsNull() || root->GetName() != L"Object" || !properties || properties->IsNull() || !index ||
      index->IsNull()) {
    VL_LOG_ERROR(L"the " + className + L" template lacks its Object root, Properties or index item");
    return E_FAIL;
  }
  int identtype = static_cast<int>(std::wcstol(root->GetAttribute(L"identtype", L"0").c_str(), nullptr, 10));
  VL_LOG_INFO("GetElementAttrs Identification Type Is : " + std::to_string(identtype));
  root->SetAttribute(L"class", className);
  root->SetAttribute(L"text", AttrOf(facts, L"text"));
  root->SetAttribute(L"name", CreateGuidString());
  if (identtype == 2) root->SetAttribute(L"identtype", L"1");
  if (identtype >= 0 && identtype <= 2) FillItems(facts, identtype, className, properties);
  *xml = root->GetOuterXml();
  return S_OK;
}

std::wstring CWebElementProxy::GetElementName(IHTMLElement* element) {
  std::wstring name = NameText(GetElementAttr(element, L"outertext"));
  if (!name.empty()) return name.substr(0, 10);
  name = GetElementAttr(element, L"html id");
  if (name.empty()) name = GetElementAttr(element, L"class");
  return name.empty() ? L"WebElement" : name;
}
