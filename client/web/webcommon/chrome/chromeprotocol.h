#pragma once
// Texts shared by everything that talks to the browser extension: the layers text of
// an element's layer path, JSON string content, and the log form of a command or reply.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

// A layer path: one XPath per document level, the top document first, the element last.
using LayerPath = std::vector<std::wstring>;

// A layer string as the senders write it: its double quotes turned into single quotes.
std::wstring SendableLayer(std::wstring_view layer);
// Appends the body of a JSON array of the layer strings (no brackets): each string with
// its double quotes turned into single quotes, written as a JSON string, comma-joined.
void FormatLayers(const LayerPath& layers, std::wstring& text);
// The layers text of the frame that holds the element (the path without its last
// entry). Logs an error and leaves the text unchanged for fewer than two entries.
void FormatParentLayers(const LayerPath& layers, std::wstring& text);

// `value` as a quoted JSON string (quote, backslash and control characters escaped).
std::wstring JsonString(std::wstring_view value);

// Reads a layers text that came from outside (an object's stored "xpath" value) and
// writes it again as a well-formed layers text. FALSE when it is not a list of JSON
// strings, so that such a text can never change what a command says.
BOOL NormalizeLayersText(std::wstring_view layers_text, std::wstring* normalized);
// The layer strings of a layers text; FALSE when it is not a list of JSON strings.
BOOL ParseLayersText(std::wstring_view layers_text, LayerPath* layers);

// A command or reply as it may be logged: typed texts (SetText's text, a dialog's
// prompt text, an element's value, a prompt's user input) are masked. Text that is not
// JSON is returned unchanged.
std::string RedactForLog(std::string_view json_utf8);
