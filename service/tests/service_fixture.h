#pragma once
// A real service on a free loopback port with a private database, file folder and
// client key, and an HTTP client that talks to it the way the clients do: a fresh
// connection per request, JSON posted as the body.
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/value.h>
#include <json/writer.h>  // printing replies in failure messages

#include <memory>
#include <string>
#include <thread>

#include "service/db/database.h"
#include "service/server.h"
#include "service/settings.h"

// A private temporary folder, removed with its contents at the end.
class CTempFolder {
 public:
  CTempFolder();
  ~CTempFolder();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

struct SHttpReply {
  int status = 0;
  std::string body;
};

// Requests are signed with the client key as the clients sign them (none: unsigned);
// `extra` headers are added, `signed_digest` replaces the body's digest in the signature
// (an upload signs its file's bytes).
class CServiceClient {
 public:
  explicit CServiceClient(int port, std::string client_key = std::string())
      : port_(port), client_key_(std::move(client_key)) {}
  SHttpReply Post(const std::string& path, const std::string& body,
                  const std::string& content_type = "application/x-www-form-urlencoded",
                  const httplib::Headers& extra = {}, const std::string& signed_digest = std::string());
  SHttpReply Get(const std::string& path, const httplib::Headers& extra = {});
  // The signature headers of a request, as a client sends them.
  httplib::Headers Signed(const std::string& method, const std::string& path, const std::string& digest) const;
  // An enveloped request to the interface address; the whole parsed reply.
  Json::Value Interf(const std::string& code, const Json::Value& body);
  // The reply's body after checking that head.code is 0.
  Json::Value Ok(const std::string& code, const Json::Value& body);
  // head.code of a request that must be refused.
  int Refused(const std::string& code, const Json::Value& body);
  int Port() const { return port_; }

 private:
  int port_;
  std::string client_key_;
};

class CServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A project made directly in the database (the accounts path is tested apart).
  int64_t NewProject(const std::string& name = "P");
  // Fingerprint of every table's content, to show that a refused request changed nothing.
  std::string DatabaseDump();
  // The names of the files in the file folder (temporary ones included).
  std::string FileFolderListing();
  // Changes the server's configuration before it starts.
  virtual void Configure(SServerConfig&) {}

  CServiceClient& Client() { return *client_; }
  std::string ClientKey() const { return client_key_; }
  const CServiceSettings& Settings() const { return settings_; }
  CDatabase& Db() { return *db_; }

  // Helpers that build the tree most tests need.
  int64_t AddModule(int64_t project, int64_t parent, int type, const std::string& name, double position);
  int64_t AddCase(int64_t project, int64_t parent, int type, const std::string& name, double position);
  int64_t AddFlow(int64_t case_id, const std::string& name, int position);
  int64_t AddNode(int64_t flow, int64_t module, int x);
  int64_t AddStep(int64_t module, const std::string& method, const std::string& params,
                  const std::string& name = "obj");

 private:
  std::unique_ptr<CTempFolder> folder_;
  CServiceSettings settings_;
  std::unique_ptr<CDatabase> db_;
  std::unique_ptr<CServiceServer> server_;
  std::thread serving_;
  std::unique_ptr<CServiceClient> client_;
  std::string client_key_;
};

std::string Str(int64_t value);
