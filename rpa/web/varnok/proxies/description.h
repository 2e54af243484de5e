#pragma once
// The object description shared by the browser, page and element proxies: an
// identification template (one `Object` element of ObjectIdentification.xml) with its class,
// a new GUID name and every listed property's value filled in.
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

using AttrReader = std::function<std::wstring(const std::wstring& name)>;

// Fills `templ` for an object of `className`; E_FAIL (and `xml` untouched) when the template
// is no XML, has no `Object` root or no `Properties` element.
HRESULT FillDescription(const std::wstring& templ, const std::wstring& className, const AttrReader& read,
                        std::wstring* xml);

// `text` trimmed, without blanks and line breaks: the stuff of display names.
std::wstring NameText(const std::wstring& text);
// A display name: `first` (else `second`) without blanks and line breaks, cut to 10 characters.
std::wstring DisplayName(const std::wstring& first, const AttrReader& second_source, const std::wstring& second_name);

// A text taken from the page as it is kept: trimmed, without line breaks, tabs, quotes, "|"
// and "&quot;", at most 1024 characters.
std::wstring CleanAttrValue(std::wstring_view raw);

inline constexpr wchar_t kNotRealize[] = L"not realize";
