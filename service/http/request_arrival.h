#pragma once
// How much of a request must have arrived before a thread takes it: its whole head and
// its whole body, so that a client that sends slowly waits without holding a thread.
// A body declared by its length is awaited to that length; a chunked one is followed
// chunk by chunk to its end. What cannot be awaited (a length past the limit, another
// transfer coding, broken framing) goes to the thread at once, which refuses it.
#include <cstddef>
#include <string>

enum class EBodyFraming {
  None,     // nothing more to await: no body, or one the serving thread deals with
  Length,   // `wanted` bytes in all
  Chunked,  // chunks follow the head, to the last one and its trailers
};

struct SArrival {
  bool head_complete = false;
  size_t head_bytes = 0;  // the head with its blank line, once complete
  size_t wanted = 0;      // bytes to have arrived before the request is served
  EBodyFraming framing = EBodyFraming::None;
  bool expects_continue = false;  // the client waits for "100 Continue" before its body
};

// Looks at what arrived of a request so far. scanned: bytes already looked at for the
// end of the head (kept between calls, so that a head that trickles in is searched
// once). A declared length over most_body is not awaited.
SArrival ExamineArrival(const std::string& arrived, size_t* scanned, size_t most_body);

// Answers a client's "Expect: 100-continue" here: the field leaves the head (the
// serving thread would answer it a second time) and `arrival` is fitted to the
// shorter head.
void TakeContinueExpectation(std::string* arrived, SArrival* arrival);

// Follows a chunked body as it arrives, each byte looked at once.
class CChunkedBodyScan {
 public:
  enum class EState { More, Complete, Broken };
  // from: where the first chunk's size line begins; line_limit: the longest size or
  // trailer line; most_chunk: a larger chunk is not awaited (Broken).
  CChunkedBodyScan(size_t from, size_t line_limit, size_t most_chunk)
      : at_(from), line_limit_(line_limit), most_chunk_(most_chunk) {}
  EState Scan(const std::string& arrived);

 private:
  enum class EPart { SizeLine, Data, Trailer };
  // The end of the line that begins at at_, or npos (Broken set when it is too long).
  size_t LineEnd(const std::string& arrived);

  size_t at_;
  size_t line_limit_;
  size_t most_chunk_;
  EPart part_ = EPart::SizeLine;
  size_t chunk_ = 0;
  EState state_ = EState::More;
};
