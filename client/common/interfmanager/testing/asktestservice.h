#pragma once
// What the tests of the IDE's request modules ask the service directly: a JSON text read (it
// must parse) and a request through CInterfManager that must succeed.
#include <json/value.h>

#include <string>

namespace service_testing {

// The value of a JSON text; a text that does not parse fails the test and gives null.
Json::Value Parse(const std::string& text);
// The body of the reply to a request `code` with `body`; a failed post or a reply whose code
// is not 0 fails the test.
Json::Value Ask(const std::string& code, const Json::Value& body);

}  // namespace service_testing
