#pragma once
// The path keys of an element: "xpath" (steps with sibling positions, shortened at the
// nearest ancestor with a unique id, prefixed by the quoted XPaths of its frames) and
// "xpaths" (positional steps with the browser's tag text). Any failure part-way gives the
// empty text, never a partial path.
#include <string>

struct IHTMLElement;
namespace Json {
class Value;
}

// Both paths in the element's own document, from one walk of the page: the quoted XPath and
// the positional path.
struct ElementPaths {
  std::wstring xpath, xpaths;
};
ElementPaths ElementOwnPaths(IHTMLElement* element);
// The page's walk from an element up to the document element: a function of the element
// answering [tag, id, id shared, position among same-tag siblings] per step, innermost first.
extern const wchar_t kPathStepsWalk[];
// Both paths from what the walk answered; empty ones when it is malformed or incomplete.
ElementPaths PathsOfSteps(const Json::Value& steps);
// The enclosing frames' quoted XPaths, outermost first, then the element's own (`own`),
// joined by ",".
std::wstring FrameQualifiedXPath(IHTMLElement* element, const std::wstring& own);
// The enclosing frames' positional paths, outermost first, then the element's own (`own`).
std::wstring FrameQualifiedXPaths(IHTMLElement* element, const std::wstring& own);
