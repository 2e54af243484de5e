#include "rpa/web/varnok/proxies/elementgetters.h"

#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/web/webcommon/selenium/element.h"
#include "client/web/webcommon/selenium/script.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"
#include "platform/com/dispatch.h"
#include "platform/com/smartptr.h"
#include "platform/input/input.h"
#include "platform/mshtml/mshtml.h"
#include "rpa/web/varnok/proxies/description.h"
#include "rpa/web/varnok/proxies/elementxpath.h"
#include "rpa/web/varnok/proxies/elementzorder.h"

const wchar_t kBoundClicksWalk[] =
    LR"JS(function(e) {
  var count = 0;
  for (; e; e = e.parentElement) {
    var events = $._data(e, 'events');
    if (events && events.click) ++count;
  }
  return count;
})JS";

namespace {

using Facts = ElementFacts;

std::wstring YesNo(bool yes) { return yes ? L"yes" : L"no"; }
bool IsTrue(const std::wstring& text) { return text == L"true"; }
std::wstring Number(const std::wstring& text) { return text.empty() ? L"0" : text; }

// A property of the element's inline style; `without_style` when it has no style object.
std::wstring InlineStyle(const Facts& facts, const wchar_t* name, const wchar_t* without_style) {
  std::optional<std::wstring> value = facts.Text(std::wstring(L"style.") + name);
  if (!value) return facts.Text(L"style.cssText") ? L"" : without_style;
  return CleanAttrValue(*value);
}

// One option of a select list as the answers need it.
struct OptionFacts {
  std::wstring text;
  bool selected;
  std::wstring visibility;  // of its inline style
};

// The options of a select list in order, all read in one call; an option that cannot be
// read is left out.
std::vector<OptionFacts> Options(const Facts& facts) {
  LONG count = std::wcstol(facts.Property(L"options.length").c_str(), nullptr, 10);
  std::vector<std::wstring> names;
  for (LONG i = 0; i < count; ++i) {
    std::wstring option = L"options." + std::to_wstring(i) + L".";
    names.insert(names.end(), {option + L"text", option + L"selected", option + L"style.visibility"});
  }
  facts.Prefetch(names);
  std::vector<OptionFacts> options;
  for (size_t i = 0; i + 2 < names.size(); i += 3) {
    std::optional<std::wstring> text = facts.Text(names[i]);
    if (text)
      options.push_back({*text, IsTrue(facts.Property(names[i + 1].c_str())), facts.Property(names[i + 2].c_str())});
  }
  return options;
}

std::wstring OptionTexts(const Facts& facts, bool (*keep)(const OptionFacts& option)) {
  if (!facts.IsSelect()) return kNotRealize;
  std::wstring texts;
  for (const OptionFacts& option : Options(facts))
    if (keep(option)) texts += option.text + L";";
  return CleanAttrValue(texts);
}

// The document the element shows: a frame's content document, else its own.
CComPtr<IHTMLDocument2> ShownDocument(const Facts& facts) {
  CComPtr<IHTMLDocument2> document;
  if (facts.IsFrame()) {
    CWebCommon().GetFrameDocument(facts.element, &document);
    return document;
  }
  CComPtr<IDispatch> own;
  if (SUCCEEDED(facts.element->get_document(&own)) && own)
    own->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(&document));
  return document;
}

std::wstring DocumentText(const Facts& facts, HRESULT (IHTMLDocument2::*read)(BSTR*)) {
  if (!facts.shownDocument) facts.shownDocument = ShownDocument(facts);
  const CComPtr<IHTMLDocument2>& document = *facts.shownDocument;
  CComBSTR text;
  if (document) ((*document).*read)(&text);
  return CleanAttrValue(text.View());
}

std::wstring AfterLastSlash(const std::wstring& text) {
  size_t slash = text.rfind(L'/');
  return slash == std::wstring::npos ? text : text.substr(slash + 1);
}

std::wstring Source(const Facts& facts) {
  if (facts.IsImage()) return facts.Property(L"src");
  if (facts.IsImageInput() || facts.IsFrame()) return CleanAttrValue(facts.Property(L"src"));
  return kNotRealize;
}

// The element's position: in the whole client area (`whole`) or in its own document.
// Both coordinates come from one computation, kept for the call.
std::wstring Position(const Facts& facts, bool whole, bool want_x) {
  std::optional<POINT>& known = whole ? facts.wholePosition : facts.ownPosition;
  if (!known) {
    LONG x = 0, y = 0;
    CWebCommon common;
    if (whole)
      common.GetElePosInWholeWebClient(facts.element, &x, &y, WholePosition::kClient);
    else
      common.GetElePosInSingleWebClient(facts.element, &x, &y);
    known = POINT{x, y};
  }
  return std::to_wstring(want_x ? known->x : known->y);
}

// The element's paths in its own document, from one walk kept for the call.
const ElementPaths& OwnPaths(const Facts& facts) {
  if (!facts.ownPaths) facts.ownPaths = ElementOwnPaths(facts.element);
  return *facts.ownPaths;
}

std::wstring ClassText(const Facts& facts) {
  std::wstring name = facts.Property(L"className");
  if (name == L"tree-hit tree-collapsed tree-collapsed-hover") name = L"tree-hit tree-collapsed";
  if (name == L"tree-hit tree-expanded tree-expanded-hover") name = L"tree-hit tree-expanded";
  return CleanAttrValue(name);
}

// The click handlers bound through jQuery on the element and each of its ancestors, in one
// run in the page.
std::wstring BoundClicks(const Facts& facts) {
  CComPtr<IHTMLDocument2> document;
  Element::GetContainingDocument(false, facts.element, &document);
  Script script(document, kBoundClicksWalk, 1);
  script.AddArgument(facts.element);
  LONG status = script.Execute();
  const VARIANT& bound = script.Result();
  if (status != Script::kSuccess || (bound.vt != VT_I4 && bound.vt != VT_R8)) {
    VL_LOG_ERROR("bind script return not integer.");
    return L"0";
  }
  return std::to_wstring(bound.vt == VT_I4 ? bound.lVal : static_cast<LONG>(bound.dblVal));
}

std::wstring ImageType(const Facts& facts) {
  if (facts.IsImageInput()) return CleanAttrValue(facts.type);
  CComQIPtr<IHTMLImgElement> image(facts.element);
  CComBSTR type;
  if (!image || FAILED(image->get_mimeType(&type))) return kNotRealize;
  return CleanAttrValue(type.View());
}

// What a description reads of an element: the plain properties and markup attributes
// behind the getters.
const std::vector<std::wstring>& PlainProperties() {
  static const std::vector<std::wstring> names = {L"tagName",
                                                  L"type",
                                                  L"id",
                                                  L"className",
                                                  L"innerHTML",
                                                  L"innerText",
                                                  L"outerHTML",
                                                  L"outerText",
                                                  L"value",
                                                  L"defaultValue",
                                                  L"checked",
                                                  L"maxLength",
                                                  L"readOnly",
                                                  L"rows",
                                                  L"rows.length",
                                                  L"summary",
                                                  L"src",
                                                  L"href",
                                                  L"coords",
                                                  L"disabled",
                                                  L"length",
                                                  L"selectedIndex",
                                                  L"offsetWidth",
                                                  L"offsetHeight",
                                                  L"style.cssText",
                                                  L"style.visibility",
                                                  L"style.backgroundColor",
                                                  L"style.color",
                                                  L"style.font",
                                                  L"@alt",
                                                  L"@target",
                                                  L"@name",
                                                  L"@type",
                                                  L"@value"};
  return names;
}

}  // namespace

ElementFacts::ElementFacts(IHTMLElement* element) : element(element) {
  Prefetch({L"tagName", L"type"});
  TakeKind();
}

void ElementFacts::TakeKind() {
  tag = ToLowerWide(Property(L"tagName"));
  if (IsInput()) type = ToLowerWide(Property(L"type"));
}

std::vector<ElementFacts> ElementFacts::ReadMany(const std::vector<IHTMLElement*>& elements,
                                                 const std::vector<std::wstring>& names) {
  std::vector<ElementFacts> facts;
  if (elements.empty()) return facts;
  std::vector<std::wstring> asked = {L"tagName", L"type"};
  asked.insert(asked.end(), names.begin(), names.end());
  std::vector<LPCWSTR> raw;
  for (const std::wstring& name : asked) raw.push_back(name.c_str());
  std::vector<IUnknown*> units(elements.begin(), elements.end());
  std::vector<CComVariant> values(elements.size() * asked.size());
  CComQIPtr<IVlElementsProperties> batch(elements.front());
  facts.reserve(elements.size());
  if (!batch || FAILED(batch->ReadPropertiesOf(ULONG(units.size()), units.data(), ULONG(raw.size()), raw.data(),
                                               values.data()))) {
    for (IHTMLElement* element : elements) {
      facts.emplace_back(element);
      facts.back().Prefetch(names);
    }
    return facts;
  }
  for (size_t e = 0; e < elements.size(); ++e) {
    ElementFacts one(elements[e], Unread{});
    for (size_t i = 0; i < asked.size(); ++i) one.m_read[asked[i]] = VariantText(values[e * asked.size() + i]);
    one.TakeKind();
    facts.push_back(std::move(one));
  }
  return facts;
}

ElementFacts ElementFacts::OfRead(const std::vector<std::wstring>& names,
                                  const std::vector<std::optional<std::wstring>>& texts) {
  ElementFacts facts(nullptr, Unread{});
  for (size_t i = 0; i < names.size() && i < texts.size(); ++i) facts.m_read[names[i]] = texts[i];
  facts.TakeKind();
  return facts;
}

void ElementFacts::ReadPlainProperties() const { Prefetch(PlainProperties()); }

ElementFacts ElementFacts::WithPlainProperties(IHTMLElement* element) {
  return std::move(ReadMany({element}, PlainProperties()).front());
}

void ElementFacts::Prefetch(const std::vector<std::wstring>& names) const {
  if (names.empty()) return;
  if (!element) {  // known by its read texts only
    for (const std::wstring& name : names) m_read.emplace(name, std::nullopt);
    return;
  }
  // Every element of the stand-in reads in batches; any other object has no properties.
  CComQIPtr<IVlElementProperties> batch(element);
  std::vector<LPCWSTR> asked;
  for (const std::wstring& name : names) asked.push_back(name.c_str());
  std::vector<CComVariant> values(names.size());
  if (!batch || FAILED(batch->ReadProperties(ULONG(asked.size()), asked.data(), values.data()))) {
    for (const std::wstring& name : names) m_read[name] = std::nullopt;
    return;
  }
  for (size_t i = 0; i < names.size(); ++i) m_read[names[i]] = VariantText(values[i]);
}

std::optional<std::wstring> ElementFacts::Text(const std::wstring& name) const {
  auto found = m_read.find(name);
  if (found == m_read.end()) {
    Prefetch({name});
    found = m_read.find(name);
  }
  return found->second;
}

bool ElementFacts::IsTextInput() const {
  return IsInput() && (type == L"text" || type == L"password" || type == L"search" || type == L"email" ||
                       type == L"tel" || type == L"url" || type == L"number");
}

std::map<std::wstring, std::function<std::wstring(const ElementFacts&)>> ElementGetterTable() {
  auto property = [](const wchar_t* name) {
    return [name](const Facts& f) { return CleanAttrValue(f.Property(name)); };
  };
  auto markup = [](const wchar_t* name) { return [name](const Facts& f) { return CleanAttrValue(f.Markup(name)); }; };
  auto fixed = [](const wchar_t* text) { return [text](const Facts&) { return std::wstring(text); }; };
  return {
      {L"abs_x", [](const Facts& f) { return Position(f, true, true); }},
      {L"abs_y", [](const Facts& f) { return Position(f, true, false); }},
      {L"smx", [](const Facts&) { return std::to_wstring(GetSystemMetrics(SM_CXSCREEN)); }},
      {L"smy", [](const Facts&) { return std::to_wstring(GetSystemMetrics(SM_CYSCREEN)); }},
      {L"x", [](const Facts& f) { return Position(f, false, true); }},
      {L"y", [](const Facts& f) { return Position(f, false, false); }},
      {L"width", [](const Facts& f) { return Number(f.Property(L"offsetWidth")); }},
      {L"height", [](const Facts& f) { return Number(f.Property(L"offsetHeight")); }},
      {L"class", ClassText},
      {L"html id", property(L"id")},
      {L"html tag", property(L"tagName")},
      {L"innerhtml", property(L"innerHTML")},
      {L"innertext", property(L"innerText")},
      {L"outerhtml", property(L"outerHTML")},
      {L"outertext", property(L"outerText")},
      {L"text",
       [](const Facts& f) {
         if (f.tag == L"table") return CleanAttrValue(f.Property(L"summary"));
         if (f.IsInput() || f.IsTextArea()) return CleanAttrValue(f.Property(L"value"));
         return CleanAttrValue(f.Property(L"innerText"));
       }},
      {L"visible", [](const Facts& f) { return InlineStyle(f, L"visibility", L""); }},
      {L"background color", [](const Facts& f) { return InlineStyle(f, L"backgroundColor", kNotRealize); }},
      {L"color", [](const Facts& f) { return InlineStyle(f, L"color", L""); }},
      {L"font", [](const Facts& f) { return InlineStyle(f, L"font", L""); }},
      {L"alt", markup(L"alt")},
      {L"coords", [](const Facts& f) { return f.tag == L"area" ? CleanAttrValue(f.Property(L"coords")) : L""; }},
      {L"map name", fixed(kNotRealize)},
      {L"target", markup(L"target")},
      {L"name", markup(L"name")},
      {L"type", markup(L"type")},
      {L"value",
       [](const Facts& f) {
         if (f.IsInput() || f.tag == L"button" || f.IsTextArea() || f.IsSelect())
           return CleanAttrValue(f.Property(L"value"));
         return CleanAttrValue(f.Markup(L"value"));
       }},
      {L"checked", [](const Facts& f) { return f.IsInput() ? YesNo(IsTrue(f.Property(L"checked"))) : kNotRealize; }},
      {L"kind", fixed(kNotRealize)},
      {L"max length",
       [](const Facts& f) {
         return f.IsTextInput() || f.IsTextArea() ? Number(f.Property(L"maxLength")) : std::wstring(kNotRealize);
       }},
      {L"readonly",
       [](const Facts& f) {
         return f.IsTextInput() || f.IsTextArea() ? YesNo(IsTrue(f.Property(L"readOnly"))) : kNotRealize;
       }},
      {L"rows",
       [](const Facts& f) {
         if (f.IsTextArea()) return Number(f.Property(L"rows"));
         if (f.tag == L"table") return Number(f.Property(L"rows.length"));
         return std::wstring(L"0");
       }},
      {L"url", [](const Facts& f) { return DocumentText(f, &IHTMLDocument2::get_URL); }},
      {L"title", [](const Facts& f) { return DocumentText(f, &IHTMLDocument2::get_title); }},
      {L"file name",
       [](const Facts& f) {
         if (!f.IsImage()) return std::wstring(kNotRealize);
         std::wstring url = f.Property(L"src");
         return CleanAttrValue(AfterLastSlash(url.substr(0, url.find_first_of(L"?#"))));
       }},
      {L"href",
       [](const Facts& f) {
         if (f.IsImage() || f.IsImageInput()) return AfterLastSlash(f.Property(L"src"));
         if (f.tag == L"area" || f.tag == L"a") return AfterLastSlash(f.Property(L"href"));
         return std::wstring(kNotRealize);
       }},
      {L"image type", ImageType},
      {L"src", Source},
      {L"shortsrc",
       [](const Facts& f) {
         std::wstring src = Source(f);
         return src.substr(0, src.find(L'?'));
       }},
      {L"all items", [](const Facts& f) { return OptionTexts(f, [](const OptionFacts&) { return true; }); }},
      {L"default value", property(L"defaultValue")},
      {L"disabled",
       [](const Facts& f) {
         if (!f.IsInput() && f.tag != L"button" && !f.IsSelect()) return std::wstring(kNotRealize);
         return YesNo(IsTrue(f.Property(L"disabled")));
       }},
      {L"items count", [](const Facts& f) { return f.IsSelect() ? Number(f.Property(L"length")) : kNotRealize; }},
      {L"select type", [](const Facts& f) { return f.IsSelect() ? CleanAttrValue(f.Property(L"type")) : kNotRealize; }},
      {L"selected item index",
       [](const Facts& f) { return f.IsSelect() ? Number(f.Property(L"selectedIndex")) : kNotRealize; }},
      {L"selected items count",
       [](const Facts& f) {
         if (!f.IsSelect()) return std::wstring(kNotRealize);
         int count = 0;
         for (const OptionFacts& option : Options(f)) count += option.selected;
         return std::to_wstring(count);
       }},
      {L"selection", [](const Facts& f) { return OptionTexts(f, [](const OptionFacts& o) { return o.selected; }); }},
      {L"visible items",
       [](const Facts& f) { return OptionTexts(f, [](const OptionFacts& o) { return o.visibility == L"visible"; }); }},
      {L"column names", fixed(kNotRealize)},
      {L"bindlen", fixed(L"0")},
      {L"event", BoundClicks},
      {L"zorder",
       [](const Facts& f) {
         return GetElementZOrder(
             f.element, GetObjectTypeByTag(f.Property(L"tagName"), f.Markup(L"type"), ElementKindRules::OfElement));
       }},
      {L"xpath", [](const Facts& f) { return FrameQualifiedXPath(f.element, OwnPaths(f).xpath); }},
      {L"xpaths",
       [](const Facts& f) {
         return f.IsFrame() ? FrameQualifiedXPaths(f.element, OwnPaths(f).xpaths) : OwnPaths(f).xpaths;
       }},
  };
}

std::vector<std::wstring> PlainPropertiesOfAttr(const std::wstring& name) {
  static const std::map<std::wstring, std::vector<std::wstring>> read = {
      {L"width", {L"offsetWidth"}},
      {L"height", {L"offsetHeight"}},
      {L"class", {L"className"}},
      {L"html id", {L"id"}},
      {L"html tag", {L"tagName"}},
      {L"innerhtml", {L"innerHTML"}},
      {L"innertext", {L"innerText"}},
      {L"outerhtml", {L"outerHTML"}},
      {L"outertext", {L"outerText"}},
      {L"text", {L"summary", L"value", L"innerText"}},
      {L"visible", {L"style.visibility", L"style.cssText"}},
      {L"background color", {L"style.backgroundColor", L"style.cssText"}},
      {L"color", {L"style.color", L"style.cssText"}},
      {L"font", {L"style.font", L"style.cssText"}},
      {L"alt", {L"@alt"}},
      {L"coords", {L"coords"}},
      {L"target", {L"@target"}},
      {L"name", {L"@name"}},
      {L"type", {L"@type"}},
      {L"value", {L"value", L"@value"}},
      {L"checked", {L"checked"}},
      {L"max length", {L"maxLength"}},
      {L"readonly", {L"readOnly"}},
      {L"rows", {L"rows", L"rows.length"}},
      {L"file name", {L"src"}},
      {L"href", {L"src", L"href"}},
      {L"src", {L"src"}},
      {L"shortsrc", {L"src"}},
      {L"default value", {L"defaultValue"}},
      {L"disabled", {L"disabled"}},
      {L"items count", {L"length"}},
      {L"select type", {L"type"}},
      {L"selected item index", {L"selectedIndex"}},
  };
  auto found = read.find(name);
  return found == read.end() ? std::vector<std::wstring>() : found->second;
}

AttrReach ReachOfAttr(const std::wstring& name) {
  static const std::map<std::wstring, std::function<std::wstring(const ElementFacts&)>> getters = ElementGetterTable();
  static const wchar_t* const same[] = {L"smx",      L"smy",  L"url",          L"title",
                                        L"map name", L"kind", L"column names", L"bindlen"};
  for (const wchar_t* one : same)
    if (name == one) return AttrReach::kSameInDocument;
  if (getters.count(name) && PlainPropertiesOfAttr(name).empty()) return AttrReach::kPerElement;
  return AttrReach::kPlain;
}
