#pragma once
// How much of a request must have arrived before a thread takes it: its whole head,
// and a small body declared by its length as well, so that a client that sends
// slowly waits without holding a thread. Larger bodies, chunked ones and those the
// client sends only after "100 Continue" are read by the thread that serves them.
#include <cstddef>
#include <string>

// Bodies of up to this many bytes arrive before the request is served.
constexpr size_t kBodyReadAhead = 64 << 10;

struct SArrival {
  bool head_complete = false;
  size_t head_bytes = 0;  // the head with its blank line, once complete
  size_t wanted = 0;      // bytes to have arrived before the request is served
};

// Looks at what arrived of a request so far. scanned: bytes already looked at for
// the end of the head (kept between calls, so that a head that trickles in is
// searched once).
SArrival ExamineArrival(const std::string& arrived, size_t* scanned);
