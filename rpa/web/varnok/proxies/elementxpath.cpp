#include "rpa/web/varnok/proxies/elementxpath.h"

#include <memory>
#include <vector>

#include <json/value.h>

#include "client/common/log/log.h"
#include "client/web/webcommon/selenium/element.h"
#include "client/web/webcommon/selenium/script.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/json_text.h"
#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"
#include "rpa/web/varnok/proxies/description.h"

const wchar_t kPathStepsWalk[] =
    LR"JS(function(el) {
  var steps = [];
  for (var e = el; e.parentElement; e = e.parentElement) {
    var kids = e.parentElement.children, n = 0, position = 0;
    for (var i = 0; i < kids.length; ++i) {
      if (kids[i].tagName !== e.tagName) continue;
      ++n;
      if (kids[i] === e) { position = n; break; }
    }
    var id = typeof e.id === 'string' ? e.id : '', shared = false;
    if (id) {
      var all = e.ownerDocument.all, seen = 0;
      for (var j = 0; j < all.length && seen < 2; ++j)
        if (all[j].id === id || all[j].getAttribute('name') === id) ++seen;
      shared = seen > 1;
    }
    steps.push([e.tagName, id, shared, position]);
  }
  return steps;
})JS";

namespace {

// One step of the walk from an element up to (not including) the document element.
struct PathStep {
  std::wstring tag;  // as the browser gives it
  std::wstring id;
  bool idShared;  // another element of the document carries the id, or has it as name
  LONG position;  // 1-based among the parent's children with the tag; 0 when not among them
};

// The steps from the element upward, innermost first; false when a step is malformed or
// the element is missing from its parent's children somewhere.
bool TakePathSteps(const Json::Value& read, std::vector<PathStep>* steps) {
  if (!read.isArray()) return false;
  for (const Json::Value& step : read) {
    if (!step.isArray() || step.size() != 4 || !step[0].isString() || step[0].asString().empty() || !step[3].isInt() ||
        step[3].asInt() <= 0)
      return false;
    steps->push_back(
        {Utf8ToWide(step[0].asString()), Utf8ToWide(step[1].asString()), step[2].asBool(), LONG(step[3].asInt())});
  }
  return true;
}

// The walk's answer, read in its own run in the page.
bool ReadPathSteps(IHTMLElement* element, Json::Value* read) {
  CComPtr<IHTMLDocument2> document;
  if (Element::GetContainingDocument(false, element, &document) != 0) return false;
  Script script(document,
                std::wstring(L"(function(){const walk=(") + kPathStepsWalk +
                    L");return function(el){return JSON.stringify(walk(el))}})()",
                1);
  script.AddArgument(element);
  if (script.Execute() != Script::kSuccess || script.Result().vt != VT_BSTR) {
    VL_LOG_ERROR("the element's path cannot be read");
    return false;
  }
  return ParseJson(WideToUtf8(BstrView(script.Result().bstrVal)), read);
}

// True when the id is the only one of its kind in the element's document and the finder's
// dialect carries it unchanged inside '…'.
bool HasUsableUniqueId(const PathStep& step) {
  const std::wstring& id = step.id;
  if (id.empty() || id.size() > 1024 || step.idShared) return false;
  for (wchar_t c : id)
    if (c == L'\'' || c == L'"' || c == L'|' || c == L'/' || c == L',' || c < 0x20 || c == 0x7f) return false;
  return id.find(L"&quot;") == std::wstring::npos;
}

}  // namespace

ElementPaths ElementOwnPaths(IHTMLElement* element) {
  Json::Value read;
  if (!element || !ReadPathSteps(element, &read)) return {};
  return PathsOfSteps(read);
}

ElementPaths PathsOfSteps(const Json::Value& read) {
  std::vector<PathStep> steps;
  if (!TakePathSteps(read, &steps)) return {};
  ElementPaths paths;
  bool shortened = false;
  for (const PathStep& step : steps) {
    paths.xpaths = L"/" + step.tag + L"[" + std::to_wstring(step.position) + L"]" + paths.xpaths;
    if (shortened) continue;
    std::wstring lower = ToLowerWide(step.tag);
    if (HasUsableUniqueId(step)) {
      paths.xpath = L"//" + lower + L"[@id='" + step.id + L"']" + paths.xpath;
      shortened = true;
      continue;
    }
    paths.xpath = L"/" + lower + L"[" + std::to_wstring(step.position) + L"]" + paths.xpath;
  }
  if (!shortened) paths.xpath = L"/HTML[1]" + paths.xpath;
  paths.xpath = L"\"" + paths.xpath + L"\"";
  paths.xpaths = CleanAttrValue(paths.xpaths);
  return paths;
}

namespace {

// The frame element in `document` that shows `window`; null when none does.
CComPtr<IHTMLElement> FrameShowing(IHTMLDocument2* document, IHTMLWindow2* window) {
  CWebCommon common;
  CComQIPtr<IHTMLDocument3> document3(document);
  for (const wchar_t* tag : {L"iframe", L"frame"}) {
    CComPtr<IHTMLElementCollection> frames;
    LONG length = 0;
    if (!document3 || FAILED(document3->getElementsByTagName(CComBSTR(tag), &frames)) || !frames ||
        FAILED(frames->get_length(&length)))
      continue;
    for (LONG i = 0; i < length; ++i) {
      CComPtr<IDispatch> item;
      CComPtr<IHTMLWindow2> content;
      if (FAILED(frames->item(CComVariant(i), CComVariant(i), &item))) continue;
      CComQIPtr<IHTMLFrameBase2> frame(item);
      if (frame && SUCCEEDED(frame->get_contentWindow(&content)) && common.IsDispatchEqual(content, window))
        return CComQIPtr<IHTMLElement>(item);
    }
  }
  return nullptr;
}

// The frame elements that enclose the element, outermost first: each window's frame element
// looked up in its parent's document, which is read through the frame's browser across
// origins. False when one cannot be found.
bool EnclosingFrames(IHTMLElement* element, std::vector<CComPtr<IHTMLElement>>* frames) {
  CWebCommon common;
  WindowChain windows;
  common.GetEleParentWin2s(element, &windows);
  for (const auto& window : windows) {
    CComPtr<IHTMLWindow2> parent;
    CComPtr<IHTMLDocument2> document;
    if (FAILED(window->get_parent(&parent)) || !parent || common.GetDocumentFromWindow(parent, &document) != 0)
      return false;
    CComPtr<IHTMLElement> frame = FrameShowing(document, window);
    if (!frame) return false;
    frames->insert(frames->begin(), frame);
  }
  return true;
}

// The frames' paths, outermost first, each followed by `separator`; false when a frame
// cannot be found or has no path.
bool FramePrefix(IHTMLElement* element, std::wstring ElementPaths::*path, const std::wstring& separator,
                 std::wstring* prefix) {
  std::vector<CComPtr<IHTMLElement>> frames;
  if (!EnclosingFrames(element, &frames)) return false;
  for (const auto& frame : frames) {
    std::wstring own = ElementOwnPaths(frame).*path;
    if (own.empty()) return false;
    *prefix += own + separator;
  }
  return true;
}

}  // namespace

std::wstring FrameQualifiedXPath(IHTMLElement* element, const std::wstring& own) {
  std::wstring prefix;
  if (own.empty() || !FramePrefix(element, &ElementPaths::xpath, L",", &prefix)) return L"";
  return prefix + own;
}

std::wstring FrameQualifiedXPaths(IHTMLElement* element, const std::wstring& own) {
  std::wstring prefix;
  if (own.empty() || !FramePrefix(element, &ElementPaths::xpaths, L"", &prefix)) return L"";
  return prefix + own;
}
