// The crash reporter end to end: a program crashes on command under CExceptionReport, the
// parent sees the signal, and the report, the dump and the mail are read back.
#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/common/excepthandler/crashmail.h"
#include "client/common/excepthandler/exceptionname.h"
#include "client/common/excepthandler/reportwriter.h"
#include "client/common/excepthandler/version.h"
#include "client/common/excepthandler/versionblock.h"
#include "client/common/text/codepage.h"
#include "platform/crash/testing/sanitizer_skip.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text, fs::perms mode) {
  std::ofstream(path, std::ios::binary) << text;
  fs::permissions(path, mode);
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

// The line of the probe's source that carries `marker`.
int MarkerLine(const std::string& marker) {
  std::ifstream in(std::string(VL_SOURCE_DIR) + "/client/common/excepthandler/tests/crash_probe.cpp");
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.find(marker) != std::string::npos) return number;
  }
  return -1;
}

// Starts `argv` with the environment plus `extra`; -1 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
            posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], actions, nullptr, args.data(), envp.data()) != 0) return -1;
  return pid;
}

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vl-crash-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    fs::copy_file(std::string(VL_BINARY_DIR) + "/tests/crashprobe/crash_probe", m_dir / "crash_probe");
    fs::create_symlink(std::string(VL_STAGE_DIR) + "/vl-crashreport", m_dir / "vl-crashreport");
    // Never the configured account: mail only reaches the test's own peer.
    m_mailFile = m_dir / "crashmail.xml";
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Runs the probe; the wait status.
  int RunProbe(const std::string& mode) {
    pid_t pid = Spawn({(m_dir / "crash_probe").string(), mode},
                      {"VL_UNATTENDED=1", "VL_CRASHMAIL_FILE=" + m_mailFile.string()});
    EXPECT_GT(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  fs::path m_dir;
  fs::path m_mailFile;
};

struct CrashCase {
  const char* mode;
  int signal;
  const char* exception;
  const char* function;
  const char* marker;
};

TEST_F(CrashTest, EachFaultEndsByItsSignalAndLeavesReportAndDump) {
  SKIP_WHERE_SANITIZERS_TAKE_SIGNALS();
  const CrashCase cases[] = {
      {"null", SIGSEGV, "Exception code: C0000005 ACCESS_VIOLATION", "WriteThroughNull", "// fault: null"},
      {"thread", SIGSEGV, "Exception code: C0000005 ACCESS_VIOLATION", "WriteThroughNull", "// fault: null"},
      {"abort", SIGABRT, "Exception code: 00000006 Aborted", nullptr, nullptr},
      {"recursion", SIGSEGV, "Exception code: C00000FD STACK_OVERFLOW", "RecurseForever", "// fault: recursion"},
  };
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.mode);
    fs::remove(m_dir / "crash_probe.rpt");
    fs::remove(m_dir / "crash_probe.dmp");
    const int status = RunProbe(c.mode);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);

    const std::string report = ReadFile(m_dir / "crash_probe.rpt");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.rfind("Exception report created by 3.5.0.1\r\n", 0), 0u) << report.substr(0, 80);
    for (size_t at = report.find('\n'); at != std::string::npos; at = report.find('\n', at + 1)) {
      ASSERT_EQ(report[at - 1], '\r') << "a line without CR at " << at;
    }
    EXPECT_NE(report.find(c.exception), std::string::npos) << report;
    EXPECT_NE(report.find("Operating System:      "), std::string::npos);
    EXPECT_NE(report.find("\r\nModules:\r\n"), std::string::npos);

    // The first stack row is the faulting function (and its line, where the probe holds it).
    const std::string header = "Address   Frame     Function\t\t\tSourceFile\r\n";
    const size_t rows = report.find(header);
    ASSERT_NE(rows, std::string::npos) << report;
    const std::string first =
        report.substr(rows + header.size(), report.find("\r\n", rows + header.size()) - rows - header.size());
    if (c.function) {
      EXPECT_NE(first.find(c.function), std::string::npos) << first;
      EXPECT_NE(first.find("crash_probe.cpp line " + std::to_string(MarkerLine(c.marker))), std::string::npos) << first;
    } else {
      // The signal is raised inside the C library; the probe's caller follows below.
      EXPECT_NE(report.find("AbortNow"), std::string::npos);
    }

    Json::Value dump;
    std::istringstream dumpText(ReadFile(m_dir / "crash_probe.dmp"));
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), dumpText, &dump, nullptr));
    EXPECT_EQ(dump["signal"].asInt(), c.signal);
    ASSERT_GE(dump["threads"].size(), std::string(c.mode) == "thread" ? 2u : 1u);
    for (const Json::Value& thread : dump["threads"]) {
      EXPECT_TRUE(thread["registers"].isMember("rip"));
      EXPECT_FALSE(thread["stack"].asString().empty());
    }
    EXPECT_GT(dump["maps"].size(), 3u);
    EXPECT_EQ(fs::status(m_dir / "crash_probe.rpt").permissions() & fs::perms::others_read, fs::perms::none);
  }
}

TEST_F(CrashTest, WithoutTheHelperTheProcessStillEndsByItsSignal) {
  SKIP_WHERE_SANITIZERS_TAKE_SIGNALS();
  fs::remove(m_dir / "vl-crashreport");
  const int status = RunProbe("null");
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_FALSE(fs::exists(m_dir / "crash_probe.rpt"));
}

// A loopback SMTP peer run by python3 for one session; its findings as JSON.
class SmtpPeer {
 public:
  SmtpPeer(const fs::path& out, const std::string& user, const std::string& password) : m_out(out) {
    int pipeFds[2];
    pipe(pipeFds);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    m_pid = Spawn({"/usr/bin/python3", std::string(VL_SOURCE_DIR) + "/client/common/excepthandler/tests/smtp_peer.py",
                   out.string(), user, password},
                  {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    FILE* in = fdopen(pipeFds[0], "r");
    if (in && std::fscanf(in, "%d", &m_port) != 1) m_port = 0;
    if (in) std::fclose(in);
  }
  ~SmtpPeer() {
    if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  int Port() const { return m_port; }
  // Waits for the session to end; its findings.
  Json::Value Wait() {
    int status = 0;
    for (int i = 0; i < 900 && waitpid(m_pid, &status, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    m_pid = -1;
    Json::Value result;
    std::istringstream text(ReadFile(m_out));
    Json::parseFromStream(Json::CharReaderBuilder(), text, &result, nullptr);
    return result;
  }

 private:
  fs::path m_out;
  pid_t m_pid = -1;
  int m_port = 0;
};

std::string MailSettings(int port, const std::string& password) {
  return "<crashmail><host>127.0.0.1:" + std::to_string(port) +
         "</host><address>crash@example.test</address><user>crash</user><password>" + password +
         "</password></crashmail>";
}

TEST_F(CrashTest, TheMailCarriesTheDumpThenTheReportByteForByte) {
  SKIP_WHERE_SANITIZERS_TAKE_SIGNALS();
  SmtpPeer peer(m_dir / "peer.json", "crash", "abcdefghijklmnop");
  ASSERT_GT(peer.Port(), 0);
  WriteFile(m_mailFile, MailSettings(peer.Port(), "abcdefghijklmnop"), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WIFSIGNALED(RunProbe("null")));
  const Json::Value mail = peer.Wait();

  EXPECT_EQ(mail["login"].asString(), "crash");
  EXPECT_EQ(mail["from"].asString(), "<crash@example.test>");
  ASSERT_EQ(mail["to"].size(), 1u);
  EXPECT_EQ(mail["subject"].asString(), "Vantrel 崩溃信息");
  EXPECT_NE(mail["sender"].asString().find("Pellimar用户"), std::string::npos);
  const Json::Value& parts = mail["parts"];
  ASSERT_EQ(parts.size(), 3u) << mail;
  EXPECT_EQ(parts[0]["charset"].asString(), "gb2312");
  EXPECT_EQ(parts[0]["hex"].asString().rfind(Hex(WStringToMultiByte(L"用户账号：", 936)), 0), 0u);
  EXPECT_EQ(parts[1]["filename"].asString(), "crash_probe.dmp");
  EXPECT_EQ(parts[1]["hex"].asString(), Hex(ReadFile(m_dir / "crash_probe.dmp")));
  EXPECT_EQ(parts[2]["filename"].asString(), "crash_probe.rpt");
  EXPECT_EQ(parts[2]["hex"].asString(), Hex(ReadFile(m_dir / "crash_probe.rpt")));
}

TEST_F(CrashTest, ARefusedLoginSendsNothingAndKeepsTheFiles) {
  SKIP_WHERE_SANITIZERS_TAKE_SIGNALS();
  SmtpPeer peer(m_dir / "peer.json", "crash", "abcdefghijklmnop");
  ASSERT_GT(peer.Port(), 0);
  WriteFile(m_mailFile, MailSettings(peer.Port(), "wrongwrongwrong!"), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WIFSIGNALED(RunProbe("null")));
  const Json::Value mail = peer.Wait();
  EXPECT_TRUE(mail["login"].isNull());
  EXPECT_TRUE(mail["message"].isNull());
  EXPECT_TRUE(fs::exists(m_dir / "crash_probe.rpt"));
  EXPECT_TRUE(fs::exists(m_dir / "crash_probe.dmp"));
}

TEST(CrashMailAccountTest, SettingsOpenToOthersOrIncompleteAreRefused) {
  char pattern[] = "/tmp/vl-crashmail-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path file = fs::path(pattern) / "crashmail.xml";
  setenv("VL_CRASHMAIL_FILE", file.c_str(), 1);
  const auto privateMode = fs::perms::owner_read | fs::perms::owner_write;
  struct {
    std::string text;
    fs::perms mode;
    bool accepted;
  } cases[] = {
      {MailSettings(25, "abcdefghijklmnop"), privateMode, true},
      {MailSettings(25, "abcdefghijklmnop"), privateMode | fs::perms::others_read, false},
      {MailSettings(25, "abcdefghijklmnop"), privateMode | fs::perms::group_read, false},
      {"<crashmail><host>127.0.0.1</host><address>a@b</address><user>a</user></crashmail>", privateMode, false},
      {"not xml", privateMode, false},
  };
  for (const auto& c : cases) {
    fs::remove(file);
    WriteFile(file, c.text, c.mode);
    CrashMailAccount account;
    std::string reason;
    EXPECT_EQ(LoadCrashMailAccount(&account, &reason), c.accepted) << c.text << " " << reason;
    if (c.accepted) {
      EXPECT_EQ(account.password, "abcdefghijklmnop");
    }
  }
  fs::remove(file);
  CrashMailAccount account;
  std::string reason;
  EXPECT_FALSE(LoadCrashMailAccount(&account, &reason));
  unsetenv("VL_CRASHMAIL_FILE");
  fs::remove_all(pattern);
}

}  // namespace

namespace {

TEST(VersionTextTest, ProductNameVersionFollowsTheFileVersionParts) {
  struct {
    unsigned short parts[4];
    const wchar_t* text;
  } cases[] = {
      {{0, 9, 2, 0}, L"Vantrel Beta 9.2"},           {{0, 9, 2, 3}, L"Vantrel Beta 9.2 beta 3"},
      {{3, 5, 0, 1}, L"Vantrel version 3.5 beta 1"}, {{3, 5, 7, 1}, L"Vantrel version 3.5.7 beta 1"},
      {{3, 5, 0, 200}, L"Vantrel version 3.5b"},     {{3, 5, 7, 200}, L"Vantrel version 3.5.7b"},
      {{3, 5, 0, 0}, L"Vantrel version 3.5"},        {{3, 5, 7, 0}, L"Vantrel version 3.5.7"},
  };
  for (const auto& c : cases) {
    VlVersionBlock block{"Vantrel", "x", {c.parts[0], c.parts[1], c.parts[2], c.parts[3]}};
    EXPECT_EQ(ProductNameVersionOf(&block), c.text);
  }
  EXPECT_EQ(ProductNameVersionOf(nullptr), L"Vantrel");
  // This test program carries no version block.
  EXPECT_EQ(GetProductVersion(), L"None VerSion Supprot");
  EXPECT_EQ(GetVersionInfoText(), L"None VerSion Supprot");
}

TEST(ExceptionNameTest, SignalsMapOntoTheReportCodes) {
  const uint64_t sp = 0x7ffd00100000;
  struct {
    int signal, code;
    uint64_t address;
    const char* text;
  } cases[] = {
      {SIGSEGV, SEGV_MAPERR, 0, "C0000005 ACCESS_VIOLATION"},
      {SIGSEGV, SEGV_MAPERR, sp - 8, "C00000FD STACK_OVERFLOW"},
      {SIGSEGV, SI_USER, sp - 8, "C0000005 ACCESS_VIOLATION"},  // sent, not a fault
      {SIGFPE, FPE_INTDIV, 0, "C0000094 INT_DIVIDE_BY_ZERO"},
      {SIGFPE, FPE_FLTINV, 0, "C0000090 FLT_INVALID_OPERATION"},
      {SIGILL, ILL_ILLOPC, 0, "C000001D ILLEGAL_INSTRUCTION"},
      {SIGILL, ILL_PRVOPC, 0, "C0000096 PRIV_INSTRUCTION"},
      {SIGBUS, BUS_ADRALN, 0, "80000002 DATATYPE_MISALIGNMENT"},
      {SIGBUS, BUS_ADRERR, 0, "C0000006 IN_PAGE_ERROR"},
      {SIGABRT, SI_TKILL, 0, "00000006 Aborted"},
  };
  for (const auto& c : cases) {
    const uint32_t code = GetExceptionCode(c.signal, c.code, c.address, sp);
    EXPECT_EQ(HexText(code, 8) + " " + GetExceptionName(code), c.text);
  }
}

}  // namespace
