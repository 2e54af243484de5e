#include "client/ide/vantrel/frame/copiedtext.h"

#include <cstring>

#include "platform/base/wide.h"

std::wstring CopiedText(const void* data, size_t size) {
  if (!data) return std::wstring();
  const char* bytes = static_cast<const char*>(data);
  size_t length = size < 1023 ? size : 1023;
  const void* zero = std::memchr(bytes, 0, length);
  if (zero) {
    length = static_cast<size_t>(static_cast<const char*>(zero) - bytes);
  } else if (length < size) {
    // A character that spans the cut is left out whole: back off over at most three
    // continuation bytes to its lead byte.
    size_t lead = length;
    auto continuation = [&](size_t i) { return (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80; };
    while (lead > 0 && length - lead < 3 && continuation(lead)) --lead;
    if (!continuation(lead)) length = lead;
  }
  return Utf8ToWide(std::string_view(bytes, length));
}
