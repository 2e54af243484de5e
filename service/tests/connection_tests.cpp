// Requests as hostile or broken clients send them, over plain sockets: cut short,
// over the body limit in any transfer encoding, with endless heads, or so slowly
// that they would hold the service's threads.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/request_signature.h"
#include "service/http/connection_pool.h"
#include "service/protocol/json_text.h"
#include "service/tests/raw_connection.h"
#include "service/tests/service_fixture.h"

using std::chrono::milliseconds;

namespace {

const std::string kConnectionBoundary = "b0undary";
const std::string kUploadType = "Content-Type: multipart/form-data; boundary=" + kConnectionBoundary + "\r\n";
const std::string kChunked = "Transfer-Encoding: chunked\r\n";

std::string Chunk(const std::string& data) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  return size + data + "\r\n";
}

}  // namespace

class ConnectionTest : public CServiceFixture {
 protected:
  void Configure(SServerConfig& config) override {
    config.head_seconds = 2;
    config.body_seconds = 2;
  }
  // The head of a POST, signed as a client signs it (for `digest`, the body meant).
  std::string Head(const std::string& path, const std::string& fields, const std::string& digest = Sha256Hex("")) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + SignatureLines(ClientKey(), "POST", path, digest) +
           fields + "\r\n";
  }
  // The service answers an ordinary request.
  bool Answers() {
    return !Client().Ok("GET_SERVER_TIMESTAMP", Json::Value(Json::objectValue))["timestamp"].asString().empty();
  }
};

// A body that did not arrive whole is not carried out, even when what arrived reads
// as a whole request; an upload cut short leaves no file, whole or partial.
TEST_F(ConnectionTest, RequestsCutShortChangeNothing) {
  int64_t project = NewProject();
  const std::string before = DatabaseDump();
  const std::string files_before = FileFolderListing();
  const std::string add = R"({"head":{"application":"ADD_MODULE"},"body":{"project_id":")" + Str(project) +
                          R"(","parent_id":"0","type":"0","name":"cut","position":"1"}})";
  const std::string file(300000, 'p');
  const std::string part = "--" + kConnectionBoundary +
                           "\r\nContent-Disposition: form-data; name=\"upfile\"; filename=\"cut.png\"\r\n\r\n" + file;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"declared length",
       Head("/interf", "Content-Length: " + std::to_string(add.size() + 100) + "\r\n", Sha256Hex(add)) + add},
      {"chunked without its end", Head("/interf", kChunked, Sha256Hex(add)) + Chunk(add)},
      {"upload", Head("/upload", kUploadType + "Content-Length: 900000\r\n", Sha256Hex(file)) + part},
      {"chunked upload", Head("/upload", kUploadType + kChunked, Sha256Hex(file)) + Chunk(part)},
      {"usage event", Head("/statistics", "Content-Length: 500\r\n") + R"({"vl_id":"1","event_id":"cut"})"},
  };
  for (const auto& c : cases) {
    CRawConnection connection(Client().Port());
    ASSERT_TRUE(connection.Send(c.text)) << c.what;
    connection.EndSending();
    EXPECT_TRUE(connection.ClosedWithin(milliseconds(5000))) << c.what;
    EXPECT_EQ(DatabaseDump(), before) << c.what;
    EXPECT_EQ(FileFolderListing(), files_before) << c.what;
  }
}

// The limit holds for bodies of any length and encoding at every address; the
// service stops reading at the limit and answers 413.
TEST_F(ConnectionTest, BodiesOverTheLimitAreRefusedWhileTheyArrive) {
  const std::string before = DatabaseDump();
  const std::string upload_start =
      "--" + kConnectionBoundary + "\r\nContent-Disposition: form-data; name=\"upfile\"; filename=\"big.png\"\r\n\r\n";
  const std::string filler = Chunk(std::string(60000, 'x'));
  const struct {
    const char* what;
    std::string head;
    std::string start;
    std::string repeated;
  } cases[] = {
      {"interface, chunked", Head("/interf", kChunked), "", filler},
      {"interface, tiny chunks", Head("/interf", kChunked), "",
       [] {
         std::string chunks;
         for (int i = 0; i < 10000; ++i) chunks += Chunk("x");
         return chunks;
       }()},
      {"usage events, chunked", Head("/statistics", kChunked), "", filler},
      {"report start, chunked", Head("/report/start", kChunked), "", filler},
      {"upload, chunked", Head("/upload", kUploadType + kChunked), Chunk(upload_start), filler},
      {"upload, declared length", Head("/upload", kUploadType + "Content-Length: 900000000\r\n"), upload_start,
       std::string(60000, 'y')},
      {"an unknown address", Head("/nowhere", kChunked), "", filler},
      {"endless chunk size line", Head("/interf", kChunked), "", "fffffffffffffffffffffff"},
  };
  for (const auto& c : cases) {
    CRawConnection connection(Client().Port());
    ASSERT_TRUE(connection.Send(c.head + c.start)) << c.what;
    size_t sent = connection.Flood(c.repeated, 64u << 20);
    EXPECT_LT(sent, 16u << 20) << c.what;  // the limit is 1 MiB
    EXPECT_EQ(connection.Reply(milliseconds(5000)), 413) << c.what;
  }
  EXPECT_EQ(DatabaseDump(), before);
  EXPECT_TRUE(Answers());
}

// The limit holds for the body as a whole: chunks each under it add up past it.
TEST_F(ConnectionTest, ChunksUnderTheLimitAddUpPastIt) {
  const std::string chunk = Chunk(std::string(600000, 'x'));
  const std::string request = Head("/interf", kChunked) + chunk + chunk + "0\r\n\r\n";
  CRawConnection connection(Client().Port());
  connection.Flood(request, request.size());
  EXPECT_EQ(connection.Reply(milliseconds(5000)), 413);
}

// At most 64 KiB of head: request line and headers.
TEST_F(ConnectionTest, LongHeadsEndTheConnection) {
  CRawConnection connection(Client().Port());
  std::string header = "X-Filler: " + std::string(8000, 'h') + "\r\n";
  ASSERT_TRUE(connection.Send("GET /version HTTP/1.1\r\nHost: x\r\n"));
  size_t sent = connection.Flood(header, 64u << 20);
  EXPECT_LT(sent, 4u << 20);
  EXPECT_TRUE(connection.ClosedWithin(milliseconds(5000)));
  EXPECT_TRUE(Answers());
}

// Many more slow clients than threads ready: the others are still answered at once,
// and each slow one is dropped at its deadline.
TEST_F(ConnectionTest, SlowClientsNeitherStarveOthersNorStayForEver) {
  std::vector<std::unique_ptr<CRawConnection>> slow;
  for (int i = 0; i < 64; ++i) {
    slow.push_back(std::make_unique<CRawConnection>(Client().Port()));
    // Half stop in the head, half in the body.
    ASSERT_TRUE(slow.back()->Send(i % 2 ? std::string("POST /interf HTTP/1.1\r\nHost: x\r\n")
                                        : Head("/interf", "Content-Length: 100\r\n") + "{"));
  }
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(Answers());
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000));

  // A client that trickles its head, a byte at a time, is dropped at the deadline.
  CRawConnection trickle(Client().Port());
  const std::string head = "GET /version HTTP/1.1\r\n" + std::string(100, 'X');
  start = std::chrono::steady_clock::now();
  bool dropped = false;
  for (size_t i = 0; i < head.size() && !dropped; ++i) {
    dropped = !trickle.Send(head.substr(i, 1)) || trickle.ClosedWithin(milliseconds(100));
  }
  EXPECT_TRUE(dropped);
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(4000));
  for (auto& connection : slow) EXPECT_TRUE(connection->ClosedWithin(milliseconds(3000)));
}

namespace {

// A connection that sends its head a line at a time, as slowly as it likes.
std::unique_ptr<CRawConnection> SlowHead(int port) {
  auto connection = std::make_unique<CRawConnection>(port);
  if (!connection->Send("GET /version HTTP/1.1\r\nHost: x\r\n")) return nullptr;
  return connection;
}

// The status of GET /version on a fresh connection, 0 when none came within the time.
int Version(int port, milliseconds wait) {
  CRawConnection connection(port);
  if (!connection.Send("GET /version HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")) return 0;
  return connection.Reply(wait);
}

}  // namespace

// Far more connections than threads, each sending a header line now and then: they
// wait without a thread, the service answers others at once, and each of them is
// served once its head is whole.
class ManySlowClientsTest : public CServiceFixture {
 protected:
  void Configure(SServerConfig& config) override {
    config.head_seconds = 60;
    config.body_seconds = 60;
    config.max_connections_per_peer = 2000;
  }
};

TEST_F(ManySlowClientsTest, FifteenHundredSlowHeadsLeaveTheServiceAnswering) {
  const int port = Client().Port();
  std::vector<std::unique_ptr<CRawConnection>> slow;
  for (int i = 0; i < 1500; ++i) {
    slow.push_back(SlowHead(port));
    ASSERT_TRUE(slow.back()) << i;
  }
  for (int round = 0; round < 3; ++round) {
    for (auto& connection : slow) ASSERT_TRUE(connection->Send("X-Slow: " + std::to_string(round) + "\r\n"));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Version(port, milliseconds(5000)), 200) << round;
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000)) << round;
  }
  for (auto& connection : slow) ASSERT_TRUE(connection->Send("\r\n"));
  int answered = 0;
  for (auto& connection : slow) answered += connection->Reply(milliseconds(5000)) == 200;
  EXPECT_EQ(answered, 1500);
}

// Bodies larger than a socket buffer, trickling in each framing from more clients than
// the service has threads, wait without a thread as heads do; a client expecting
// "100 Continue" hears it before it sends.
TEST_F(ManySlowClientsTest, NineHundredSlowLargeBodiesLeaveTheServiceAnswering) {
  const int port = Client().Port();
  const size_t kClients = 900, kPiece = 1024, kRounds = 3;
  const std::string body = "{\"text\":\"" + std::string(100 << 10, 'a') + "\"}";
  enum EFraming { kByLength, kByChunks, kAfterContinue };
  auto framing_of = [](size_t i) { return static_cast<EFraming>(i % 3); };
  // The part of the body from `from` of `size` bytes, framed as the client sends it.
  auto part = [&](size_t i, size_t from, size_t size) {
    std::string data = body.substr(from, size);
    return framing_of(i) == kByChunks ? Chunk(data) : data;
  };
  std::vector<std::unique_ptr<CRawConnection>> slow;
  for (size_t i = 0; i < kClients; ++i) {
    std::string fields =
        framing_of(i) == kByChunks ? kChunked : "Content-Length: " + std::to_string(body.size()) + "\r\n";
    if (framing_of(i) == kAfterContinue) fields += "Expect: 100-continue\r\n";
    std::string head = "POST /interf HTTP/1.1\r\nHost: x\r\n" +
                       SignatureLines(ClientKey(), "POST", "/interf", Sha256Hex(body)) + fields + "\r\n";
    slow.push_back(std::make_unique<CRawConnection>(port));
    ASSERT_TRUE(slow.back()->Send(framing_of(i) == kAfterContinue ? head : head + part(i, 0, body.size() / 2))) << i;
  }
  for (size_t round = 0; round < kRounds; ++round) {
    for (size_t i = 0; i < kClients; ++i)
      if (framing_of(i) != kAfterContinue)
        ASSERT_TRUE(slow[i]->Send(part(i, body.size() / 2 + round * kPiece, kPiece))) << i;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Version(port, milliseconds(5000)), 200) << round;
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000)) << round;
  }
  for (size_t i = 0; i < kClients; ++i) {
    std::string rest;
    if (framing_of(i) == kAfterContinue) {
      ASSERT_EQ(slow[i]->Reply(milliseconds(5000)), 100) << i;
      rest = body;
    } else {
      size_t from = body.size() / 2 + kRounds * kPiece;
      rest = part(i, from, body.size() - from) + (framing_of(i) == kByChunks ? "0\r\n\r\n" : "");
    }
    ASSERT_TRUE(slow[i]->Send(rest)) << i;
  }
  size_t answered = 0;
  for (auto& connection : slow) answered += connection->Reply(milliseconds(10000)) >= 200;
  EXPECT_EQ(answered, kClients);
}

// Connections past the limit of their peer, or of all peers, are answered 503 at once;
// another local user is still served while one is at its limit.
class ConnectionLimitTest : public CServiceFixture {
 protected:
  void Configure(SServerConfig& config) override {
    config.max_connections_per_peer = 8;
    config.max_connections = 12;
  }
};

TEST_F(ConnectionLimitTest, PastTheLimitsConnectionsAreRefusedAtOnce) {
  const int port = Client().Port();
  std::vector<std::unique_ptr<CRawConnection>> held;
  for (int i = 0; i < 8; ++i) held.push_back(SlowHead(port));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Version(port, milliseconds(5000)), 503);
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000));

  if (geteuid() != 0) GTEST_SKIP() << "another user's connections need root to start";
  // As another user: served while this one is at its limit, then refused once all
  // connections together reach theirs.
  int results[2] = {0, 0};
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  pid_t child = fork();
  if (child == 0) {
    int reply[2] = {0, 0};
    if (setuid(65534) == 0) {
      reply[0] = Version(port, milliseconds(5000));
      std::vector<std::unique_ptr<CRawConnection>> more;
      for (int i = 0; i < 4; ++i) more.push_back(SlowHead(port));
      reply[1] = Version(port, milliseconds(5000));
    }
    (void)!write(pipe_fds[1], reply, sizeof reply);
    _exit(0);
  }
  close(pipe_fds[1]);
  EXPECT_EQ(read(pipe_fds[0], results, sizeof results), static_cast<ssize_t>(sizeof results));
  close(pipe_fds[0]);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(results[0], 200);
  EXPECT_EQ(results[1], 503);
  // Freed connections are counted out: this user is served again.
  held.clear();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  while ((status = Version(port, milliseconds(5000))) != 200 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(50));
  EXPECT_EQ(status, 200);
}

// Threads start while all are busy, up to the ceiling, and those above the ready
// number end once idle.
TEST(ConnectionPool, GrowsWhileBusyAndShrinksWhenIdle) {
  CConnectionPool pool(2, 6, milliseconds(200));
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
  bool release = false;
  for (int i = 0; i < 8; ++i) {
    pool.enqueue([&] {
      std::unique_lock<std::mutex> lock(mutex);
      ++running;
      changed.notify_all();
      changed.wait(lock, [&] { return release; });
    });
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return running == 6; }));
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(running, 6);  // the ceiling
    release = true;
    changed.notify_all();
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return running == 8; }));
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (pool.Threads() > 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(50));
  EXPECT_EQ(pool.Threads(), 2u);
}
