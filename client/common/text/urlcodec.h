#pragma once
// URL encoding of texts that travel inside service requests (object names, picture
// locations), over their UTF-8 bytes.
#include <string>

// Letters, digits, "-", "_", ".", "~" kept, space as "+", every other byte as "%XX".
std::string UrlEncode(const std::wstring& text);
// "+" as space and "%XX" as its byte; a "%" without two hex digits after it is copied as
// it stands. The bytes are read as UTF-8.
std::wstring UrlDecode(const std::string& text);
