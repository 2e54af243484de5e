#pragma once
// CBase64: bytes to Base64 text (RFC 4648 alphabet, "=" fill, "\r\n" after every 76
// characters) and back. Decoding accepts line breaks anywhere and rejects everything else
// that is not Base64: bad input is an error, never garbage.
#include <string>
#include <string_view>

#include "platform/base/types.h"

class CBase64 {
 public:
  static std::string Encode(const void* bytes, int length);
  // The bytes of `text` (its first `length` characters); adds their number to *counter
  // (which the caller sets to 0 first). Bad input gives an empty string and adds nothing.
  static std::string Decode(const char* text, int length, int* counter);
  // FALSE, with *bytes emptied, when the text is not Base64.
  static BOOL TryDecode(std::string_view text, std::string* bytes);
};
