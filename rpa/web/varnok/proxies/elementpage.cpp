#include "rpa/web/varnok/proxies/elementpage.h"

#include <cmath>
#include <memory>

#include <json/writer.h>

#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/web/webcommon/selenium/element.h"
#include "client/web/webcommon/selenium/script.h"
#include "platform/base/json_text.h"
#include "platform/base/wide.h"
#include "platform/mshtml/property_read_script.h"
#include "rpa/web/varnok/proxies/description.h"
#include "rpa/web/varnok/proxies/elementgetters.h"
#include "rpa/web/varnok/proxies/elementreader.h"
#include "rpa/web/varnok/proxies/elementxpath.h"
#include "rpa/web/varnok/proxies/elementzorder.h"

namespace {

// The description's page work: a function of (element, the ask as JSON text) answering a
// JSON text; {"missing": true} when the displayed check it needs is not installed yet.
std::wstring DescriptionSource() {
  return std::wstring(L"(function(){const paths=(") + kPathStepsWalk + L"),bound=(" + kBoundClicksWalk +
         L"),zorder=(" + kZOrderWalk + LR"JS();
return function(el, askText) {
  const ask = JSON.parse(askText);
  )JS" VL_READ_ONE LR"JS(
  const doc = el.ownerDocument, win = doc.defaultView || window, shown = doc.__vl_isDisplayed;
  if (((ask.zorder && ask.zorder[1]) || ask.index) && typeof shown !== 'function') return '{"missing":true}';
  const out = {};
  if (ask.place) {
    const r = el.getBoundingClientRect();
    out.place = [r.left, r.top, Number(win.pageXOffset) || 0, Number(win.pageYOffset) || 0];
    out.inFrame = win !== win.top;
    out.url = String(doc.URL);
    out.title = String(doc.title);
  }
  if (ask.paths) out.steps = paths(el);
  if (ask.bound) try { out.bound = bound(el); } catch (e) { out.bound = null; }
  if (ask.zorder) out.zorder = zorder(el, ask.zorder[0], ask.zorder[1] ? shown : undefined);
  if (ask.index) {
    const all = doc.getElementsByTagName(ask.index.tag), rows = [];
    let self = -1;
    for (let i = 0; i < all.length; ++i) {
      if (all[i] === el) {
        self = i;
        rows.push(null);
      } else {
        rows.push(ask.index.names.map(n => read(all[i], n)));
      }
    }
    out.index = {self: self, shown: !!shown(el, false), rows: rows};
  }
  return JSON.stringify(out);
};})())JS";
}

// Whether each asked position of the tag's elements is displayed; null when the elements
// of the tag are no longer as many as they were.
const wchar_t kRivalsShown[] =
    LR"JS(function(el, askText) {
  const doc = el.ownerDocument, ask = JSON.parse(askText), all = doc.getElementsByTagName(ask.tag),
      shown = doc.__vl_isDisplayed;
  if (all.length !== ask.count || typeof shown !== 'function') return null;
  return JSON.stringify(ask.positions.map(i => !!shown(all[i], false)));
})JS";

// Where a document keeps, per chooser's key, the last read of a tag's elements under that key:
// the answer text, the elements then, and the position taken from them (-1 none yet); the 16
// keys used last are kept.
#define VL_TAG_CHOICES                                    \
  "const choices=document[Symbol.for('vl.tagChoices')]||" \
  "(document[Symbol.for('vl.tagChoices')]=new Map()),choiceKey=JSON.stringify([ask.tag,ask.choice]);"

// The plain names of every element of a tag in the document, a column per name; a column
// whose elements all read the same comes as {"all": value}, so the answer stays small. With a
// chooser's key, the element taken under that key after the last read instead, when the tag's
// elements are the same elements and read the same as then: the chooser would take it again.
const wchar_t kTagElements[] = L"function(askText) {" VL_READ_ONE LR"JS(
  const ask = JSON.parse(askText), all = document.getElementsByTagName(ask.tag), count = all.length;
  const columns = ask.names.map(n => {
    const column = new Array(count), readOne = reader(n);
    let same = true;
    for (let i = 0; i < count; ++i) {
      column[i] = readOne(all[i]);
      same = same && column[i] === column[0];
    }
    return same && count ? {all: column[0]} : column;
  });
  const text = JSON.stringify({count: count, columns: columns});
  if (typeof ask.choice !== 'string') return text;
  )JS" VL_TAG_CHOICES LR"JS(
  const last = choices.get(choiceKey);
  if (last && last.chosen >= 0 && last.text === text && last.elements.length === count &&
      last.elements.every((el, i) => el === all[i])) {
    choices.delete(choiceKey);  // kept as the latest
    choices.set(choiceKey, last);
    return last.elements[last.chosen];
  }
  choices.delete(choiceKey);
  choices.set(choiceKey, {text: text, elements: Array.from(all), chosen: -1});
  for (const old of choices.keys()) {
    if (choices.size <= 16) break;
    choices.delete(old);
  }
  return text;
})JS";

// The element at a position among the tag's elements while they are still as many; null
// else. Under a chooser's key it is remembered as taken when it is the element the last read
// under that key saw there.
const wchar_t kTakeTagElement[] = L"function(askText) { const ask = JSON.parse(askText);" VL_TAG_CHOICES LR"JS(
  const all = document.getElementsByTagName(ask.tag);
  if (all.length !== ask.count) return null;
  const el = all[ask.position], last = choices.get(choiceKey);
  if (last && last.elements[ask.position] === el) last.chosen = ask.position;
  return el;
})JS";

bool Contains(const std::vector<std::wstring>& names, std::initializer_list<const wchar_t*> any) {
  for (const std::wstring& name : names)
    for (const wchar_t* one : any)
      if (name == one) return true;
  return false;
}

std::string Compact(const Json::Value& value) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, value);
}

bool ParseAnswer(const VARIANT& text, Json::Value* value) {
  return text.vt == VT_BSTR && ParseJson(WideToUtf8(BstrView(text.bstrVal)), value);
}

// Runs `source` in the context of `host` (a document, or an element) with `args`; the JSON
// text it answers, parsed.
template <class Host>
bool RunForJson(Host* host, const std::wstring& source, std::initializer_list<CComVariant> args, Json::Value* answer) {
  if (!host) return false;
  Script script(host, source, ULONG(args.size()));
  for (const CComVariant& arg : args) script.AddArgument(arg);
  return script.Execute() == Script::kSuccess && ParseAnswer(script.Result(), answer);
}

std::vector<std::optional<std::wstring>> RowTexts(const Json::Value& row) {
  std::vector<std::optional<std::wstring>> texts;
  for (const Json::Value& one : row) texts.push_back(ReadText(one));
  return texts;
}

void TakeRivals(const ElementFacts& facts, const DescriptionAsk& ask, const std::vector<std::wstring>& names,
                const Json::Value& index) {
  const Json::Value& rows = index["rows"];
  if (!index["self"].isInt() || !rows.isArray()) return;
  auto rivals = std::make_shared<ElementRivals>();
  rivals->tag = ask.indexTag;
  rivals->count = LONG(rows.size());
  rivals->self = index["self"].asInt();
  rivals->selfShown = index["shown"].asBool();
  rivals->names = names;
  for (const Json::Value& row : rows) {
    if (!row.isArray()) {
      rivals->rows.emplace_back();
      continue;
    }
    rivals->rows.emplace_back(ElementFacts::OfRead(names, RowTexts(row)));
  }
  facts.rivals = std::move(rivals);
}

void TakeAnswers(const ElementFacts& facts, const Json::Value& read) {
  const bool topLevel = read.isMember("inFrame") && !read["inFrame"].asBool();
  if (read["place"].isArray() && read["place"].size() == 4) {
    const Json::Value& place = read["place"];
    const LONG left = LONG(std::lround(place[0].asDouble())), top = LONG(std::lround(place[1].asDouble()));
    facts.ownPosition =
        POINT{left + LONG(std::lround(place[2].asDouble())), top + LONG(std::lround(place[3].asDouble()))};
    // Across frames the frames' offsets are added by the geometry.
    if (topLevel) facts.wholePosition = POINT{left, top};
    if (!facts.IsFrame()) {
      facts.answers[L"url"] = CleanAttrValue(Utf8ToWide(read["url"].asString()));
      facts.answers[L"title"] = CleanAttrValue(Utf8ToWide(read["title"].asString()));
    }
  }
  if (read.isMember("steps")) {
    facts.ownPaths = PathsOfSteps(read["steps"]);
    if (topLevel) {
      facts.answers[L"xpath"] = facts.ownPaths->xpath;
      facts.answers[L"xpaths"] = facts.ownPaths->xpaths;
    }
  }
  if (read.isMember("bound")) {
    if (!read["bound"].isNumeric()) VL_LOG_ERROR("bind script return not integer.");
    facts.answers[L"event"] = read["bound"].isNumeric() ? std::to_wstring(LONG(read["bound"].asDouble())) : L"0";
  }
  if (read.isMember("zorder"))
    facts.answers[L"zorder"] =
        read["zorder"].isNumeric() ? std::to_wstring(std::lround(read["zorder"].asDouble())) : L"-1";
}

}  // namespace

bool ReadDescriptionPage(const ElementFacts& facts, const DescriptionAsk& ask) {
  Json::Value request(Json::objectValue);
  if (Contains(ask.names, {L"abs_x", L"abs_y", L"x", L"y", L"url", L"title", L"xpath", L"xpaths"}))
    request["place"] = true;
  if (Contains(ask.names, {L"xpath", L"xpaths"})) request["paths"] = true;
  if (Contains(ask.names, {L"event"})) request["bound"] = true;
  if (Contains(ask.names, {L"zorder"}) && ask.type != OBJECT_TYPE_FRAME) {
    ZOrderAsk zorder = ZOrderAskOfType(ask.type);
    request["zorder"].append(WideToUtf8(zorder.valueTest));
    request["zorder"].append(zorder.displayed);
  }
  std::vector<std::wstring> rowNames;
  if (!ask.indexTag.empty()) {
    rowNames = {L"tagName", L"type"};
    for (const std::wstring& name : ask.indexNames) {
      if (ReachOfAttr(name) != AttrReach::kPlain) continue;
      std::vector<std::wstring> plain = PlainPropertiesOfAttr(name);
      if (plain.empty()) plain = {L"@" + name};
      rowNames.insert(rowNames.end(), plain.begin(), plain.end());
    }
    request["index"]["tag"] = WideToUtf8(ask.indexTag);
    for (const std::wstring& name : rowNames) request["index"]["names"].append(WideToUtf8(name));
  }
  if (request.empty()) return true;
  const CComVariant askText(Utf8ToWide(Compact(request)).c_str());
  static const std::wstring source = DescriptionSource();
  Json::Value read;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!RunForJson(facts.element, source, {CComVariant(facts.element), askText}, &read) || !read.isObject()) {
      VL_LOG_ERROR("the description's page work cannot be read");
      return false;
    }
    if (!read["missing"].asBool()) break;
    // A new document: the displayed check goes in once, then the work is asked again.
    CComPtr<IHTMLDocument2> document;
    Element::GetContainingDocument(false, facts.element, &document);
    if (attempt > 0 || !document || !Element::InstallIsDisplayed(document)) return false;
  }
  TakeAnswers(facts, read);
  if (read["index"].isObject()) TakeRivals(facts, ask, rowNames, read["index"]);
  return true;
}

std::optional<std::vector<bool>> RivalsShown(const ElementFacts& facts, const std::vector<LONG>& positions) {
  if (!facts.rivals) return std::nullopt;
  Json::Value request;
  request["tag"] = WideToUtf8(facts.rivals->tag);
  request["count"] = Json::Int(facts.rivals->count);
  request["positions"] = Json::Value(Json::arrayValue);
  for (LONG position : positions) request["positions"].append(Json::Int(position));
  Json::Value read;
  if (!RunForJson(facts.element, kRivalsShown,
                  {CComVariant(facts.element), CComVariant(Utf8ToWide(Compact(request)).c_str())}, &read) ||
      !read.isArray() || read.size() != positions.size())
    return std::nullopt;
  std::vector<bool> shown;
  for (const Json::Value& one : read) shown.push_back(one.asBool());
  return shown;
}

bool ReadTagElements(IHTMLDocument2* document, const std::wstring& tag, const std::vector<std::wstring>& names,
                     const std::wstring* choice, std::vector<ElementFacts>* elements, IDispatch** chosen) {
  Json::Value request;
  request["tag"] = WideToUtf8(tag);
  if (choice) request["choice"] = WideToUtf8(*choice);
  std::vector<std::wstring> asked = {L"tagName", L"type"};
  asked.insert(asked.end(), names.begin(), names.end());
  for (const std::wstring& name : asked) request["names"].append(WideToUtf8(name));
  Script script(document, kTagElements, 1);
  script.AddArgument(CComVariant(Utf8ToWide(Compact(request)).c_str()));
  Json::Value read;
  const bool ran = document && script.Execute() == Script::kSuccess;
  if (ran && choice && script.Result().vt == VT_DISPATCH && script.Result().pdispVal) {
    *chosen = script.Result().pdispVal;
    (*chosen)->AddRef();
    return true;
  }
  if (!ran || !ParseAnswer(script.Result(), &read) || !read["count"].isUInt() || !read["columns"].isArray() ||
      read["columns"].size() != asked.size()) {
    VL_LOG_ERROR(L"the elements of the tag cannot be read");
    return false;
  }
  const Json::ArrayIndex count = read["count"].asUInt();
  std::vector<std::vector<std::optional<std::wstring>>> rows(count);
  for (const Json::Value& column : read["columns"]) {
    if (column.isObject()) {
      const std::optional<std::wstring> same = ReadText(column["all"]);
      for (auto& row : rows) row.push_back(same);
    } else if (column.isArray() && column.size() == count) {
      for (Json::ArrayIndex i = 0; i < count; ++i) rows[i].push_back(ReadText(column[i]));
    } else {
      VL_LOG_ERROR(L"the elements of the tag cannot be read");
      return false;
    }
  }
  for (const auto& row : rows) elements->push_back(ElementFacts::OfRead(asked, row));
  return true;
}

bool TakeTagElement(IHTMLDocument2* document, const std::wstring& tag, LONG position, LONG count,
                    const std::wstring& choice, IDispatch** element) {
  Json::Value request;
  request["tag"] = WideToUtf8(tag);
  request["choice"] = WideToUtf8(choice);
  request["position"] = Json::Int(position);
  request["count"] = Json::Int(count);
  Script script(document, kTakeTagElement, 1);
  script.AddArgument(CComVariant(Utf8ToWide(Compact(request)).c_str()));
  if (!document || script.Execute() != Script::kSuccess || script.Result().vt != VT_DISPATCH ||
      !script.Result().pdispVal)
    return false;
  *element = script.Result().pdispVal;
  (*element)->AddRef();
  return true;
}
