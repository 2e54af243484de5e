#pragma once
// Text for HTML pages: every outside text goes through HtmlEscape, in element
// content and in quoted attribute values alike.
#include <string>

std::string HtmlEscape(const std::string& text);
// An address that may stand in href or src: http(s) addresses only, escaped;
// anything else gives an empty text. A file this service stores (/files/<name> on a
// loopback host, whatever port the service had then) is linked relative to a page one
// level below the root, so the link holds at any port and in a saved copy of the page.
std::string SafeLink(const std::string& url);
