// Saves the screen of the display it is started on as a PNG file: screen_shot <file>. The
// program tests start it once per display, so that each display gets its own connection.
#include <cstdio>

#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/capture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screen_shot <file.png>\n");
    return 2;
  }
  CPixelBitmap screen;
  if (!CaptureScreen(&screen)) {
    std::fprintf(stderr, "screen_shot: the screen cannot be read\n");
    return 1;
  }
  if (!SaveImageFile(screen, argv[1], "image/png")) {
    std::fprintf(stderr, "screen_shot: %s cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
