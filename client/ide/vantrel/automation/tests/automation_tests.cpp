// The automation object served on its socket: calls by name, the dispatch codes of bad
// requests, and the peers that are refused or closed.
#include <gtest/gtest.h>
#include <json/json.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "client/ide/vantrel/automation/comvantrelapp.h"
#include "client/ide/vantrel/automation/vantrelappclient.h"
#include "client/ide/vantrel/automation/vantrelappserver.h"
#include "platform/user/common/wire.h"

namespace fs = std::filesystem;

namespace {

class AutomationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vl-automation-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    m_path = (m_dir / "vantrel-app.sock").string();
    ASSERT_TRUE(SUCCEEDED(CreateComObject<CComVantrelApp>(&m_app)));
    m_server = std::make_unique<CVantrelAppServer>(m_app, DispInfoOf<IComVantrelApp>(),
                                                   [](std::function<void()> task) { task(); });
    m_server->SetIdleLimitMs(300);
  }
  void TearDown() override {
    m_server.reset();
    fs::remove_all(m_dir);
  }
  void Start() {
    std::string reason;
    ASSERT_TRUE(m_server->Start(m_path, &reason)) << reason;
  }
  // A raw connection; -1 when refused.
  int Connect() {
    sockaddr_un addr{};
    vl_wire::MakeAddress(m_path, &addr);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }
  // Everything the server sends until it closes the connection.
  static std::string ReadToEnd(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
  }

  fs::path m_dir;
  std::string m_path;
  CComPtr<IComVantrelApp> m_app;
  std::unique_ptr<CVantrelAppServer> m_server;
};

TEST_F(AutomationTest, CallsByNameAnswerWithTheirResultOrTheDispatchCode) {
  // A socket left behind is replaced; the new one is the user's alone.
  { std::ofstream(m_path) << "stale"; }
  Start();
  struct stat info {};
  ASSERT_EQ(stat(m_path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  CVantrelAppClient client;
  std::string reason;
  ASSERT_TRUE(client.Connect(m_path, &reason)) << reason;
  struct {
    const char* method;
    const char* args;
    HRESULT hr;
    const char* out;
  } cases[] = {
      {"Ping", "[]", S_OK, "[50,100]"},
      {"ping", "[]", S_OK, "[50,100]"},
      {"Show", "[0]", S_OK, "[]"},  // no main window: nothing to show, still S_OK
      {"Reserved4", "[\"anything\"]", S_OK, "[]"},
      {"Reserved9", "[]", S_OK, "[]"},
      {"Nope", "[]", DISP_E_UNKNOWNNAME, "[]"},
      {"Show", "[\"abc\"]", DISP_E_TYPEMISMATCH, "[]"},
      {"Show", "[1, 2]", DISP_E_BADPARAMCOUNT, "[]"},
      {"Show", "[[1]]", DISP_E_TYPEMISMATCH, "[]"},
  };
  for (const auto& c : cases) {
    Json::Value args, out;
    std::istringstream text(c.args);
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &args, nullptr));
    EXPECT_EQ(client.Call(c.method, args, &out), c.hr) << c.method << " " << c.args;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    EXPECT_EQ(Json::writeString(writer, out), c.out) << c.method << " " << c.args;
  }
}

TEST_F(AutomationTest, BadLinesAreAnsweredAndLongOrSilentPeersClosed) {
  Start();
  int fd = Connect();
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(vl_wire::SendAll(fd, "not json\n{\"method\": 5}\n{\"method\": \"Ping\"}\n"));
  // Silent after that: the server answers the three lines, then closes.
  const std::string replies = ReadToEnd(fd);
  close(fd);
  const std::string invalid = "{\"hr\":" + std::to_string(static_cast<int>(E_INVALIDARG)) + ",\"out\":[]}\n";
  EXPECT_EQ(replies, invalid + invalid + "{\"hr\":0,\"out\":[50,100]}\n");

  fd = Connect();
  ASSERT_GE(fd, 0);
  vl_wire::SendAll(fd, std::string(CVantrelAppServer::kMaxLine + 10, 'x'));
  EXPECT_EQ(ReadToEnd(fd), invalid);
  close(fd);

  // The server still serves after both.
  CVantrelAppClient client;
  std::string reason;
  ASSERT_TRUE(client.Connect(m_path, &reason));
  Json::Value out;
  EXPECT_EQ(client.Call("Ping", Json::Value(Json::arrayValue), &out), S_OK);
}

// Another user's process (made here from root, keeping the right to open the socket) is
// closed unanswered.
TEST_F(AutomationTest, AnotherUsersPeerIsRefused) {
  if (getuid() != 0) GTEST_SKIP() << "only root can act as another user";
  Start();
  fs::permissions(m_dir, fs::perms::owner_all | fs::perms::others_exec);
  pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_KEEPCAPS, 1);
    if (setresuid(65534, 65534, 65534) != 0) _exit(2);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2] = {};
    caps[0].effective = caps[0].permitted = 1u << CAP_DAC_OVERRIDE;
    if (syscall(SYS_capset, &header, caps) != 0) _exit(2);
    int fd = Connect();
    if (fd < 0) _exit(3);
    vl_wire::SendAll(fd, "{\"method\": \"Ping\", \"args\": []}\n");
    _exit(ReadToEnd(fd).empty() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: no other user, 3: no connection";
}

}  // namespace
