#pragma once
// URL encoding of wide texts that travel inside service requests (object names, picture
// locations): the byte-level codec of platform/base/url_codec.h over their UTF-8 bytes.
#include <string>

// Letters, digits, "-", "_", ".", "~" kept, space as "+", every other byte as "%XX".
std::string UrlEncodeText(const std::wstring& text);
// "+" as space and "%XX" as its byte; a "%" without two hex digits after it is copied as
// it stands. The bytes are read as UTF-8.
std::wstring UrlDecodeText(const std::string& text);
