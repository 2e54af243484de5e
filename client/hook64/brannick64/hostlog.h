#pragma once
// The hook host's own log: one line per call appended to "log/logYYYYMMDD.log" beside
// the program, "<date time> Brannick64(:<line>):<text>". The folder is not created; a
// line that cannot be written is lost.
#include <string>
#include <string_view>

void HostLog(int line, std::string_view text);
#define HOST_LOG(text) HostLog(__LINE__, (text))
// "Entering <function>", the name taken from the compiler so that it cannot be mistyped.
#define HOST_LOG_ENTER() HostLog(__LINE__, std::string("Entering ") + __func__)
