#pragma once
// Text for HTML pages: every outside text goes through HtmlEscape, in element
// content and in quoted attribute values alike.
#include <string>

std::string HtmlEscape(const std::string& text);
// An address that may stand in href or src: http(s) addresses only, escaped;
// anything else gives an empty text.
std::string SafeLink(const std::string& url);
