#include "rpa/web/varnok/proxies/elementzorder.h"

#include <cmath>

#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/web/webcommon/selenium/element.h"
#include "client/web/webcommon/selenium/script.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/mshtml/mshtml.h"

// The whole walk in one run in the page: the look-alikes of the element's tag in its
// document, filtered in document order, answered as the position (-1, 0 or the element's
// place). The type key is cleaned as the "type" attribute is.
const wchar_t kZOrderWalk[] =
    LR"JS(function(el, valueTest, displayed) {
  var tag = el.tagName;
  if (!tag) return -1;
  var all = el.ownerDocument.getElementsByTagName(tag);
  if (!all.length) return -1;
  function clean(v) {
    if (typeof v !== 'string') return '';
    v = v.trim().replace(/[\r\n\t"'|]/g, '').split('&quot;').join('');
    return v.substring(0, 1024);
  }
  var key = valueTest === 'type' ? clean(el.getAttribute('type')) : el.outerText;
  var kept = [];
  for (var i = 0; i < all.length; ++i) {
    var c = all[i];
    if (displayed ? !displayed(c, false) : !(c.offsetWidth && c.offsetHeight)) continue;
    if (valueTest === 'text' && c.outerText !== key) continue;
    if (valueTest === 'textWhenAny' && key !== '' && c.outerText !== key) continue;
    if (valueTest === 'type' && key !== '' && clean(c.getAttribute('type')) !== key) continue;
    kept.push(c);
  }
  if (!kept.length) return -1;
  if (kept.length === 1) return kept[0] === el ? 0 : -1;
  return kept.indexOf(el);
})JS";

namespace {

// How a kind's look-alikes are kept: which visibility test, which value test.
enum class Visibility { kOffsetSize, kDisplayed };
enum class ValueTest { kNone, kText, kTextWhenAny, kTypeWhenAny };

struct ZOrderRule {
  Visibility visibility;
  ValueTest value;
};

ZOrderRule RuleOfType(int32_t type) {
  switch (type) {
    case OBJECT_TYPE_LINK:
    case OBJECT_TYPE_WEBBUTTON: return {Visibility::kOffsetSize, ValueTest::kTextWhenAny};
    case OBJECT_TYPE_WEBCHECKBOX:
    case OBJECT_TYPE_WEBRADIO: return {Visibility::kOffsetSize, ValueTest::kTypeWhenAny};
    case OBJECT_TYPE_WEBEDIT: return {Visibility::kDisplayed, ValueTest::kTypeWhenAny};
    case OBJECT_TYPE_WEBTABLE: return {Visibility::kDisplayed, ValueTest::kNone};
    default: return {Visibility::kOffsetSize, ValueTest::kText};
  }
}

const wchar_t* ValueTestName(ValueTest test) {
  switch (test) {
    case ValueTest::kText: return L"text";
    case ValueTest::kTextWhenAny: return L"textWhenAny";
    case ValueTest::kTypeWhenAny: return L"type";
    default: return L"none";
  }
}

// The walk as the script runner's function of (element, value test); the kinds that need
// the displayed check take the document's installed atom.
std::wstring WalkSource(Visibility visibility) {
  if (visibility == Visibility::kOffsetSize) return std::wstring(L"(") + kZOrderWalk + L")";
  return std::wstring(L"(function(){var walk=(") + kZOrderWalk +
         L");return function(el,t){return walk(el,t,document.__vl_isDisplayed)}})()";
}

}  // namespace

ZOrderAsk ZOrderAskOfType(int32_t type) {
  ZOrderRule rule = RuleOfType(type);
  return {ValueTestName(rule.value), rule.visibility == Visibility::kDisplayed};
}

namespace {

std::wstring SameDocumentZOrder(IHTMLElement* element, ZOrderRule rule) {
  CComPtr<IHTMLDocument2> document;
  if (Element::GetContainingDocument(false, element, &document) != 0) return L"-1";
  if (rule.visibility == Visibility::kDisplayed && !Element::InstallIsDisplayed(document)) return L"-1";
  Script script(document, WalkSource(rule.visibility), 2);
  script.AddArgument(element);
  script.AddArgument(CComVariant(ValueTestName(rule.value)));
  if (script.Execute() != Script::kSuccess) return L"-1";
  const VARIANT& result = script.Result();
  if (result.vt == VT_I4) return std::to_wstring(result.lVal);
  if (result.vt == VT_R8) return std::to_wstring(std::lround(result.dblVal));
  return L"-1";
}

// A frame element's place among every frame element of the page, visible or not.
std::wstring FrameZOrder(IHTMLElement* element) {
  CWebCommon common;
  CComPtr<IHTMLDocument2> top;
  FrameList frames;
  if (FAILED(common.GetTopDocument(element, &top)) || !top || FAILED(common.GetFramesInPage(top, &frames)))
    return L"-1";
  std::vector<CComPtr<IDispatch>> candidates;
  for (const auto& frame : frames) candidates.push_back(CComQIPtr<IDispatch>(frame));
  if (candidates.empty()) return L"-1";
  if (candidates.size() == 1) return L"0";
  return std::to_wstring(GetIndex(element, candidates));
}

}  // namespace

LONG GetIndex(IHTMLElement* element, const std::vector<CComPtr<IDispatch>>& candidates) {
  VL_LOG_ENTER();
  CWebCommon common;
  for (size_t i = 0; i < candidates.size(); ++i)
    if (common.IsDispatchEqual(candidates[i], element)) return static_cast<LONG>(i);
  return -1;
}

std::wstring GetElementZOrder(IHTMLElement* element, int32_t type) {
  VL_LOG_ENTER();
  if (!element) return L"-1";
  if (type == OBJECT_TYPE_FRAME) return FrameZOrder(element);
  return SameDocumentZOrder(element, RuleOfType(type));
}
