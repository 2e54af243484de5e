#pragma once
// The text a new script step starts with: commented examples of a Selenium script and of the
// data-table calls.
#include <string>

std::wstring NewScriptTemplate();
