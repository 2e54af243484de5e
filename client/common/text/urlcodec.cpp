#include "client/common/text/urlcodec.h"

#include "platform/base/url_codec.h"
#include "platform/base/wide.h"

std::string UrlEncodeText(const std::wstring& text) { return UrlEncode(WideToUtf8(text)); }

std::wstring UrlDecodeText(const std::string& text) { return Utf8ToWide(UrlDecode(text)); }
