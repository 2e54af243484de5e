#pragma once
// The steps of Internet Explorer elements: the element's object XML through the web object
// proxies with the two capture names on its own Object, the two captures, and the values
// the steps read from an element.
#include <string>

#include "platform/base/types.h"
#include "platform/mshtml/mshtml.h"

// The element's description with ObjImage and BgImage set on its innermost Object; ""
// (logged) when it cannot be made or holds no Object.
std::wstring DescribeIeElement(IHTMLElement* element, const std::wstring& object_image,
                               const std::wstring& background_image);
// Describes the element and sends the step; FALSE (logged) when there is no description.
BOOL RecordXmlScript(IHTMLElement* element, const std::wstring& step_text, const std::wstring& object_image,
                     const std::wstring& background_image);
// The element's own picture (from the screen) and the page with it framed, in the cache
// folder; the bare file name. FALSE (logged) on failure.
BOOL SaveObjImage(HWND window, const RECT& rect, std::wstring* name);
BOOL SaveBgImage(HWND window, const RECT& rect, std::wstring* name);

// The element's tag name ("" for none, or for a node that is no element).
std::wstring IeTagName(IUnknown* node);

// Properties of the element in one read of the page ("value", "checked", "offsetWidth",
// "selectedOptions.0.text", ...): texts as they are, numbers and booleans as text
// ("true"/"false"); false when the page could not be read.
bool ReadIeProperty(IHTMLElement* element, const wchar_t* name, std::wstring* value);
