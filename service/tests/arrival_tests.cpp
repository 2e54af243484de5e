// How much of a request the service awaits before a thread serves it.
#include <gtest/gtest.h>

#include <string>

#include "service/http/request_arrival.h"

namespace {

const std::string kHead = "POST /interf HTTP/1.1\r\nHost: x\r\n";

SArrival Examine(const std::string& arrived, size_t most_body = 1000) {
  size_t scanned = 0;
  return ExamineArrival(arrived, &scanned, most_body);
}

}  // namespace

TEST(RequestArrival, TheBodyAwaitedFollowsTheHeadsFraming) {
  struct {
    const char* fields;
    EBodyFraming framing;
    size_t body;  // bytes awaited after the head
    bool continues;
  } cases[] = {
      {"", EBodyFraming::None, 0, false},
      {"Content-Length: 12\r\n", EBodyFraming::Length, 12, false},
      {"content-length:  1000 \r\n", EBodyFraming::Length, 1000, false},
      {"Content-Length: 1001\r\n", EBodyFraming::None, 0, false},  // past the limit: the thread refuses it
      {"Content-Length: -5\r\n", EBodyFraming::None, 0, false},
      {"Content-Length: 12x\r\n", EBodyFraming::None, 0, false},
      {"Content-Length: 99999999999999999999999\r\n", EBodyFraming::None, 0, false},
      {"Transfer-Encoding: chunked\r\n", EBodyFraming::Chunked, 0, false},
      {"Transfer-Encoding: chunked\r\nContent-Length: 12\r\n", EBodyFraming::Chunked, 0, false},
      {"Transfer-Encoding: gzip, chunked\r\n", EBodyFraming::None, 0, false},
      {"Expect: 100-continue\r\nContent-Length: 12\r\n", EBodyFraming::Length, 12, true},
      {"Expect: something-else\r\nContent-Length: 12\r\n", EBodyFraming::Length, 12, false},
  };
  for (const auto& c : cases) {
    const std::string head = kHead + c.fields + "\r\n";
    SArrival arrival = Examine(head);
    EXPECT_TRUE(arrival.head_complete) << c.fields;
    EXPECT_EQ(arrival.head_bytes, head.size()) << c.fields;
    EXPECT_EQ(arrival.framing, c.framing) << c.fields;
    EXPECT_EQ(arrival.wanted, head.size() + c.body) << c.fields;
    EXPECT_EQ(arrival.expects_continue, c.continues) << c.fields;
  }
  EXPECT_FALSE(Examine(kHead + "Content-Length: 12\r\n").head_complete);
}

TEST(RequestArrival, AnsweredContinueLeavesTheHead) {
  std::string arrived = kHead + "Expect: 100-continue\r\nContent-Length: 3\r\n\r\nab";
  SArrival arrival = Examine(arrived);
  TakeContinueExpectation(&arrived, &arrival);
  EXPECT_EQ(arrived, kHead + "Content-Length: 3\r\n\r\nab");
  EXPECT_EQ(arrival.head_bytes, arrived.size() - 2);
  EXPECT_EQ(arrival.wanted, arrived.size() + 1);
  EXPECT_FALSE(arrival.expects_continue);
}

TEST(RequestArrival, ChunkedBodiesAreFollowedToTheirEndOrFoundBroken) {
  using EState = CChunkedBodyScan::EState;
  struct {
    std::string body;
    EState state;
  } cases[] = {
      {"5\r\nhello\r\n0\r\n\r\n", EState::Complete},
      {"5;ext=1\r\nhello\r\nA\r\n0123456789\r\n0\r\nX-Trailer: 1\r\n\r\n", EState::Complete},
      {"0\r\n\r\nGET /next HTTP/1.1\r\n", EState::Complete},  // a pipelined request after it
      {"5\r\nhello\r\n0\r\n", EState::More},
      {"5\r\nhel", EState::More},
      {"5\r\nhelloX\r\n", EState::Broken},     // the data longer than its size
      {"g\r\nhello\r\n", EState::Broken},      // no size
      {"5x\r\nhello\r\n", EState::Broken},     // a size with other text
      {"3e9\r\n", EState::Broken},             // a chunk past the limit
      {std::string(40, '1'), EState::Broken},  // a size line past its limit
  };
  for (const auto& c : cases) {
    const std::string arrived = kHead + "\r\n" + c.body;
    CChunkedBodyScan whole(kHead.size() + 2, 32, 1000);
    EXPECT_EQ(whole.Scan(arrived), c.state) << c.body;
    // Arriving a byte at a time ends the same.
    CChunkedBodyScan trickled(kHead.size() + 2, 32, 1000);
    EState state = EState::More;
    for (size_t size = kHead.size() + 2; size <= arrived.size() && state == EState::More; ++size)
      state = trickled.Scan(arrived.substr(0, size));
    EXPECT_EQ(state, c.state) << c.body;
  }
}
