// CMD5, the signing rule, and the signed account requests against the local service, which
// checks every signature with the installation's client key.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <regex>

#include "client/common/interfmanager/clientkey.h"
#include "client/common/interfmanager/httpclient.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/account/md5.h"
#include "client/ide/vantrel/account/signedrequest.h"
#include "platform/base/wide.h"

namespace {

const std::string kKey = "ABCDEFG-0123456789abcdefghijABCDEFGHIJ01";

TEST(MD5, Rfc1321TestSuite) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, digest] : vectors) {
    CMD5 md5;
    md5.Update(text);
    EXPECT_EQ(digest, md5.HexDigest()) << text;
  }
}

TEST(MD5, MoreBytesAfterADigestAreCovered) {
  CMD5 md5;
  md5.Update(std::string("message "));
  EXPECT_EQ(md5.HexDigest(), md5.HexDigest());  // unchanged while nothing is added
  md5.Update(std::string("digest"));
  EXPECT_EQ("f96b697d7cb7938d525a2f31aaf161d0", md5.HexDigest());
  std::string block(200, 'x');  // over several blocks, added in uneven pieces
  CMD5 whole, pieces;
  whole.Update(block);
  pieces.Update(block.data(), 63);
  pieces.Update(block.data() + 63, 1);
  pieces.Update(block.data() + 64, 136);
  EXPECT_EQ(whole.HexDigest(), pieces.HexDigest());
  pieces.Reset();
  EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", pieces.HexDigest());
}

TEST(SignedRequest, SignTextIsSortedAndValuesStayAsTheyAre) {
  // The sign-in request: its body begins with "mobile" and "vcode", its sign text with "from".
  CSignedRequest login({"mobile", "vcode", "from", "timestamp", "requestid"});
  login.Set("mobile", L"a&b=c");
  login.Set("vcode", L"1234");
  login.Set("from", L"vl_client");
  login.Set("timestamp", L"1700000000123");
  login.Set("requestid", L"{00000000-0000-0000-0000-000000000001}");
  EXPECT_EQ(
      "from=vl_client&mobile=a&b=c&requestid={00000000-0000-0000-0000-000000000001}&timestamp=1700000000123&"
      "vcode=1234&" +
          kKey,
      login.SignText(kKey));
  EXPECT_EQ("8fbd5aa64f68c33e5b800e07ee364b15", login.Sign(kKey));
  EXPECT_EQ(
      "{\"mobile\":\"a&b=c\",\"vcode\":\"1234\",\"from\":\"vl_client\",\"timestamp\":1700000000123,"
      "\"requestid\":\"{00000000-0000-0000-0000-000000000001}\",\"sign\":\"8fbd5aa64f68c33e5b800e07ee364b15\"}",
      login.Body(kKey));

  // A project name in Chinese is signed over its UTF-8 bytes.
  CSignedRequest create({"project_name", "mobile", "from", "vcode", "timestamp", "requestid"});
  create.Set("project_name", L"\u6d4b\u8bd5\u9879\u76ee");
  create.Set("mobile", L"13800000000");
  create.Set("from", L"vl_client");
  create.Set("vcode", L"1234");
  create.Set("timestamp", L"1700000000123");
  create.Set("requestid", L"{00000000-0000-0000-0000-000000000002}");
  EXPECT_EQ("e7e3e70dbb7565b4cfca345e9a20de50", create.Sign(kKey));

  // Only a plain number may stand bare in the body.
  for (const wchar_t* stamp : {L"", L"12,\"x\":1", L"-1", L"0123", L"1e9"}) {
    login.Set("timestamp", stamp);
    EXPECT_EQ("", login.Body(kKey)) << WideToUtf8(stamp);
  }
}

TEST(ClientKey, ComesFromTheEnvironmentOrTheKeyFileAndMustBeWellFormed) {
  CTestLog log;
  const std::string folder = MakeTempFolder();
  setenv("VL_CLIENT_KEY_FILE", (folder + "/client.key").c_str(), 1);
  unsetenv("VL_CLIENT_KEY");
  std::string key;
  EXPECT_FALSE(LoadClientKey(key));
  WriteWholeFile(folder + "/client.key", kKey + "\n");
  ASSERT_TRUE(LoadClientKey(key));
  EXPECT_EQ(kKey, key);
  const char* malformed[] = {"abcdefg-0123456789abcdefghijABCDEFGHIJ01", "ABCDEFG_0123456789abcdefghijABCDEFGHIJ01",
                             "ABCDEFG-0123456789abcdefghijABCDEFGHIJ0", "ABCDEFG-0123456789abcdefghijABCDEFGHI-01"};
  for (const char* bad : malformed) EXPECT_FALSE(IsWellFormedClientKey(bad)) << bad;
  setenv("VL_CLIENT_KEY", "ZYXWVUT-0123456789abcdefghijABCDEFGHIJ01", 1);
  ASSERT_TRUE(LoadClientKey(key));
  EXPECT_EQ("ZYXWVUT-0123456789abcdefghijABCDEFGHIJ01", key);
  unsetenv("VL_CLIENT_KEY");
  unsetenv("VL_CLIENT_KEY_FILE");
  EXPECT_EQ(0, log.Count("0123456789abcdefghij"));
}

class AccountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    unsetenv("VL_CLIENT_KEY");
    setenv("VL_CLIENT_KEY_FILE", m_service.KeyFile().c_str(), 1);
    WriteTestConfig(m_service.BaseUrl());
  }
  void TearDown() override { unsetenv("VL_CLIENT_KEY_FILE"); }

  // The code the service would have sent to the account.
  std::wstring SentCode(const std::string& account) {
    std::smatch m;
    std::string log = m_service.LogText();
    std::string last;
    std::regex line("verification code for " + account + ": ([0-9A-Za-z]+)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
      last = (*it)[1];
    return Utf8ToWide(last);
  }

  CTestLog m_log;
  CLocalService m_service;
};

TEST_F(AccountTest, SignInCreateLookUpAndRenameAProject) {
  const std::wstring account = L"13800000000";
  SAccountReply reply;
  ASSERT_TRUE(CAccountRequests::SendVerifyCode(account, &reply)) << WideToUtf8(reply.message);
  const std::wstring code = SentCode("13800000000");
  ASSERT_FALSE(code.empty());
  ASSERT_TRUE(CAccountRequests::Login(account, code, &reply)) << WideToUtf8(reply.message);

  std::wstring projectId, projectName;
  ASSERT_TRUE(CAccountRequests::CreateProject(L"\u6d4b\u8bd5 \"&=", account, code, &projectId, &reply))
      << WideToUtf8(reply.message);
  EXPECT_FALSE(projectId.empty());
  ASSERT_TRUE(CAccountRequests::GetProjectByMobile(account, &projectId, &projectName, &reply));
  EXPECT_EQ(L"\u6d4b\u8bd5 \"&=", projectName);
  ASSERT_TRUE(CAccountRequests::UpdateProjectName(account, projectId, L"renamed", &reply)) << WideToUtf8(reply.message);
  std::wstring sameId;
  ASSERT_TRUE(CAccountRequests::GetProjectByMobile(account, &sameId, &projectName, &reply));
  EXPECT_EQ(projectId, sameId);
  EXPECT_EQ(L"renamed", projectName);

  ASSERT_TRUE(CAccountRequests::SendEmailVerifyCode(L"tester@example.org", &reply)) << WideToUtf8(reply.message);
  EXPECT_FALSE(SentCode("tester@example.org").empty());

  // Neither the codes, the account, the project nor the key reach the client's log.
  const std::string key = ReadWholeFile(m_service.KeyFile()).substr(0, 40);
  for (const std::string& secret : {WideToUtf8(code), std::string("13800000000"), key, std::string("renamed")})
    EXPECT_EQ(0, m_log.Count(secret)) << secret;
}

TEST_F(AccountTest, RefusalsCarryTheServicesMessage) {
  SAccountReply reply;
  EXPECT_FALSE(CAccountRequests::Login(L"13900000000", L"000000", &reply));
  EXPECT_TRUE(reply.answered);
  EXPECT_NE(0, reply.code);
  EXPECT_FALSE(reply.message.empty());

  // Another installation's key: the service refuses already the request for its time, so
  // no account request is sent.
  setenv("VL_CLIENT_KEY", "ZYXWVUT-0123456789abcdefghijABCDEFGHIJ01", 1);
  EXPECT_FALSE(CAccountRequests::SendVerifyCode(L"13900000000", &reply));
  EXPECT_FALSE(reply.answered);
  std::wstring id = L"kept", name = L"kept";
  EXPECT_FALSE(CAccountRequests::GetProjectByMobile(L"13900000000", &id, &name, &reply));
  unsetenv("VL_CLIENT_KEY");
  EXPECT_EQ(L"kept", id);
  EXPECT_NE(std::string::npos, m_service.LogText().find("request refused: POST /interf: its signature does not hold"));
}

TEST_F(AccountTest, WithoutTheServiceTimeNothingIsSent) {
  UseShortConnectBackoff();
  CRawHttpServer accounts([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "{\"code\":0}"); });
  // The interface address (for the time) is closed; the account addresses lead to `accounts`.
  WriteTestConfig(accounts.Url(""), "<INTERF_URL url=\"" + accounts.Url("/interf") + "\"/>",
                  "<INTERF_URL url=\"http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/interf\"/>");
  SAccountReply reply;
  EXPECT_FALSE(CAccountRequests::SendVerifyCode(L"13800000000", &reply));
  EXPECT_FALSE(reply.answered);
  EXPECT_EQ(0u, accounts.Requests().size());
  CHttpClient::ResetSessionOptions();
}

}  // namespace
