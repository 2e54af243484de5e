#include "client/common/text/base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kGroupsPerLine = 19;  // 76 characters

int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string CBase64::Encode(const void* data, int length) {
  std::string out;
  if (data == nullptr || length <= 0) return out;
  const unsigned char* b = static_cast<const unsigned char*>(data);
  const int groups = length / 3;
  out.reserve(static_cast<size_t>(length / 3 + 1) * 4 + static_cast<size_t>(length / 57 + 1) * 2);
  for (int g = 0; g < groups; ++g, b += 3) {
    out += kAlphabet[b[0] >> 2];
    out += kAlphabet[((b[0] << 4) & 0x3F) | (b[1] >> 4)];
    out += kAlphabet[((b[1] << 2) & 0x3F) | (b[2] >> 6)];
    out += kAlphabet[b[2] & 0x3F];
    if ((g + 1) % kGroupsPerLine == 0) out += "\r\n";
  }
  switch (length % 3) {
    case 1:
      out += kAlphabet[b[0] >> 2];
      out += kAlphabet[(b[0] & 3) << 4];
      out += "==";
      break;
    case 2:
      out += kAlphabet[b[0] >> 2];
      out += kAlphabet[((b[0] << 4) & 0x3F) | (b[1] >> 4)];
      out += kAlphabet[(b[1] & 0x0F) << 2];
      out += '=';
      break;
  }
  return out;
}

BOOL CBase64::TryDecode(std::string_view text, std::string* bytes) {
  bytes->clear();
  std::string chars;
  chars.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') chars += c;
  if (chars.size() % 4 != 0) return FALSE;

  // Fill signs only close the last group: "xx==" or "xxx=".
  size_t fill = 0;
  while (fill < 2 && fill < chars.size() && chars[chars.size() - 1 - fill] == '=') ++fill;
  const size_t dataChars = chars.size() - fill;
  int values[4];
  std::string out;
  out.reserve(chars.size() / 4 * 3);
  for (size_t i = 0; i < chars.size(); i += 4) {
    int n = 0;
    for (size_t k = i; k < i + 4 && k < dataChars; ++k, ++n) {
      values[n] = ValueOf(chars[k]);
      if (values[n] < 0) return FALSE;
    }
    if (n < 2) return FALSE;  // "x===" holds no whole byte
    out += static_cast<char>((values[0] << 2) | (values[1] >> 4));
    if (n > 2) out += static_cast<char>(((values[1] << 4) | (values[2] >> 2)) & 0xFF);
    if (n > 3) out += static_cast<char>(((values[2] << 6) | values[3]) & 0xFF);
  }
  bytes->swap(out);
  return TRUE;
}

std::string CBase64::Decode(const char* text, int length, int* counter) {
  std::string bytes;
  if (text == nullptr || length <= 0) return bytes;
  if (TryDecode(std::string_view(text, static_cast<size_t>(length)), &bytes) && counter)
    *counter += static_cast<int>(bytes.size());
  return bytes;
}
