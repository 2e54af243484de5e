// The signed account requests: signature, time stamp and request id are checked; a
// verification code is needed to sign in and to create a project.
#include "service/accounts/client_key.h"
#include "service/protocol/json_text.h"
#include "service/tests/service_fixture.h"

class AccountTest : public CServiceFixture {
 protected:
  // A request as the IDE signs it: from, a fresh time stamp and request id, the sign.
  Json::Value Signed(Json::Value fields, const std::string& key = std::string()) {
    fields["from"] = "vl_client";
    std::string stamp = Client().Ok("GET_SERVER_TIMESTAMP", Json::Value(Json::objectValue))["timestamp"].asString();
    fields["timestamp"] = static_cast<Json::Int64>(std::stoll(stamp));
    fields["requestid"] = "{REQUEST-" + std::to_string(++request_count_) + "}";
    fields["sign"] = Sign(fields, key.empty() ? ClientKey() : key);
    return fields;
  }
  Json::Value Send(const std::string& path, const Json::Value& request) {
    SHttpReply reply = Client().Post(path, ToJson(request));
    EXPECT_EQ(reply.status, 200);
    Json::Value parsed;
    EXPECT_TRUE(ParseJson(reply.body, &parsed)) << reply.body;
    return parsed;
  }
  std::string CodeFor(const std::string& account) {
    CDatabase::CLease conn = Db().Lease();
    CStatement q(*conn, "SELECT code FROM verification_codes WHERE account = ?");
    return q.Bind(account).Next() ? q.Text(0) : std::string();
  }
  int request_count_ = 0;
};

TEST_F(AccountTest, SignInCreatesAProjectFindsItAndRenamesIt) {
  const std::string mobile = "13912345678";
  Json::Value lookup;
  lookup["mobile"] = mobile;
  Json::Value none = Send("/account/get-project", Signed(lookup));
  EXPECT_EQ(none["code"].asInt(), 0);
  EXPECT_EQ(none["project_id"].asString(), "0");

  Json::Value ask;
  ask["mobile"] = mobile;
  EXPECT_EQ(Send("/account/verify-code", Signed(ask))["code"].asInt(), 0);
  std::string code = CodeFor(mobile);
  ASSERT_EQ(code.size(), 6u);

  Json::Value login;
  login["mobile"] = mobile;
  login["vcode"] = code;
  EXPECT_EQ(Send("/account/login", Signed(login))["code"].asInt(), 0);

  Json::Value create;
  create["project_name"] = "项目 one";
  create["mobile"] = mobile;
  create["vcode"] = code;
  Json::Value created = Send("/account/new-project", Signed(create));
  ASSERT_EQ(created["code"].asInt(), 0) << created;
  std::string project_id = created["project_id"].asString();
  // The code signs in once and makes one project once.
  EXPECT_EQ(Send("/account/login", Signed(login))["code"].asInt(), 5);
  EXPECT_EQ(Send("/account/new-project", Signed(create))["code"].asInt(), 5);

  Json::Value found = Send("/account/get-project", Signed(lookup));
  EXPECT_EQ(found["project_id"].asString(), project_id);
  EXPECT_EQ(found["project_name"].asString(), "项目 one");

  Json::Value rename;
  rename["mobile"] = mobile;
  rename["project_id"] = project_id;
  rename["project_name"] = "renamed";
  EXPECT_EQ(Send("/account/update-project", Signed(rename))["code"].asInt(), 0);
  EXPECT_EQ(Send("/account/get-project", Signed(lookup))["project_name"].asString(), "renamed");

  // Another account may not rename it, and the project works with the other codes.
  rename["mobile"] = "13900000000";
  EXPECT_EQ(Send("/account/update-project", Signed(rename))["code"].asInt(), 5);
  Json::Value config;
  config["project_id"] = project_id;
  EXPECT_EQ(Client().Ok("GET_RUN_CONFIG", config)["view_result"].asString(), "1");

  Json::Value mail;
  mail["mail"] = "someone@example.com";
  EXPECT_EQ(Send("/account/email-code", Signed(mail))["code"].asInt(), 0);
  EXPECT_EQ(CodeFor("someone@example.com").size(), 6u);
  mail["mail"] = "no-at-sign";
  EXPECT_NE(Send("/account/email-code", Signed(mail))["code"].asInt(), 0);
}

TEST_F(AccountTest, RequestsThatAreNotSignedRightAreRefused) {
  Json::Value ask;
  ask["mobile"] = "13912345678";
  Json::Value good = Signed(ask);

  Json::Value wrong_key = Signed(ask, GenerateClientKey());
  EXPECT_EQ(Send("/account/verify-code", wrong_key)["code"].asInt(), 5);
  Json::Value tampered = Signed(ask);
  tampered["mobile"] = "13900000000";
  EXPECT_EQ(Send("/account/verify-code", tampered)["code"].asInt(), 5);
  Json::Value unsigned_request = ask;
  EXPECT_NE(Send("/account/verify-code", unsigned_request)["code"].asInt(), 0);

  Json::Value stale = ask;
  stale["from"] = "vl_client";
  stale["timestamp"] = static_cast<Json::Int64>(1000);
  stale["requestid"] = "{OLD}";
  stale["sign"] = Sign(stale, ClientKey());
  Json::Value reply = Send("/account/verify-code", stale);
  EXPECT_EQ(reply["code"].asInt(), 5);
  EXPECT_FALSE(reply["message"].asString().empty());

  EXPECT_EQ(Send("/account/verify-code", good)["code"].asInt(), 0);
  EXPECT_EQ(Send("/account/verify-code", good)["code"].asInt(), 5);  // the same request again
  EXPECT_NE(Send("/account/login", Json::Value("not an object"))["code"].asInt(), 0);
}

TEST_F(AccountTest, WrongCodesAreCountedAndEndTheCode) {
  const std::string mobile = "13912345678";
  Json::Value ask;
  ask["mobile"] = mobile;
  ASSERT_EQ(Send("/account/verify-code", Signed(ask))["code"].asInt(), 0);
  std::string code = CodeFor(mobile);
  Json::Value login;
  login["mobile"] = mobile;
  login["vcode"] = code == "000000" ? "111111" : "000000";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Send("/account/login", Signed(login))["code"].asInt(), 5);
  login["vcode"] = code;
  EXPECT_EQ(Send("/account/login", Signed(login))["code"].asInt(), 5);  // too many wrong tries
  // Nobody signs in without a code at all.
  login["mobile"] = "13800000001";
  EXPECT_EQ(Send("/account/login", Signed(login))["code"].asInt(), 5);
}
