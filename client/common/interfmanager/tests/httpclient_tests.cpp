// CHttpClient against loopback servers that record the exact bytes of each request.
#include "client/common/interfmanager/httpclient.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "platform/base/request_signature.h"
#include "platform/base/wide.h"

namespace {

// "测" is E6 B5 8B in UTF-8.
const std::string kCe = "\xE6\xB5\x8B";

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    CHttpClient::ResetSessionOptions();
  }
  void TearDown() override { CHttpClient::ResetSessionOptions(); }

  CTestLog m_log;
};

// The three text operations, called the same way.
struct STextOp {
  const char* name;
  const char* method;
  const char* contentType;  // empty: no body is sent
  bool textOnFailure;
  std::function<BOOL(CHttpClient&, const std::wstring& url, const std::wstring& text, std::wstring& reply)> call;
};

const STextOp kTextOps[] = {
    {"form POST", "POST", "application/x-www-form-urlencoded", true,
     [](CHttpClient& c, const std::wstring& u, const std::wstring& t, std::wstring& r) {
       return c.GetResponse(u, t, r);
     }},
    {"JSON POST", "POST", "application/json", false,
     [](CHttpClient& c, const std::wstring& u, const std::wstring& t, std::wstring& r) {
       return c.GetResponseWithJson(u, t, r);
     }},
    {"GET", "GET", "", false,
     [](CHttpClient& c, const std::wstring& u, const std::wstring&, std::wstring& r) { return c.Get(u, r); }},
};

TEST_F(HttpClientTest, TextOperationsSendTheirExactRequestAndDecodeTheReply) {
  const std::string request = "{\"head\":{\"application\":\"GET_CASES\"},\"body\":{\"name\":\"" + kCe + "\"}}";
  for (const STextOp& op : kTextOps) {
    SCOPED_TRACE(op.name);
    CRawHttpServer server(
        [&](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "{\"msg\":\"" + kCe + "\"}"); });
    CHttpClient client;
    std::wstring reply;
    ASSERT_TRUE(op.call(client, server.WUrl("/interf?a=1"), Utf8ToWide(request), reply));
    EXPECT_EQ(Utf8ToWide("{\"msg\":\"" + kCe + "\"}"), reply);

    ASSERT_EQ(1u, server.Requests().size());
    const std::string host = "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
    std::string expected = std::string(op.method) + " /interf?a=1 HTTP/1.1\r\n" + host + "User-Agent: httpclient\r\n";
    if (std::string(op.method) == "POST") {
      expected += std::string("Content-Type: ") + op.contentType + "\r\nAccept:   */*\r\n" +
                  "Content-Length: " + std::to_string(request.size()) + "\r\n\r\n" + request;
    } else {
      expected += "Content-Type: application/x-www-form-urlencoded\r\nAccept:   */*\r\n\r\n";
    }
    EXPECT_EQ(expected, server.Requests()[0].raw);
  }
  // The request texts can carry sign-in codes: they never reach the log.
  EXPECT_EQ(0, m_log.Count("GET_CASES"));
  EXPECT_EQ(1, m_log.Count("Entering CHttpClient::GetResponse\r\n"));
  EXPECT_EQ(1, m_log.Count("Exit CHttpClient::GetResponse\r\n"));
}

TEST_F(HttpClientTest, EmptyRequestIsAPostWithAnEmptyBody) {
  CRawHttpServer server([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "{}"); });
  CHttpClient client;
  std::wstring reply;
  ASSERT_TRUE(client.GetResponse(server.WUrl("/interf"), L"", reply));
  SRecordedRequest r = server.Requests().at(0);
  EXPECT_EQ("POST", r.method);
  EXPECT_EQ("0", r.Header("Content-Length"));
  EXPECT_EQ("", r.body);
}

TEST_F(HttpClientTest, Status500IsAFailureThatReachedTheService) {
  for (const STextOp& op : kTextOps) {
    SCOPED_TRACE(op.name);
    CRawHttpServer server([](const SRecordedRequest&) { return CRawHttpServer::Reply(500, "{\"oops\":1}"); });
    CHttpClient client;
    std::wstring reply = L"before";
    EXPECT_FALSE(op.call(client, server.WUrl("/x"), L"{}", reply));
    // Only the form POST hands back the text of a refusal.
    EXPECT_EQ(op.textOnFailure ? L"{\"oops\":1}" : L"before", reply);
    EXPECT_TRUE(client.ReachedService());
  }
  EXPECT_EQ(3, m_log.Count("HTTP Failed Response Code : 500"));
}

TEST_F(HttpClientTest, CharacterSplitBetweenReadsIsDecodedWhole) {
  const std::string body = "{\"msg\":\"a" + kCe + "b\"}";
  const size_t cut = body.find(kCe) + 1;  // one byte of the character in the first piece
  for (const STextOp& op : kTextOps) {
    SCOPED_TRACE(op.name);
    CRawHttpServer server([&](const SRecordedRequest&) {
      SScriptedReply reply;
      reply.pieces = {CRawHttpServer::ReplyHead(200, body.size()) + body.substr(0, cut), body.substr(cut)};
      reply.pauseMs = 150;
      return reply;
    });
    CHttpClient client;
    std::wstring reply;
    ASSERT_TRUE(op.call(client, server.WUrl("/x"), L"{}", reply));
    EXPECT_EQ(Utf8ToWide(body), reply);
    EXPECT_EQ(std::wstring(L"{\"msg\":\"a\u6d4bb\"}"), reply);
  }
}

TEST_F(HttpClientTest, ReplyCutInsideACharacterIsALostReply) {
  const std::string body = "{\"msg\":\"" + kCe + "\"}";
  for (const STextOp& op : kTextOps) {
    SCOPED_TRACE(op.name);
    CRawHttpServer server([&](const SRecordedRequest&) {
      SScriptedReply reply;  // the connection closes two bytes into the character
      reply.pieces = {CRawHttpServer::ReplyHead(200, body.size()) + body.substr(0, body.find(kCe) + 2)};
      return reply;
    });
    CHttpClient client;
    std::wstring reply = L"before";
    EXPECT_FALSE(op.call(client, server.WUrl("/x"), L"{}", reply));
    EXPECT_EQ(L"before", reply);
    EXPECT_EQ(HTTP_OUTCOME_NO_REPLY, client.GetLastOutcome());
    EXPECT_TRUE(client.ReachedService());
  }
}

TEST_F(HttpClientTest, ClosedPortIsTriedAsOftenAsTheOperationsRowSays) {
  UseShortConnectBackoff();
  const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(ClosedLoopbackPort()) + L"/interf";
  const int expectedAttempts[] = {2, 5, 2};  // form POST, JSON POST, GET
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(kTextOps[i].name);
    CHttpClient client;
    std::wstring reply = L"before";
    EXPECT_FALSE(kTextOps[i].call(client, url, L"{}", reply));
    EXPECT_EQ(L"before", reply);
    EXPECT_EQ(expectedAttempts[i], client.GetLastConnectAttempts());
    EXPECT_EQ(HTTP_OUTCOME_NOT_SENT, client.GetLastOutcome());
    EXPECT_FALSE(client.ReachedService());
  }
  // One error line per operation, not one per attempt.
  EXPECT_EQ(3, m_log.Count("Error:7 ("));
}

TEST_F(HttpClientTest, SlowServerEndsInTheReceiveTimeOutAfterOneRequest) {
  SHttpSessionOptions o = CHttpClient::GetSessionOptions(HTTP_OP_FORM_POST);
  o.receiveTimeoutMs = 1000;
  o.sendTimeoutMs = 1000;
  CHttpClient::SetSessionOptions(HTTP_OP_FORM_POST, o);
  CRawHttpServer server([](const SRecordedRequest&) {
    SScriptedReply reply;
    reply.hang = true;
    return reply;
  });
  CHttpClient client;
  std::wstring reply = L"before";
  EXPECT_FALSE(client.GetResponse(server.WUrl("/interf"), L"{}", reply));
  EXPECT_EQ(L"before", reply);
  EXPECT_EQ(HTTP_OUTCOME_NO_REPLY, client.GetLastOutcome());
  EXPECT_EQ(1u, server.Requests().size());
  EXPECT_EQ(1, m_log.Count("Error:28 ("));
}

// However the service answers, an exchange ends within the sum of its time-outs: a reply
// trickled a byte at a time passes every stall check, yet ends there too.
TEST_F(HttpClientTest, AnExchangeEndsWithinItsTimeOutsHoweverSlowTheService) {
  SHttpSessionOptions o;
  o.connectTimeoutMs = 500;
  o.sendTimeoutMs = 1000;
  o.receiveTimeoutMs = 1000;
  CHttpClient::SetSessionOptions(HTTP_OP_FORM_POST, o);
  ASSERT_EQ(2500, HttpExchangeBudgetMs(o));
  SScriptedReply silent;
  silent.hang = true;
  SScriptedReply trickle;
  trickle.pieces.push_back(CRawHttpServer::ReplyHead(200, 100));
  trickle.pieces.resize(101, "x");
  trickle.pauseMs = 300;
  const struct {
    const char* what;
    SScriptedReply reply;
  } cases[] = {{"accepts and never answers", silent}, {"trickles its reply", trickle}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRawHttpServer server([&](const SRecordedRequest&) { return c.reply; });
    CHttpClient client;
    std::wstring reply;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.GetResponse(server.WUrl("/interf"), L"{}", reply));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
    EXPECT_EQ(HTTP_OUTCOME_NO_REPLY, client.GetLastOutcome());
  }
}

// --- upload ---------------------------------------------------------------------------

class UploadTest : public HttpClientTest {
 protected:
  void SetUp() override {
    HttpClientTest::SetUp();
    m_folder = MakeTempFolder();
  }
  void TearDown() override {
    std::filesystem::remove_all(m_folder);
    HttpClientTest::TearDown();
  }
  std::string m_folder;
};

std::string Multipart(const std::string& fileName, const std::string& content) {
  const std::string b = CHttpClient::kBoundary;
  return "--" + b + "\r\nContent-Disposition: form-data; name=\"upfile\"; filename=\"" + fileName +
         "\"\r\nContent-Type: multipart/form-data\r\n\r\n" + content + "\r\n--" + b +
         "\r\nContent-Disposition: form-data; name=\"upload\"\r\n\r\nhello\r\n--" + b + "--\r\n";
}

TEST_F(UploadTest, SendsTheMultipartBodyAndAppendsTheReply) {
  WriteWholeFile(m_folder + "/a.png", "xyz");
  CRawHttpServer server(
      [](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "{\"code\":0,\"file\":\"a.png\"}"); });
  CHttpClient client;
  std::wstring reply = L"[";
  ASSERT_TRUE(client.UploadFile(server.WUrl("/upload"), Utf8ToWide(m_folder + "/a.png"), reply));
  EXPECT_EQ(L"[{\"code\":0,\"file\":\"a.png\"}", reply);

  SRecordedRequest r = server.Requests().at(0);
  EXPECT_EQ("POST", r.method);
  EXPECT_EQ(std::string("multipart/form-data; boundary=") + CHttpClient::kBoundary, r.Header("Content-Type"));
  EXPECT_EQ(Multipart("a.png", "xyz"), r.body);
  EXPECT_EQ(std::to_string(r.body.size()), r.Header("Content-Length"));
}

TEST_F(UploadTest, FileNamesAreSentAsUtf8WithQuotesEscapedAndEmptyFilesAsFramingOnly) {
  // Nothing in a name may end the quoted file name, the header line or the part early.
  const std::pair<std::string, std::string> cases[] = {
      {"\xE5\x9B\xBE \"q\\\".png", "\xE5\x9B\xBE %22q%5C%22.png"},  // 图 "q\".png
      {"a\rb.png", "a%0Db.png"},
      {"a\nX-Injected: 1\n.png", "a%0AX-Injected: 1%0A.png"},
      {"a\r\n\r\nbody.png", "a%0D%0A%0D%0Abody.png"},
      {"del\x7F.png", "del%7F.png"},
      {"tab\tbell\x07.png", "tab%09bell%07.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    WriteWholeFile(m_folder + "/" + c.first, "");
    CRawHttpServer server([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "{}"); });
    CHttpClient client;
    std::wstring reply;
    ASSERT_TRUE(client.UploadFile(server.WUrl("/upload"), Utf8ToWide(m_folder + "/" + c.first), reply));
    SRecordedRequest r = server.Requests().at(0);
    EXPECT_EQ(Multipart(c.second, ""), r.body);
    EXPECT_EQ(std::to_string(r.body.size()), r.Header("Content-Length"));
  }
}

TEST_F(UploadTest, LargeFileIsStreamedByteForByte) {
  std::string content(300000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 251);
  WriteWholeFile(m_folder + "/big.bin", content);
  CRawHttpServer server([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "{}"); });
  CHttpClient client;
  std::wstring reply;
  ASSERT_TRUE(client.UploadFile(server.WUrl("/upload"), Utf8ToWide(m_folder + "/big.bin"), reply));
  EXPECT_TRUE(server.Requests().at(0).body == Multipart("big.bin", content));
}

TEST_F(UploadTest, FoldersMissingFilesAndRefusalsFail) {
  CRawHttpServer server([](const SRecordedRequest&) { return CRawHttpServer::Reply(500, "no"); });
  CHttpClient client;
  std::wstring reply = L"before";
  EXPECT_FALSE(client.UploadFile(server.WUrl("/upload"), Utf8ToWide(m_folder), reply));
  EXPECT_FALSE(client.UploadFile(server.WUrl("/upload"), Utf8ToWide(m_folder + "/missing.png"), reply));
  EXPECT_EQ(0, server.Connections());
  EXPECT_EQ(HTTP_OUTCOME_LOCAL_ERROR, client.GetLastOutcome());
  EXPECT_EQ(0, m_log.Count("Unable to open the file."));

  WriteWholeFile(m_folder + "/a.png", "xyz");
  EXPECT_FALSE(client.UploadFile(server.WUrl("/upload"), Utf8ToWide(m_folder + "/a.png"), reply));
  EXPECT_EQ(L"before", reply);
  EXPECT_TRUE(client.ReachedService());
}

TEST_F(UploadTest, FileThatCannotBeOpenedIsRefusedBeforeAnyRequest) {
  // A socket is a file that exists and is no folder, but cannot be opened for reading.
  const std::string path = m_folder + "/socket.png";
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
  CRawHttpServer server([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "{}"); });
  CHttpClient client;
  std::wstring reply;
  EXPECT_FALSE(client.UploadFile(server.WUrl("/upload"), Utf8ToWide(path), reply));
  close(fd);
  EXPECT_EQ(0, server.Connections());
  EXPECT_EQ(1, m_log.Count("Unable to open the file."));
}

// --- download -------------------------------------------------------------------------

using DownloadTest = UploadTest;

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

TEST_F(DownloadTest, WritesTheWholeReplyInPlaceOfTheOldFile) {
  std::string content(250000, 'x');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 253);
  const std::string target = m_folder + "/shot.jpg";
  WriteWholeFile(target, "old");
  CRawHttpServer server([&](const SRecordedRequest&) { return CRawHttpServer::Reply(200, content, "image/jpeg"); });
  CHttpClient client;
  ASSERT_TRUE(client.Download(server.WUrl("/files/shot.jpg"), Utf8ToWide(target)));
  EXPECT_TRUE(ReadWholeFile(target) == content);
  EXPECT_EQ(std::vector<std::string>{"shot.jpg"}, FolderEntries(m_folder));
  EXPECT_EQ("GET", server.Requests().at(0).method);
}

TEST_F(DownloadTest, FailedDownloadsLeaveTheOldFileAsItWas) {
  UseShortConnectBackoff();
  const std::string target = m_folder + "/shot.jpg";
  struct SCase {
    const char* name;
    std::function<SScriptedReply(const SRecordedRequest&)> reply;
    const char* logLine;
  };
  const SCase cases[] = {
      {"status 404", [](const SRecordedRequest&) { return CRawHttpServer::Reply(404, "missing"); },
       "HTTP Failed Response Code : 404"},
      {"reply cut short",
       [](const SRecordedRequest&) {
         SScriptedReply r;
         r.pieces = {CRawHttpServer::ReplyHead(200, 100000) + std::string(5000, 'n')};
         return r;
       },
       "Error:18 ("},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(target, "old");
    CRawHttpServer server(c.reply);
    CHttpClient client;
    EXPECT_FALSE(client.Download(server.WUrl("/files/shot.jpg"), Utf8ToWide(target)));
    EXPECT_EQ("old", ReadWholeFile(target));
    EXPECT_EQ(std::vector<std::string>{"shot.jpg"}, FolderEntries(m_folder));
    EXPECT_EQ(1, m_log.Count(c.logLine));
  }
  CHttpClient client;
  EXPECT_FALSE(
      client.Download(L"http://127.0.0.1:" + std::to_wstring(ClosedLoopbackPort()) + L"/f", Utf8ToWide(target)));
  EXPECT_EQ("old", ReadWholeFile(target));
  EXPECT_EQ(1, m_log.Count("SendRequest Failed."));
}

TEST_F(DownloadTest, MissingFolderFailsAfterTheReply) {
  CRawHttpServer server([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "data"); });
  CHttpClient client;
  EXPECT_FALSE(client.Download(server.WUrl("/f"), Utf8ToWide(m_folder + "/no/such/file.jpg")));
  EXPECT_EQ(1u, server.Requests().size());
  EXPECT_TRUE(FolderEntries(m_folder).empty());
}

TEST_F(DownloadTest, EmptyReplyMakesAnEmptyFile) {
  CRawHttpServer server([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, ""); });
  const std::string target = m_folder + "/empty.txt";
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "over an old file" : "new file");
    if (existed) WriteWholeFile(target, "old");
    CHttpClient client;
    ASSERT_TRUE(client.Download(server.WUrl("/files/empty.txt"), Utf8ToWide(target)));
    EXPECT_TRUE(std::filesystem::is_regular_file(target));
    EXPECT_EQ("", ReadWholeFile(target));
    EXPECT_EQ(std::vector<std::string>{"empty.txt"}, FolderEntries(m_folder));
  }
}

}  // namespace

namespace {

// The signature the service would compute for a recorded request.
std::string ExpectedSignature(const std::string& key, const SRecordedRequest& r, const std::string& digest) {
  using namespace request_signature;
  return HmacSha256Hex(key, RequestSignatureText(r.method, UrlPath(r.target), r.Header(kRequestIdHeader),
                                                 r.Header(kTimestampHeader), digest));
}

}  // namespace

// Every operation signs its request with the installation's key: the body's digest (of an
// upload, the file's), the path without its query, a new request id each time.
TEST_F(UploadTest, EveryRequestIsSignedWithTheClientKey) {
  const std::string key = "ABCDEFG-0123456789abcdefghijABCDEFGHIJ01";
  setenv("VL_CLIENT_KEY", key.c_str(), 1);
  WriteWholeFile(m_folder + "/a.png", "picture bytes");
  CRawHttpServer server([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "{}"); });
  CHttpClient client;
  std::wstring reply;
  ASSERT_TRUE(client.GetResponseWithJson(server.WUrl("/interf"), L"{\"a\":1}", reply));
  ASSERT_TRUE(client.Get(server.WUrl("/report/5?t=1.2&format=json"), reply));
  ASSERT_TRUE(client.UploadFile(server.WUrl("/upload"), Utf8ToWide(m_folder + "/a.png"), reply));
  unsetenv("VL_CLIENT_KEY");
  std::vector<SRecordedRequest> sent = server.Requests();
  ASSERT_EQ(3u, sent.size());
  const std::string digests[] = {Sha256Hex("{\"a\":1}"), Sha256Hex(""), Sha256Hex("picture bytes")};
  for (size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(sent[i].target);
    EXPECT_EQ(digests[i], sent[i].Header(request_signature::kDigestHeader));
    EXPECT_EQ(ExpectedSignature(key, sent[i], digests[i]), sent[i].Header(request_signature::kSignatureHeader));
    EXPECT_NEAR(static_cast<double>(std::stoll(sent[i].Header(request_signature::kTimestampHeader))),
                static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count()),
                60000.0);
  }
  EXPECT_NE(sent[0].Header(request_signature::kRequestIdHeader), sent[1].Header(request_signature::kRequestIdHeader));
  EXPECT_EQ(0, m_log.Count(key));
}
