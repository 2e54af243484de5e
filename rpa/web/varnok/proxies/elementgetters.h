#pragma once
// The attribute getters of an element, one per name of the element attribute table.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/dom_interfaces.h"
#include "rpa/web/varnok/proxies/elementreader.h"
#include "rpa/web/varnok/proxies/elementxpath.h"

// What the getters know of one element within one call: its tag and input type, and the
// plain properties read so far. Nothing outlives the call, so every call sees the live page.
struct ElementRivals;

struct ElementFacts {
  explicit ElementFacts(IHTMLElement* element);
  // The facts of an element known only by what the page read of it: `texts[i]` for
  // `names[i]`; nothing more is read (no element).
  static ElementFacts OfRead(const std::vector<std::wstring>& names,
                             const std::vector<std::optional<std::wstring>>& texts);
  // The facts of several elements with `names` read beforehand: in one call of the page when
  // they share one script context, else element by element.
  static std::vector<ElementFacts> ReadMany(const std::vector<IHTMLElement*>& elements,
                                            const std::vector<std::wstring>& names);
  IHTMLElement* element;
  std::wstring tag;   // lower case
  std::wstring type;  // an input's type, lower case; empty for other elements

  bool IsInput() const { return tag == L"input"; }
  bool IsTextInput() const;
  bool IsTextArea() const { return tag == L"textarea"; }
  bool IsSelect() const { return tag == L"select"; }
  bool IsImage() const { return tag == L"img"; }
  bool IsImageInput() const { return IsInput() && type == L"image"; }
  bool IsFrame() const { return tag == L"iframe" || tag == L"frame"; }

  // The facts of an element with every property a description may ask for, its kind
  // included, read in one call of the page.
  static ElementFacts WithPlainProperties(IHTMLElement* element);
  // Reads every property a description may ask for in one call of the page.
  void ReadPlainProperties() const;
  // Reads these names in one call; later asks for them are answered from what was read.
  void Prefetch(const std::vector<std::wstring>& names) const;
  // A script property (or a path of them, "style.color") as text; empty when missing or
  // not text.
  std::wstring Property(const wchar_t* name) const { return Text(name).value_or(L""); }
  // A markup attribute as text; empty when absent or not text.
  std::wstring Markup(const wchar_t* name) const { return Text(std::wstring(L"@") + name).value_or(L""); }
  // The text of a name, nothing when the page has no text, number or truth value for it.
  std::optional<std::wstring> Text(const std::wstring& name) const;

  // Positions in the whole client area and in the element's own document, and the paths in
  // its own document, once computed.
  mutable std::optional<POINT> wholePosition, ownPosition;
  mutable std::optional<ElementPaths> ownPaths;
  // The document the element shows (a frame's content document, else its own), once found.
  mutable std::optional<CComPtr<IHTMLDocument2>> shownDocument;
  // Answers worked out beforehand in the page for a whole description, by lower-case
  // attribute name: the getters are not asked for them.
  mutable std::map<std::wstring, std::wstring> answers;
  // The other elements of its tag in its document, read with the description for its index.
  mutable std::shared_ptr<const ElementRivals> rivals;

 private:
  struct Unread {};
  ElementFacts(IHTMLElement* element, Unread) : element(element) {}
  // Tag and input type from what was read.
  void TakeKind();

  mutable std::map<std::wstring, std::optional<std::wstring>> m_read;
};

// The page's count of the element and its ancestors for which jQuery holds a click handler:
// a function of the element; it throws without the page's jQuery.
extern const wchar_t kBoundClicksWalk[];

// The plain properties and markup attributes the getter of `name` (lower case) may read;
// empty for the getters that walk the page or run scripts of their own.
std::vector<std::wstring> PlainPropertiesOfAttr(const std::wstring& name);

// How far the answer of an attribute (lower-case name) reaches: read from the element's own
// plain properties, the same for every element of one document, or worked out per element
// by walks and scripts of its own.
enum class AttrReach { kPlain, kSameInDocument, kPerElement };
AttrReach ReachOfAttr(const std::wstring& name);

// Lower-case attribute name -> getter.
std::map<std::wstring, std::function<std::wstring(const ElementFacts&)>> ElementGetterTable();
