#pragma once
// Where the IDE's HTML windows find their pages: <program folder>/html/..., chosen by the
// screen scale and the language of Config.xml.
#include <string>

#include "platform/base/types.h"

// The screen's horizontal pixels per inch divided by 0.96, truncated (100 at 96).
int GetDeviceDPI();
// The program folder whose html/ holds the pages (the running program's own folder).
std::string HtmlAppFolder();
// "<folder>/html/<kind>/main-100-<language>.htm" at scale 100, else ".../main-125-...".
// Only "ch", "en" and "jp" enter a path: any other language logs "get language failed." and
// gives FALSE.
BOOL ScaledPagePath(const std::string& appFolder, const char* kind, int scale, const std::wstring& language,
                    std::string* path);
// The same with the screen's scale and the language of Config.xml.
BOOL ScaledPagePath(const char* kind, std::string* path);
