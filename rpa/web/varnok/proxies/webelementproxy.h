#pragma once
// The answers about one element: one attribute by name, the filled-in description of its
// kind and its display name.
#include <string>
#include <vector>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

struct IDispatch;
struct IHTMLElement;
struct IHTMLDocument2;
struct ElementFacts;

class CWebElementProxy {
 public:
  // The attribute's text (names without regard to case); names outside the attribute table
  // are read from the element's markup. A null element answers the empty text.
  static std::wstring GetElementAttr(IHTMLElement* element, const std::wstring& name);
  // The same for an element whose facts the caller holds for several names.
  static std::wstring GetElementAttr(const ElementFacts& facts, const std::wstring& name);
  // The attribute's text for each element, the elements read together where they can be.
  static std::vector<std::wstring> GetElementsAttr(const std::vector<IHTMLElement*>& elements,
                                                   const std::wstring& name);
  // The texts of `names` for every element of `tag` in the document, element after element,
  // from one read of the page; E_NOTIMPL when a name needs work of each element of its own,
  // E_FAIL when the page cannot be read. With `choice` (ReadTagElements) `chosen` (a
  // reference for the caller) may be set instead of `texts`.
  static HRESULT GetTagElementsAttrs(IHTMLDocument2* document, const std::wstring& tag,
                                     const std::vector<std::wstring>& names, std::vector<std::wstring>* texts,
                                     const std::wstring* choice = nullptr, IDispatch** chosen = nullptr);
  // Fills the kind's template from facts holding the plain properties; E_FAIL when the
  // template has no Object root, Properties or "index" item, or is no XML.
  static HRESULT GetElementAttrs(const ElementFacts& facts, const std::wstring& templ, const std::wstring& className,
                                 std::wstring* xml);
  static std::wstring GetElementName(IHTMLElement* element);
};
