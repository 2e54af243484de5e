#include "rpa/web/varnok/proxies/elementindex.h"

#include <algorithm>
#include <optional>

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/common/cxml/xmlnodes.h"
#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/web/webcommon/objecttype_element.h"
#include "client/web/webcommon/selenium/element.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/collection_items.h"
#include "platform/mshtml/mshtml.h"
#include "rpa/web/varnok/proxies/elementgetters.h"
#include "rpa/web/varnok/proxies/elementpage.h"
#include "rpa/web/varnok/proxies/elementzorder.h"
#include "rpa/web/varnok/proxies/webelementproxy.h"

namespace {

using Candidates = std::vector<CComPtr<IDispatch>>;

// The elements of one tag in the document, in document order.
void GetWebElementsInDocument(IHTMLDocument2* document, const std::wstring& tag, Candidates* candidates) {
  VL_LOG_ENTER();
  CComQIPtr<IHTMLDocument3> document3(document);
  CComPtr<IHTMLElementCollection> all;
  Candidates items;
  if (!document3 || FAILED(document3->getElementsByTagName(CComBSTR(tag), &all)) || !all ||
      FAILED(ReadCollectionItems(all, &items))) {
    VL_LOG_ERROR("the elements of the tag cannot be listed");
    return;
  }
  for (auto& item : items)
    if (CComQIPtr<IHTMLElement>(item)) candidates->push_back(item);
}

// Every frame element of the page the element is shown in.
void GetFramesOfPage(IHTMLElement* element, Candidates* candidates) {
  CWebCommon common;
  CComPtr<IHTMLDocument2> top;
  FrameList frames;
  if (FAILED(common.GetTopDocument(element, &top)) || !top || FAILED(common.GetFramesInPage(top, &frames))) return;
  for (const auto& frame : frames) candidates->push_back(CComQIPtr<IDispatch>(frame));
}

// Names whose answers take walks or scripts in the page: tested after the plain ones, so
// most candidates are dropped before they are asked.
bool IsCostly(const std::wstring& name) {
  static const wchar_t* const costly[] = {
      L"xpath", L"xpaths", L"zorder", L"event",     L"abs_x",     L"abs_y",         L"x",
      L"y",     L"url",    L"title",  L"all items", L"selection", L"visible items", L"selected items count"};
  for (const wchar_t* one : costly)
    if (name == one) return true;
  return false;
}

PropertyFilter PlainFirst(const PropertyFilter& filter) {
  PropertyFilter ordered;
  for (const auto& entry : filter)
    if (!IsCostly(ToLowerWide(entry.first))) ordered.push_back(entry);
  for (const auto& entry : filter)
    if (IsCostly(ToLowerWide(entry.first))) ordered.push_back(entry);
  return ordered;
}

// The element itself matches the filter made of its own values; another candidate is
// asked, its plain properties read once for all names.
bool MatchesFilter(IHTMLElement* element, IDispatch* candidate, const PropertyFilter& filter) {
  CComQIPtr<IHTMLElement> other(candidate);
  if (!other) return false;
  if (CWebCommon().IsDispatchEqual(other, element)) return true;
  ElementFacts facts(other);
  if (filter.size() > 2) facts.ReadPlainProperties();
  for (const auto& [name, value] : filter)
    if (CWebElementProxy::GetElementAttr(facts, name) != value) return false;
  return true;
}

// The position among the survivors: 0 when none or only the element is left, -1 when the
// element is not among them.
LONG PositionAmongSurvivors(size_t count, LONG position, const std::wstring& kindName) {
  if (count == 0) return 0;
  if (count == 1) {
    if (position == 0) return 0;
    VL_LOG_ERROR("the one element left by the index filter is another element");
    return -1;
  }
  VL_LOG_INFO(L"the " + kindName + L" candidates left by the index filter: " + std::to_wstring(count));
  return position;
}

// The index from the rivals read with the description: their plain values against the
// filter, then one displayed check of those left. Nothing when a rival that passes the plain
// values must also be compared by a walk of its own, or the page changed meanwhile.
std::optional<LONG> IndexAmongRivals(const ElementFacts& facts, const std::wstring& kindName,
                                     const PropertyFilter& filter) {
  const ElementRivals* rivals = facts.rivals.get();
  if (!rivals || rivals->self < 0) return std::nullopt;
  std::vector<LONG> passing;
  for (size_t i = 0; i < rivals->rows.size(); ++i) {
    if (!rivals->rows[i]) continue;
    bool matches = true, walked = false;
    for (const auto& [name, value] : filter) {
      const AttrReach reach = ReachOfAttr(ToLowerWide(name));
      if (reach == AttrReach::kPerElement) {
        walked = true;
      } else if (reach == AttrReach::kPlain && CWebElementProxy::GetElementAttr(*rivals->rows[i], name) != value) {
        matches = false;
        break;
      }
    }
    if (!matches) continue;
    if (walked) return std::nullopt;
    passing.push_back(LONG(i));
  }
  std::vector<bool> shown;
  if (!passing.empty()) {
    std::optional<std::vector<bool>> read = RivalsShown(facts, passing);
    if (!read) return std::nullopt;
    shown = std::move(*read);
  }
  std::vector<LONG> survivors;
  for (size_t k = 0; k < passing.size(); ++k)
    if (shown[k]) survivors.push_back(passing[k]);
  if (rivals->selfShown)
    survivors.insert(std::lower_bound(survivors.begin(), survivors.end(), rivals->self), rivals->self);
  auto at = std::find(survivors.begin(), survivors.end(), rivals->self);
  return PositionAmongSurvivors(survivors.size(), at == survivors.end() ? -1 : LONG(at - survivors.begin()), kindName);
}

}  // namespace

LONG GetEleIndex(const ElementFacts& facts, const std::wstring& tag, const std::wstring& kindName,
                 const PropertyFilter& filter) {
  if (std::optional<LONG> index = IndexAmongRivals(facts, kindName, filter)) return *index;
  return GetEleIndex(facts.element, tag, kindName, filter);
}

LONG GetEleIndex(IHTMLElement* element, const std::wstring& tag, const std::wstring& kindName,
                 const PropertyFilter& filter) {
  VL_LOG_ENTER();
  CComPtr<IHTMLDocument2> document;
  if (!element || Element::GetContainingDocument(false, element, &document) != 0) {
    VL_LOG_ERROR("get doc failed");
    return -1;
  }
  Candidates candidates;
  if (kindName == L"Frame")
    GetFramesOfPage(element, &candidates);
  else
    GetWebElementsInDocument(document, tag, &candidates);

  // The property filter first: the displayed check runs script, so only matching
  // candidates are shown to it.
  Candidates survivors;
  const PropertyFilter ordered = PlainFirst(filter);
  for (const auto& candidate : candidates) {
    if (!MatchesFilter(element, candidate, ordered)) continue;
    CComQIPtr<IHTMLElement> shown(candidate);
    if (Element::IsDisplayed(shown, false)) survivors.push_back(candidate);
  }
  return PositionAmongSurvivors(survivors.size(), GetIndex(element, survivors), kindName);
}

HRESULT GetElementIndexFromXml(IHTMLElement* element, const std::wstring& xml, LONG* index) {
  VL_LOG_ENTER_AS("CWebElementProxy::GetElementIndex");
  *index = -1;
  CXml document;
  CXmlNodePtr root;
  if (!element || !document.LoadXml(xml) || !(root = document.SelectSingleNode(L"/Object")) || root->IsNull()) {
    VL_LOG_ERROR("the property XML has no Object root");
    return E_FAIL;
  }
  PropertyFilter filter;
  CXmlNodesPtr children = root->GetChildren();
  for (LONG i = 0; children && i < children->GetCount(); ++i) {
    CXmlNodePtr child = children->GetItem(i);
    if (child->GetName().empty() || child->GetName()[0] == L'#') continue;  // text between the items
    filter.emplace_back(child->GetAttribute(L"name", L""), child->GetAttribute(L"value", L""));
  }
  element->AddRef();
  std::wstring kind = GetObjectTypeName(GetObjectTypeOfElement(element));
  // The rivals come with one call of the page; only undecided ones are asked one by one.
  ElementFacts facts(element);
  const std::wstring tag = CWebElementProxy::GetElementAttr(facts, L"html tag");
  DescriptionAsk ask;
  if (kind != L"Frame") ask.indexTag = tag;
  for (const auto& entry : filter) ask.indexNames.push_back(ToLowerWide(entry.first));
  ReadDescriptionPage(facts, ask);
  *index = GetEleIndex(facts, tag, kind, filter);
  return S_OK;
}
