#pragma once
// Outside text placed inside XML that we write ourselves.
#include <string>

// Fit for element content and for an attribute in either quote: the five special characters
// as entities, tabs and line breaks as character references (so they survive attribute
// normalisation), characters XML cannot hold left out.
std::wstring XmlText(const std::wstring& text);
