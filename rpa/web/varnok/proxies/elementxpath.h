#pragma once
// The path keys of an element: "xpath" (steps with sibling positions, shortened at the
// nearest ancestor with a unique id, prefixed by the quoted XPaths of its frames) and
// "xpaths" (positional steps with the browser's tag text). Any failure part-way gives the
// empty text, never a partial path.
#include <string>

struct IHTMLElement;

// The quoted XPath in the element's own document.
std::wstring ElementXPath(IHTMLElement* element);
// The enclosing frames' quoted XPaths, outermost first, then the element's, joined by ",".
std::wstring FrameQualifiedXPath(IHTMLElement* element);
// The positional path in the element's own document.
std::wstring ElementXPaths(IHTMLElement* element);
// The enclosing frames' positional paths, outermost first, then the element's.
std::wstring FrameQualifiedXPaths(IHTMLElement* element);
