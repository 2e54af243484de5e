#pragma once
// The whole frames of a GIF file: its bytes up to the end of the last frame that is
// complete, closed with the trailer. The toolkit's decoder reads past the end of a file cut
// inside a frame's data (and crashes), so a damaged file is cut back to what it holds whole.
#include <string>

// Empty when the header is damaged or no frame is complete.
std::string GifCompleteFrames(const std::string& bytes);
