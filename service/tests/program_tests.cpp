// The vantrel-service program as it is run: command line, demo seed, demo site,
// persistence across a restart, and a clean stop on SIGTERM.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>

#include "platform/base/request_signature.h"
#include "platform/base/url_codec.h"
#include "service/accounts/client_key.h"
#include "service/protocol/json_text.h"
#include "service/tests/raw_connection.h"
#include "service/tests/service_fixture.h"

extern char** environ;

namespace {

class CServiceProcess {
 public:
  ~CServiceProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }

  // Starts the program and waits for its "listening on" line; false if it ends first.
  bool Start(const std::vector<std::string>& args) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::string program = std::string(VL_STAGE_DIR) + "/vantrel-service";
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    for (size_t i = 0; i + 1 < args.size(); ++i)
      if (args[i] == "--key-file") key_file_ = args[i + 1];
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    out_ = pipe_fds[0];
    if (rc != 0) return false;
    std::string& output = output_;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      char buf[256];
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      output.append(buf, static_cast<size_t>(n));
      std::smatch m;
      if (std::regex_search(output, m, std::regex("listening on http://127\\.0\\.0\\.1:(\\d+)"))) {
        port_ = std::stoi(m[1]);
        return true;
      }
    }
    return false;
  }

  // Sends SIGTERM and returns the exit code.
  int Stop() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Runs the program to its end (at most 20 s) and returns the exit code; -1 when
  // it had to be killed.
  static int Run(const std::vector<std::string>& args, std::string* output = nullptr) {
    CServiceProcess p;
    p.Start(args);
    if (output) *output = p.output_;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (waitpid(p.pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;  // the destructor kills it
      usleep(10000);
    }
    p.pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int Port() const { return port_; }
  // A client that signs with the program's key, as the installation's clients do.
  CServiceClient Client() const { return CServiceClient(port_, LoadOrCreateClientKey(key_file_)); }
  std::string Key() const { return LoadOrCreateClientKey(key_file_); }
  // The most memory the process has held, in kB.
  long PeakMemoryKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.compare(0, 6, "VmHWM:") == 0) return std::stol(line.substr(6));
    return -1;
  }

 private:
  std::string output_;
  std::string key_file_;
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
};

Json::Value Body(const char* name, const std::string& value) {
  Json::Value b;
  b[name] = value;
  return b;
}

}  // namespace

TEST(Program, DemoSeedPlaysTheDemoSiteAndSurvivesARestart) {
  CTempFolder folder;
  const std::vector<std::string> args = {
      "--port", "0", "--db", folder.Path() + "/demo.db", "--key-file", folder.Path() + "/client.key", "--seed", "demo"};
  std::string flow_id, login_module;
  {
    CServiceProcess service;
    ASSERT_TRUE(service.Start(args));
    CServiceClient client = service.Client();
    const std::string base = "http://127.0.0.1:" + std::to_string(service.Port());

    Json::Value top = Body("project_id", "1");
    top["parent_id"] = "0";
    Json::Value folders = client.Ok("GET_CASES", top);
    ASSERT_EQ(folders.size(), 1u);
    top["parent_id"] = folders[0]["id"];
    Json::Value cases = client.Ok("GET_CASES", top);
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_EQ(cases[0]["type"].asString(), "1");
    Json::Value flows = client.Ok("GET_CASE_FLOWS", Body("case_id", cases[0]["id"].asString()));
    ASSERT_EQ(flows.size(), 1u);
    flow_id = flows[0]["id"].asString();
    Json::Value nodes = client.Ok("GET_FLOW_NODES", Body("flow_id", flow_id));
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[0]["name"].asString(), "Log in");
    EXPECT_EQ(nodes[4]["name"].asString(), "Answer a dialog");
    login_module = nodes[0]["module_id"].asString();

    // The steps are what the runner plays: object text, method and parameters.
    Json::Value steps = client.Ok("GET_MODULE_STEPS", Body("module_id", login_module));
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0]["method_en"].asString(), "Open");
    EXPECT_EQ(steps[0]["params"].asString(), base + "/demo/login.html");
    Json::Value script = client.Ok("GET_STEP_SCRIPT", Body("step_id", steps[1]["id"].asString()));
    EXPECT_EQ(UrlDecode(script["object"].asString()), "Browser(\"Demo\").Page(\"Login\").WebEdit(\"username\").");
    std::string xml =
        UrlDecode(client.Ok("GET_STEP_XML", Body("step_id", steps[1]["id"].asString()))["xml"].asString());
    EXPECT_NE(xml.find("<Root version=\"6.0\"><Object type=\"Web\" class=\"Browser\" name=\"Demo\""), std::string::npos)
        << xml;
    EXPECT_NE(xml.find("value=\"&quot;//input[@id=&#39;username&#39;]&quot;\""), std::string::npos) << xml;

    // The node takes the user name from the flow's data table.
    Json::Value at = Body("node_id", nodes[0]["id"].asString());
    at["step_id"] = steps[1]["id"];
    Json::Value input = client.Ok("GET_STEP_INPUT_CONFIG", at);
    EXPECT_EQ(input["input_type"].asString(), "1");
    EXPECT_EQ(input["key"].asString(), "username");
    Json::Value value;
    value["input_type"] = input["input_type"];
    value["input_from"] = input["input_from"];
    EXPECT_EQ(client.Ok("GET_INPUT_VALUE", value)["value"].asString(), "tester");

    // The demo site the steps test is served beside.
    SHttpReply page = client.Get("/demo/login.html");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("id=\"username\""), std::string::npos);
    EXPECT_NE(client.Get("/demo/frames.html").body.find("frame-content.html"), std::string::npos);
    EXPECT_NE(client.Get("/").body.find("/account/get-project"), std::string::npos);
    EXPECT_EQ(service.Stop(), 0);
  }
  struct stat st;
  ASSERT_EQ(stat((folder.Path() + "/client.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  {
    CServiceProcess service;
    ASSERT_TRUE(service.Start(args));
    CServiceClient client = service.Client();
    Json::Value top = Body("project_id", "1");
    top["parent_id"] = "0";
    EXPECT_EQ(client.Ok("GET_CASES", top).size(), 1u);  // seeded once
    EXPECT_EQ(client.Ok("GET_FLOW_NODES", Body("flow_id", flow_id)).size(), 5u);
    EXPECT_EQ(client.Refused("GET_CASES", Body("project_id", "2")), 1);
    EXPECT_EQ(service.Stop(), 0);
  }
}

TEST(Program, RefusesWrongCommandLinesAndTakenPorts) {
  CTempFolder folder;
  EXPECT_EQ(CServiceProcess::Run({"--port", "seventy"}), 2);
  EXPECT_EQ(CServiceProcess::Run({"--seed", "everything"}), 2);
  EXPECT_EQ(CServiceProcess::Run({"--no-such-option"}), 2);
  CServiceProcess first;
  ASSERT_TRUE(first.Start({"--port", "0", "--db", folder.Path() + "/a.db", "--key-file", folder.Path() + "/k"}));
  EXPECT_EQ(CServiceProcess::Run({"--port", std::to_string(first.Port()), "--db", folder.Path() + "/b.db", "--key-file",
                                  folder.Path() + "/k"}),
            1);
  EXPECT_EQ(first.Stop(), 0);
}

// A service that served a request leaves connections in TIME_WAIT; started again on
// the same port, it binds at once.
TEST(Program, RestartsOnTheSamePortAtOnce) {
  CTempFolder folder;
  std::vector<std::string> args = {"--port", "0", "--db", folder.Path() + "/r.db", "--key-file", folder.Path() + "/k"};
  CServiceProcess first;
  ASSERT_TRUE(first.Start(args));
  const int port = first.Port();
  EXPECT_EQ(CServiceClient(port).Get("/version").status, 200);
  EXPECT_EQ(first.Stop(), 0);
  args[1] = std::to_string(port);
  CServiceProcess second;
  ASSERT_TRUE(second.Start(args));
  EXPECT_EQ(second.Port(), port);
  EXPECT_EQ(CServiceClient(port).Get("/version").status, 200);
  EXPECT_EQ(second.Stop(), 0);
}

TEST(Program, HelpListsEveryOption) {
  std::string help;
  EXPECT_EQ(CServiceProcess::Run({"--help"}, &help), 0);
  for (const char* option : {"--port", "--db", "--seed", "--bind", "--files-dir", "--key-file", "--public-url",
                             "--threads", "--max-body", "--log", "--verbose", "--make-key", "--help"})
    EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option << " in\n" << help;
}

// Request ids and the use of a code are kept in the database: a restart forgets
// neither, so a request played again is refused.
TEST(Program, SignedRequestsAreNotTakenAgainAfterARestart) {
  CTempFolder folder;
  const std::vector<std::string> args = {
      "--port", "0", "--db", folder.Path() + "/a.db", "--key-file", folder.Path() + "/client.key"};
  auto send = [](int port, const std::string& path, const Json::Value& request) {
    Json::Value reply;
    EXPECT_TRUE(ParseJson(CServiceClient(port).Post(path, ToJson(request)).body, &reply));
    return reply["code"].asInt();
  };
  Json::Value ask;
  {
    CServiceProcess service;
    ASSERT_TRUE(service.Start(args));
    bool created = false;
    std::string key = LoadOrCreateClientKey(folder.Path() + "/client.key", &created);
    ask["mobile"] = "13912345678";
    ask["from"] = "vl_client";
    Json::Value stamp = service.Client().Ok("GET_SERVER_TIMESTAMP", Json::Value(Json::objectValue));
    ask["timestamp"] = stamp["timestamp"];
    ask["requestid"] = "{REPLAYED}";
    ask["sign"] = Sign(ask, key);
    EXPECT_EQ(send(service.Port(), "/account/verify-code", ask), 0);
    EXPECT_EQ(send(service.Port(), "/account/verify-code", ask), 5);
    EXPECT_EQ(service.Stop(), 0);
  }
  CServiceProcess service;
  ASSERT_TRUE(service.Start(args));
  EXPECT_EQ(send(service.Port(), "/account/verify-code", ask), 5);
  EXPECT_EQ(service.Stop(), 0);
}

// A chunked body is counted while it arrives: the service stops at the limit and
// its memory stays small however much the client sends.
TEST(Program, AChunkedFloodStopsAtTheBodyLimit) {
  CTempFolder folder;
  CServiceProcess service;
  ASSERT_TRUE(service.Start(
      {"--port", "0", "--db", folder.Path() + "/f.db", "--key-file", folder.Path() + "/k", "--max-body", "1048576"}));
  const long peak_before = service.PeakMemoryKb();
  CRawConnection connection(service.Port());
  ASSERT_TRUE(connection.Send("POST /interf HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n" +
                              SignatureLines(service.Key(), "POST", "/interf", Sha256Hex("")) + "\r\n"));
  const std::string chunk = "100000\r\n" + std::string(0x100000, 'x') + "\r\n";
  size_t sent = connection.Flood(chunk, 256u << 20);
  EXPECT_EQ(connection.Reply(std::chrono::milliseconds(5000)), 413);
  EXPECT_LT(sent, 64u << 20);
  EXPECT_LT(service.PeakMemoryKb() - peak_before, 32 * 1024);
  EXPECT_EQ(service.Stop(), 0);
}
