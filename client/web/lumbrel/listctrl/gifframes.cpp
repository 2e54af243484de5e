#include "client/web/lumbrel/listctrl/gifframes.h"

namespace {

// Skips data sub-blocks (a size byte, then that many bytes) up to the empty one; false when
// the bytes end first.
bool SkipSubBlocks(const std::string& b, size_t* at) {
  while (*at < b.size()) {
    const size_t size = static_cast<unsigned char>(b[(*at)++]);
    if (size == 0) return true;
    *at += size;
  }
  return false;
}

size_t ColourTableSize(unsigned char flags) { return flags & 0x80 ? 3u << ((flags & 7) + 1) : 0; }

}  // namespace

std::string GifCompleteFrames(const std::string& b) {
  if (b.size() < 13 || (b.compare(0, 6, "GIF87a") != 0 && b.compare(0, 6, "GIF89a") != 0)) return std::string();
  size_t at = 13 + ColourTableSize(static_cast<unsigned char>(b[10]));
  size_t complete = 0;  // the end of the last whole frame
  while (at < b.size()) {
    const unsigned char kind = static_cast<unsigned char>(b[at++]);
    if (kind == 0x21) {  // an extension: its label, then its sub-blocks
      ++at;
      if (!SkipSubBlocks(b, &at)) break;
    } else if (kind == 0x2C) {  // a frame: descriptor, colour table, code size, data
      if (at + 9 > b.size()) break;
      at += 9 + ColourTableSize(static_cast<unsigned char>(b[at + 8]));
      if (at >= b.size()) break;
      const int codeSize = static_cast<unsigned char>(b[at++]);
      if (codeSize < 2 || codeSize > 8 || !SkipSubBlocks(b, &at)) break;
      complete = at;
    } else {
      break;  // the trailer, or damage
    }
  }
  if (complete == 0 || complete > b.size()) return std::string();
  return b.substr(0, complete) + '\x3B';
}
