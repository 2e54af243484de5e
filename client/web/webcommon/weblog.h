#pragma once
// Logging of the browser-access modules and the Chrome bridge. The levels are the
// log writer's: 0 FATAL, 1 ERROR, 2 WARN, 3 INFO, 4 DEBUG, 5 TRACE. Texts are
// written as they stand, never used as a format.
#include <functional>
#include <string>
#include <string_view>

enum WebLogLevel { WEBLOG_FATAL = 0, WEBLOG_ERROR = 1, WEBLOG_WARN = 2, WEBLOG_INFO = 3, WEBLOG_DEBUG = 4, WEBLOG_TRACE = 5 };

void WebLogWrite(int level, std::string_view text, const char* file, int line);
void WebLogWrite(int level, std::wstring_view text, const char* file, int line);

// Every written line is also handed to the observer when one is set (tests).
using WebLogObserver = std::function<void(int level, const std::string& text)>;
void SetWebLogObserver(WebLogObserver observer);

#define WEBLOG(level, text) WebLogWrite((level), (text), __FILE__, __LINE__)
#define WEBLOG_ENTER(name) WebLogWrite(WEBLOG_TRACE, "Entering " name, __FILE__, __LINE__)
