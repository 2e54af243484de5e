#include "service/tests/service_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/base/request_signature.h"
#include "service/accounts/client_key.h"
#include "service/protocol/json_text.h"

std::string Str(int64_t value) { return std::to_string(value); }

CTempFolder::CTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vl-service-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  path_ = pattern;
}

CTempFolder::~CTempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

httplib::Headers CServiceClient::Signed(const std::string& method, const std::string& path,
                                        const std::string& digest) const {
  httplib::Headers headers;
  if (client_key_.empty()) return headers;
  for (const auto& [name, value] : SignRequest(client_key_, method, UrlPath(path), digest))
    headers.emplace(name, value);
  return headers;
}

SHttpReply CServiceClient::Post(const std::string& path, const std::string& body, const std::string& content_type,
                                const httplib::Headers& extra, const std::string& signed_digest) {
  httplib::Client client("127.0.0.1", port_);
  client.set_keep_alive(false);
  client.set_read_timeout(30, 0);
  httplib::Headers headers = Signed("POST", path, signed_digest.empty() ? Sha256Hex(body) : signed_digest);
  headers.insert(extra.begin(), extra.end());
  auto result = client.Post(path.c_str(), headers, body, content_type.c_str());
  if (!result) return SHttpReply{-1, ""};
  return SHttpReply{result->status, result->body};
}

SHttpReply CServiceClient::Get(const std::string& path, const httplib::Headers& extra) {
  httplib::Client client("127.0.0.1", port_);
  client.set_keep_alive(false);
  httplib::Headers headers = Signed("GET", path, Sha256Hex(""));
  headers.insert(extra.begin(), extra.end());
  auto result = client.Get(path.c_str(), headers);
  if (!result) return SHttpReply{-1, ""};
  return SHttpReply{result->status, result->body};
}

Json::Value CServiceClient::Interf(const std::string& code, const Json::Value& body) {
  Json::Value request;
  request["head"]["application"] = code;
  request["body"] = body;
  SHttpReply reply = Post("/interf", ToJson(request));
  EXPECT_EQ(reply.status, 200) << code;
  Json::Value parsed;
  EXPECT_TRUE(ParseJson(reply.body, &parsed)) << reply.body;
  return parsed;
}

Json::Value CServiceClient::Ok(const std::string& code, const Json::Value& body) {
  Json::Value reply = Interf(code, body);
  EXPECT_EQ(reply["head"]["code"].asInt(), 0) << code << ": " << reply["head"]["msg"].asString();
  return reply["body"];
}

int CServiceClient::Refused(const std::string& code, const Json::Value& body) {
  Json::Value reply = Interf(code, body);
  EXPECT_NE(reply["head"]["code"].asInt(), 0) << code << " was not refused";
  EXPECT_FALSE(reply["head"]["msg"].asString().empty());
  return reply["head"]["code"].asInt();
}

void CServiceFixture::SetUp() {
  folder_ = std::make_unique<CTempFolder>();
  settings_.files_dir = folder_->Path() + "/files";
  settings_.max_body = 1 << 20;
  db_ = std::make_unique<CDatabase>(folder_->Path() + "/service.db");
  client_key_ = GenerateClientKey();
  SServerConfig config;
  config.port = 0;
  config.threads = 8;
  config.demo_dir = std::string(VL_SOURCE_DIR) + "/service/demo-site";
  Configure(config);
  server_ = std::make_unique<CServiceServer>(*db_, settings_, client_key_, config);
  int port = server_->Bind();
  ASSERT_GT(port, 0);
  serving_ = std::thread([this] { server_->Serve(); });
  while (!server_->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  client_ = std::make_unique<CServiceClient>(port, client_key_);
}

void CServiceFixture::TearDown() {
  if (server_) server_->Stop();
  if (serving_.joinable()) serving_.join();
  server_.reset();
  db_.reset();
  folder_.reset();
}

int64_t CServiceFixture::NewProject(const std::string& name) {
  int64_t id = 0;
  db_->Write([&](CConnection& conn) {
    CStatement(conn, "INSERT INTO projects (name, created_at) VALUES (?, 0)").Bind(name).Run();
    id = conn.LastInsertId();
  });
  return id;
}

std::string CServiceFixture::DatabaseDump() {
  CDatabase::CLease conn = db_->Lease();
  std::string dump;
  std::vector<std::string> tables;
  {
    CStatement q(*conn, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (q.Next()) tables.push_back(q.Text(0));
  }
  for (const std::string& table : tables) {
    std::string sql = "SELECT * FROM \"" + table + "\"";
    CStatement q(*conn, sql.c_str());
    dump += "[" + table + "]";
    while (q.Next()) {
      for (int col = 0; col < q.Columns(); ++col) dump += q.Text(col) + "|";
      dump += "\n";
    }
  }
  return dump;
}

std::string CServiceFixture::FileFolderListing() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(settings_.files_dir))
    names.push_back(entry.path().filename().string() + " " + std::to_string(entry.file_size()));
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) listing += name + "\n";
  return listing;
}

namespace {

Json::Value TreeItem(int64_t project, int64_t parent, int type, const std::string& name, double position) {
  Json::Value body;
  body["project_id"] = Str(project);
  body["parent_id"] = Str(parent);
  body["type"] = Str(type);
  body["name"] = name;
  body["position"] = PositionText(position);
  return body;
}

}  // namespace

int64_t CServiceFixture::AddModule(int64_t project, int64_t parent, int type, const std::string& name,
                                   double position) {
  return std::stoll(Client().Ok("ADD_MODULE", TreeItem(project, parent, type, name, position))["id"].asString());
}

int64_t CServiceFixture::AddCase(int64_t project, int64_t parent, int type, const std::string& name, double position) {
  return std::stoll(Client().Ok("ADD_CASE", TreeItem(project, parent, type, name, position))["id"].asString());
}

int64_t CServiceFixture::AddFlow(int64_t case_id, const std::string& name, int position) {
  Json::Value body;
  body["case_id"] = Str(case_id);
  body["name"] = name;
  body["position"] = Str(position);
  return std::stoll(Client().Ok("ADD_CASE_FLOW", body)["id"].asString());
}

int64_t CServiceFixture::AddNode(int64_t flow, int64_t module, int x) {
  Json::Value body;
  body["flow_id"] = Str(flow);
  body["module_id"] = Str(module);
  body["pos_x"] = Str(x);
  body["pos_y"] = "10";
  body["color"] = Str(0xee8000);
  return std::stoll(Client().Ok("ADD_FLOW_MODULE", body)["id"].asString());
}

int64_t CServiceFixture::AddStep(int64_t module, const std::string& method, const std::string& params,
                                 const std::string& name) {
  Json::Value body;
  body["module_id"] = Str(module);
  body["object_type"] = "0";
  body["name"] = name;
  body["class"] = "WebEdit";
  body["text"] = "";
  body["method_en"] = method;
  body["method_zh"] = "";
  body["params"] = params;
  body["bg_image"] = "";
  body["image"] = "";
  body["object"] = "";
  body["xml"] = "";
  return std::stoll(Client().Ok("ADD_STEP", body)["id"].asString());
}
