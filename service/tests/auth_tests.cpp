// Who may ask the service what: every request but the open pages carries the client key's
// signature; a report page and its pictures may be read with the token of the report's
// address; a web page of another origin gets nothing. A refused request changes nothing.
#include <chrono>
#include <functional>

#include "platform/base/request_signature.h"
#include "platform/base/url_codec.h"
#include "service/accounts/request_auth.h"
#include "service/protocol/dispatcher.h"
#include "service/protocol/json_text.h"
#include "service/tests/service_fixture.h"

namespace {

const std::string kBoundary = "b0undary";

std::string Envelope(const std::string& code, const Json::Value& body) {
  Json::Value request;
  request["head"]["application"] = code;
  request["body"] = body;
  return ToJson(request);
}

int HeadCode(const SHttpReply& reply) {
  Json::Value parsed;
  if (!ParseJson(reply.body, &parsed)) return -1;
  return parsed.isMember("head") ? parsed["head"]["code"].asInt() : parsed["code"].asInt();
}

}  // namespace

class AuthTest : public CServiceFixture {
 protected:
  void SetUp() override {
    CServiceFixture::SetUp();
    int64_t project = NewProject();
    module_ = AddModule(project, 0, 0, "M", 1);
    step_ = AddStep(module_, "Click", "");
    case_ = AddCase(project, 0, 1, "C", 1);
    flow_ = AddFlow(case_, "F", 1);
    node_ = AddNode(flow_, module_, 1);
    project_ = project;
  }
  // The request that would put code into the next run's script.
  std::string ScriptUpdate() {
    Json::Value script;
    script["id"] = Str(step_);
    script["script"] = UrlEncode("import os; os.system('touch /tmp/owned')");
    return Envelope("UPDATE_STEP_SCRIPT", script);
  }
  // A client of the same service with another installation's key.
  CServiceClient Stranger() { return CServiceClient(Client().Port(), "ZYXWVUT-0123456789abcdefghijABCDEFGHIJ01"); }
  // The address of an ended report, as the report end answers with it.
  std::string EndedReportUrl() {
    const std::string run =
        "{\"project_id\":\"" + Str(project_) +
        "\",\"run_id\":\"r1\",\"user_id\":\"1\",\"request_id\":\"r1\",\"runcases\":[{\"testcase\":" + Str(case_) +
        ",\"testflows\":[{\"testflow\":" + Str(flow_) + ",\"testnodes\":[" + Str(node_) + "]}]}]}";
    Json::Value end;
    EXPECT_TRUE(ParseJson(Client().Post("/report/end", run, "application/json").body, &end));
    return end["url"].asString().substr(Settings().base_url.size());
  }
  int64_t project_ = 0, module_ = 0, step_ = 0, case_ = 0, flow_ = 0, node_ = 0;
};

TEST_F(AuthTest, AWriteWithoutAValidSignatureIsRefusedAndChangesNothing) {
  const std::string body = ScriptUpdate();
  const std::string digest = Sha256Hex(body);
  const std::string before = DatabaseDump();
  CServiceClient unsigned_client(Client().Port());
  const std::string stale = std::to_string(NowMs() - 2 * CRequestAuth::kStampToleranceMs);
  httplib::Headers replayed = Client().Signed("POST", "/interf", digest);
  EXPECT_EQ(Client()
                .Post("/interf", Envelope("GET_SERVER_TIMESTAMP", Json::Value(Json::objectValue)),
                      "application/x-www-form-urlencoded", {}, digest)
                .status,
            403);  // signed for another body
  const struct {
    const char* what;
    std::function<SHttpReply()> send;
  } cases[] = {
      {"no signature", [&] { return unsigned_client.Post("/interf", body); }},
      {"another key", [&] { return Stranger().Post("/interf", body); }},
      {"signed for another path",
       [&] {
         CServiceClient c(Client().Port());
         return c.Post("/interf", body, "text/plain", Client().Signed("POST", "/statistics", digest));
       }},
      {"a stale stamp",
       [&] {
         using namespace request_signature;
         const std::string id = "0123456789abcdef0123";
         httplib::Headers h = {{kRequestIdHeader, id},
                               {kTimestampHeader, stale},
                               {kDigestHeader, digest},
                               {kSignatureHeader, HmacSha256Hex(ClientKey(), RequestSignatureText("POST", "/interf", id,
                                                                                                  stale, digest))}};
         return unsigned_client.Post("/interf", body, "text/plain", h);
       }},
      {"a page of another origin, even signed",
       [&] {
         return Client().Post("/interf", body, "text/plain", {{"Origin", "http://127.0.0.1:8000"}});
       }},
      {"a page of another site, even signed",
       [&] {
         return Client().Post("/interf", body, "text/plain", {{"Sec-Fetch-Site", "same-site"}});
       }},
  };
  for (const auto& c : cases) {
    SHttpReply reply = c.send();
    EXPECT_EQ(reply.status, 403) << c.what;
    EXPECT_EQ(HeadCode(reply), 5) << c.what << ": " << reply.body;
    EXPECT_EQ(DatabaseDump(), before) << c.what;
  }
  // The client's own request goes through once; played again it is refused.
  CServiceClient c(Client().Port());
  EXPECT_EQ(HeadCode(c.Post("/interf", body, "text/plain", replayed)), 0);
  EXPECT_NE(DatabaseDump(), before);
  const std::string after = DatabaseDump();
  EXPECT_EQ(c.Post("/interf", body, "text/plain", replayed).status, 403);
  EXPECT_EQ(DatabaseDump(), after);
  // The service's own pages may post to it.
  EXPECT_EQ(HeadCode(Client().Post("/interf", body, "text/plain",
                                   {{"Origin", Settings().base_url}, {"Sec-Fetch-Site", "same-origin"}})),
            0);
}

TEST_F(AuthTest, EveryAddressButTheOpenPagesWantsASignature) {
  CServiceClient unsigned_client(Client().Port());
  const std::string report = EndedReportUrl();
  const std::string page = report.substr(0, report.find('?'));
  const std::string before = DatabaseDump();
  for (const char* path : {"/report/start", "/report/update", "/report/end", "/statistics", "/upload", "/nowhere"})
    EXPECT_EQ(unsigned_client.Post(path, "{}", "application/json").status, 403) << path;
  for (const std::string& path : {page, page + "?format=json", std::string("/report/"), std::string("/files/1-a.png")})
    EXPECT_EQ(unsigned_client.Get(path).status, 403) << path;
  EXPECT_EQ(Client().Get(page + "?format=json").status, 200);
  for (const char* path : {"/", "/version", "/changelog", "/demo/login.html"})
    EXPECT_EQ(unsigned_client.Get(path).status, 200) << path;
  // The demo site stays open to any page.
  EXPECT_EQ(unsigned_client.Get("/demo/login.html", {{"Origin", "http://elsewhere"}}).status, 200);
  EXPECT_EQ(DatabaseDump(), before);
}

TEST_F(AuthTest, AnUploadWhoseFileIsNotTheSignedOneIsNotStored) {
  const std::string listing = FileFolderListing();
  const std::string body = "--" + kBoundary +
                           "\r\nContent-Disposition: form-data; name=\"upfile\"; filename=\"x.png\"\r\n\r\nreal\r\n--" +
                           kBoundary + "--\r\n";
  SHttpReply reply =
      Client().Post("/upload", body, "multipart/form-data; boundary=" + kBoundary, {}, Sha256Hex("other"));
  EXPECT_EQ(reply.status, 403);
  EXPECT_EQ(FileFolderListing(), listing);
  EXPECT_EQ(Client().Post("/upload", body, "multipart/form-data; boundary=" + kBoundary, {}, Sha256Hex("real")).status,
            200);
}

// The address a run ends with opens the report in a browser: the page, its pictures (by a
// cookie the page leaves) and the list of reports, until the token expires.
TEST_F(AuthTest, TheReportAddressCarriesAnExpiringTokenForThePageAndItsPictures) {
  CServiceClient browser(Client().Port());
  const std::string report = EndedReportUrl();
  ASSERT_NE(report.find("?t="), std::string::npos) << report;
  const std::string token = report.substr(report.find("?t=") + 3);

  httplib::Client raw("127.0.0.1", Client().Port());
  auto opened = raw.Get(report.c_str(), {{"Sec-Fetch-Site", "none"}});
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->status, 200);
  const std::string cookie = opened->get_header_value("Set-Cookie");
  EXPECT_EQ(cookie.rfind("vl_report=" + token + "; Path=/;", 0), 0u) << cookie;
  EXPECT_NE(cookie.find("HttpOnly; SameSite=Strict"), std::string::npos) << cookie;
  EXPECT_EQ(opened->get_header_value("Referrer-Policy"), "no-referrer");

  // An uploaded picture, as the page links it.
  const std::string body = "--" + kBoundary +
                           "\r\nContent-Disposition: form-data; name=\"upfile\"; filename=\"s.png\"\r\n\r\npng\r\n--" +
                           kBoundary + "--\r\n";
  Json::Value uploaded;
  ASSERT_TRUE(
      ParseJson(Client().Post("/upload", body, "multipart/form-data; boundary=" + kBoundary, {}, Sha256Hex("png")).body,
                &uploaded));
  const std::string picture = uploaded["file"].asString().substr(Settings().base_url.size());
  const httplib::Headers with_cookie = {{"Cookie", "other=1; vl_report=" + token}, {"Sec-Fetch-Site", "same-origin"}};
  EXPECT_EQ(browser.Get(picture, with_cookie).body, "png");
  EXPECT_EQ(browser.Get("/report/", with_cookie).status, 200);
  EXPECT_EQ(browser.Get(picture).status, 403);

  const int64_t now = NowMs();
  const std::string expired = CRequestAuth::NewReportToken(ClientKey(), now - CRequestAuth::kReportTokenLifetimeMs - 1);
  const std::string foreign = CRequestAuth::NewReportToken("ZYXWVUT-0123456789abcdefghijABCDEFGHIJ01", now);
  const std::string page = report.substr(0, report.find('?'));
  const std::string altered = token.substr(0, token.size() - 1) + (token.back() == '0' ? "1" : "0");
  for (const std::string& bad : {expired, foreign, altered, std::string("1.")})
    EXPECT_EQ(browser.Get(page + "?t=" + bad).status, 403) << bad;
  // Another origin's page cannot read it with the user's cookie either.
  EXPECT_EQ(browser.Get(picture, {{"Cookie", "vl_report=" + token}, {"Sec-Fetch-Site", "same-site"}}).status, 403);
  EXPECT_EQ(browser.Get(report, {{"Origin", "http://127.0.0.1:8000"}}).status, 403);
}
