// The Vantrel program as other programs see it: started beside its plug-in and language
// libraries against the local service, found by its window class and title, closed by
// WM_CLOSE, refused as a second instance, and started with the switches of a command-line
// run. A stand-in run module reports every step of a node to the service as the test
// objects do, so the run needs no browser.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/web/lumbrel/run/tests/standinobjects.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/capture.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/input/vkcodes.h"
#include "platform/user/winuser.h"

extern char** environ;

namespace {

const char* kRunModule =
    "import json, os, sys\n"
    "sys.path.insert(0, os.environ['VL_TEST_SCRIPTS_LIB'])\n"
    "import service_auth\n"
    "_node = sys.argv[1].split(',')[4]\n"
    "def _ask(code, **body):\n"
    "    data = json.dumps({'head': {'application': code}, 'body': body}).encode()\n"
    "    with service_auth.urlopen(os.environ['VL_TEST_SERVICE'] + '/interf', data) as r:\n"
    "        return json.load(r)['body']\n"
    "_module = _ask('GET_MODULE_ID', id=_node)['module_id']\n"
    "for _step in _ask('GET_MODULE_STEPS', module_id=_module):\n"
    "    _ask('UPDATE_NODE_STEP_STATUS', node_id=_node, step_id=_step['id'], user_id='1',\n"
    "         runtime_status=os.environ.get('VL_TEST_STEP_STATUS', '1'), runtime_shot='')\n" VL_STANDIN_TEST_OBJECTS;

std::string Folder() { return TestProgramFolder(); }

// A started Vantrel with its standard output and error in files.
struct SVantrel {
  pid_t pid = -1;
  std::string outFile, errFile;
  int status = -2;  // exit code once ended; -1 when killed

  std::string Out() const { return ReadWholeFile(outFile); }
  std::string Err() const { return ReadWholeFile(errFile); }

  // Waits for the end (killing it after `seconds`); its exit code, 128 + the signal for an end by a
  // signal, -1 when it had to be killed.
  int Wait(int seconds = 60) {
    if (pid <= 0) return status;
    for (int waited = 0; waited < seconds * 10; ++waited) {
      int raw = 0;
      if (waitpid(pid, &raw, WNOHANG) == pid) {
        pid = -1;
        // An end by a signal reads as 128 + its number, apart from -1 for a program that would not end.
        return status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    return status = -1;
  }
  ~SVantrel() { Wait(1); }
};

// Starts "<test folder>/Vantrel <args>" with extra environment entries.
void Start(SVantrel* process, const std::vector<std::string>& args,
           const std::map<std::string, std::string>& environment = {}) {
  static int serial = 0;
  const std::string base = MakeTempFolder() + "/vantrel" + std::to_string(++serial);
  process->outFile = base + ".out";
  process->errFile = base + ".err";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (!environment.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
  }
  for (const auto& [name, value] : environment) env.push_back(name + "=" + value);
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = Folder() + "/Vantrel";
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, process->outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, process->errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, "/");  // the program finds its files from its own folder
  ASSERT_EQ(0, posix_spawn(&process->pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()));
  posix_spawn_file_actions_destroy(&actions);
}

// The shown main frame of that process, or null after `seconds`.
HWND AwaitFrame(pid_t pid, int seconds = 30) {
  for (int i = 0; i < seconds * 10; ++i) {
    HWND frame = FindWindow(L"XTPMainFrame", L"Vantrel");
    DWORD owner = 0;
    if (frame) GetWindowThreadProcessId(frame, &owner);
    if (frame && static_cast<pid_t>(owner) == pid && IsWindowVisible(frame)) return frame;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return nullptr;
}

std::string LogText() {
  std::string all;
  std::error_code ignored;
  for (const auto& file : std::filesystem::directory_iterator(Folder() + "/log", ignored))
    all += ReadWholeFile(file.path().string());
  return all;
}

// Saves the screen of `display` (this process's when empty) as build/screenshots/<name>.png, from a
// helper program so that each display gets its own connection.
void Screenshot(const std::string& name, const std::string& display = std::string()) {
  std::filesystem::create_directories(VL_BINARY_DIR "/screenshots");
  std::string helper = Folder() + "/screen_shot", file = VL_BINARY_DIR "/screenshots/" + name + ".png";
  std::vector<std::string> all;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) all.push_back(*e);
  all.push_back("DISPLAY=" + (display.empty() ? std::string(getenv("DISPLAY") ? getenv("DISPLAY") : "") : display));
  std::vector<char*> envp, argv = {helper.data(), file.data(), nullptr};
  for (std::string& e : all) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  ASSERT_EQ(0, posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv.data(), envp.data()));
  int raw = 0;
  waitpid(pid, &raw, 0);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << name;
}

class Vantrel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* file : {"Vantrel", "Lumbrel.so", "vl-crashreport"})
      std::filesystem::copy_file(std::string(VL_STAGE_DIR "/") + file, Folder() + "/" + file,
                                 std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(Folder() + "/script");
    WriteWholeFile(Folder() + "/script/run.py", kRunModule);
  }
  void SetUp() override {
    ClearProxyEnvironment();
    std::filesystem::remove_all(Folder() + "/log");
    std::filesystem::create_directories(Folder() + "/log");  // as in the install folder
    Configure("ch");
    setenv("VL_TEST_SERVICE", m_service.BaseUrl().c_str(), 1);
  }
  // Config.xml for the local service, with every log line and the language.
  void Configure(const std::string& language, const std::string& serviceUrl = std::string()) {
    WriteTestConfig(serviceUrl.empty() ? m_service.BaseUrl() : serviceUrl);
    std::string path = Folder() + "/Config/Config.xml", text = ReadWholeFile(path);
    auto replace = [&](const std::string& from, const std::string& to) {
      size_t at = text.find(from);
      ASSERT_NE(std::string::npos, at) << from;
      text.replace(at, from.size(), to);
    };
    replace("logLevel=\"ERROR\"", "logLevel=\"TRACE\"");
    replace("<RC language=\"ch\"/>", "<RC language=\"" + language + "\"/>");
    if (!m_statistics.empty()) {
      size_t at = text.find("<STATISTICS_URL url=\"");
      size_t end = text.find('"', at + 21);
      text.replace(at + 21, end - at - 21, m_statistics);
    }
    WriteWholeFile(path, text);
  }

  CLocalService m_service{true};
  std::string m_statistics;
};

TEST_F(Vantrel, StartsShowsItsFrameInEachLanguageAndEndsOnClose) {
  CRawHttpServer usage([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "{\"code\":0}"); });
  m_statistics = usage.Url("/statistics");
  for (const char* language : {"ch", "en", "jp"}) {
    Configure(language);
    SVantrel ide;
    Start(&ide, {});
    HWND frame = AwaitFrame(ide.pid);
    ASSERT_TRUE(frame) << language << "\n" << ide.Err();
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));  // painted, the trees loaded
    Screenshot(std::string("vantrel_frame_") + language);
    ASSERT_TRUE(PostMessage(frame, WM_CLOSE, 0, 0));
    EXPECT_EQ(0, ide.Wait(30)) << language << "\n" << ide.Err();
  }
  std::string bodies;
  for (const SRecordedRequest& request : usage.Requests()) bodies += request.body + "\n";
  EXPECT_NE(std::string::npos, bodies.find("login-zembrith")) << bodies;
  EXPECT_NE(std::string::npos, bodies.find("exit")) << bodies;
  EXPECT_NE(std::string::npos, LogText().find("ExitVantrel.")) << LogText();
  EXPECT_EQ(std::string::npos, LogText().find("toolkit assertion")) << LogText();

  // Start-up records where Chromium is when the browser table lacks it.
  Configure("en");
  const std::string config = Folder() + "/Config/Config.xml";
  std::string table = ReadWholeFile(config);
  const size_t chromium = table.find("path=\"/usr/bin/chromium\"");
  ASSERT_NE(std::string::npos, chromium);
  WriteWholeFile(config, table.replace(chromium, 24, "path=\"\""));
  SVantrel preparing;
  Start(&preparing, {});
  HWND preparedFrame = AwaitFrame(preparing.pid);
  ASSERT_TRUE(preparedFrame) << preparing.Err();
  for (int i = 0; i < 50 && ReadWholeFile(config).find("/usr/bin/chromium") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(PostMessage(preparedFrame, WM_CLOSE, 0, 0));
  EXPECT_EQ(0, preparing.Wait(30));
  EXPECT_NE(std::string::npos, ReadWholeFile(config).find("<item name=\"chrome.exe\" path=\"/usr/bin/chromium\"/>"))
      << ReadWholeFile(config);

  Configure("CH");
  SVantrel wrongCase;
  Start(&wrongCase, {}, {{"VL_UNATTENDED", "1"}});
  EXPECT_EQ(2, wrongCase.Wait(30));
  EXPECT_NE(std::string::npos, LogText().find("LoadLibrary  Failed.")) << LogText();

  // A damaged configuration names no language: start-up ends early, no frame, and says why.
  WriteWholeFile(Folder() + "/Config/Config.xml", "<root><RC language=");
  SVantrel damaged;
  Start(&damaged, {}, {{"VL_UNATTENDED", "1"}});
  EXPECT_EQ(2, damaged.Wait(30));
  EXPECT_NE(std::string::npos, damaged.Err().find("Config/Config.xml cannot be loaded")) << damaged.Err();
}

TEST_F(Vantrel, TheFrameFillsScreensOfEachSizeClass) {
  struct {
    int width, height;
  } screens[] = {{1920, 1080}, {1366, 768}, {800, 600}};
  for (const auto& size : screens) {
    // A new X server may lose its display number to another one starting at the same time:
    // then the toolkit cannot start on it, and the next server is tried.
    std::unique_ptr<CPrivateDisplay> display;
    SVantrel ide;
    HWND frame = nullptr;
    for (int attempt = 0; attempt < 3 && !frame; ++attempt) {
      display = std::make_unique<CPrivateDisplay>(size.width, size.height);
      ASSERT_FALSE(display->Name().empty());
      ide.Wait(1);
      Start(&ide, {}, {{"DISPLAY", display->Name()}});
      frame = AwaitFrame(ide.pid, 20);
    }
    ASSERT_TRUE(frame) << size.width << " on " << display->Name() << "\n" << ide.Err();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(frame, &rect));
    EXPECT_EQ(0, rect.left);
    EXPECT_EQ(0, rect.top);
    EXPECT_EQ(size.width, rect.right - rect.left);
    const std::string name = "vantrel_frame_" + std::to_string(size.width) + "x" + std::to_string(size.height);
    Screenshot(name, display->Name());
    // The toolbar's blue across the whole width, and the docking panes' white below it.
    CPixelBitmap shot;
    ASSERT_TRUE(LoadImageFile(VL_BINARY_DIR "/screenshots/" + name + ".png", &shot));
    EXPECT_EQ(0xFF007BEDu, shot.GetPixel(size.width - 3, 3) | 0xFF000000u) << name;
    EXPECT_EQ(0xFF007BEDu, shot.GetPixel(size.width / 2, 5) | 0xFF000000u) << name;
    EXPECT_EQ(0xFFFFFFFFu, shot.GetPixel(60, size.height / 2) | 0xFF000000u) << name;
    PostMessage(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, ide.Wait(30)) << ide.Err();
  }
}

TEST_F(Vantrel, AnswersTheMessagesOfOtherPrograms) {
  SVantrel ide;
  Start(&ide, {});
  HWND frame = AwaitFrame(ide.pid);
  ASSERT_TRUE(frame) << ide.Err();
  auto send = [&](UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 12345;
    EXPECT_TRUE(SendMessageTimeout(frame, message, wParam, lParam, SMTO_NORMAL, 10000, &result)) << message;
    return static_cast<long>(result);
  };
  EXPECT_EQ(0, send(1261, 0, 0));  // hide
  EXPECT_FALSE(IsWindowVisible(frame));
  EXPECT_EQ(0, send(1260, 0, 0));  // show
  EXPECT_TRUE(IsWindowVisible(frame));
  for (UINT message : {1228u, 1229u}) EXPECT_EQ(1, send(message, 0, 0)) << message;
  for (UINT message : {1239u, 1249u, 10334u}) EXPECT_EQ(0, send(message, 0, 0)) << message;

  // Copied text: answered 1, handed on without its quotes; other data codes are ignored.
  std::string text = "adb \"devices\" 环境";
  COPYDATASTRUCT data{1248, static_cast<DWORD>(text.size()), text.data()};
  EXPECT_EQ(1, send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  COPYDATASTRUCT other{7, static_cast<DWORD>(text.size()), text.data()};
  EXPECT_EQ(1, send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other)));
  std::string invalid = "\xff\xfe\xc3";
  COPYDATASTRUCT broken{1248, static_cast<DWORD>(invalid.size()), invalid.data()};
  EXPECT_EQ(1, send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&broken)));
  EXPECT_EQ(0, send(WM_USER, 0, 0));  // the frame still answers after them
  EXPECT_NE(std::string::npos, LogText().find("Android环境准备: a text of 14 characters")) << LogText();
  EXPECT_NE(std::string::npos, LogText().find("Android环境准备: a text of 3 characters")) << LogText();

  PostMessage(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(0, ide.Wait(30)) << ide.Err();
}

// Another program of the user drives the IDE through its automation object, over the socket
// in the runtime folder, with plain JSON lines from python3.
TEST_F(Vantrel, TheAutomationObjectPingsShowsHidesAndQuits) {
  SVantrel ide;
  Start(&ide, {});
  HWND frame = AwaitFrame(ide.pid);
  ASSERT_TRUE(frame) << ide.Err();
  const std::string script = MakeTempFolder() + "/automation.py";
  WriteWholeFile(script,
                 "import json, os, socket, sys\n"
                 "s = socket.socket(socket.AF_UNIX)\n"
                 "d = os.environ.get('VL_RUNTIME_DIR') or (os.environ.get('XDG_RUNTIME_DIR') and\n"
                 "    os.path.join(os.environ['XDG_RUNTIME_DIR'], 'vantrel')) or '/tmp/vantrel-%d' % os.getuid()\n"
                 "s.connect(os.path.join(d, 'vantrel-app.sock'))\n"
                 "f = s.makefile('rw')\n"
                 "f.write(json.dumps({'method': sys.argv[1], 'args': json.loads(sys.argv[2])}) + '\\n')\n"
                 "f.flush()\n"
                 "print(f.readline().strip())\n");
  auto call = [&](const std::string& method, const std::string& args) {
    const std::string out = MakeTempFolder() + "/automation.out";
    const std::string command = "python3 " + script + " " + method + " '" + args + "' > " + out;
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    return ReadWholeFile(out);
  };
  EXPECT_EQ("{\"hr\":0,\"out\":[50,100]}\n", call("Ping", "[]"));
  EXPECT_EQ("{\"hr\":0,\"out\":[]}\n", call("Show", "[0]"));
  EXPECT_FALSE(IsWindowVisible(frame));
  EXPECT_EQ("{\"hr\":0,\"out\":[]}\n", call("Show", "[5]"));
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_EQ("{\"hr\":0,\"out\":[]}\n", call("Quit", "[]"));
  EXPECT_EQ(0, ide.Wait(30)) << ide.Err();
}

TEST_F(Vantrel, ToolbarCommandsSayWhyTheyCannotActOrAskForANewItemsName) {
  SVantrel ide;
  Start(&ide, {}, {{"VL_UNATTENDED", "1"}});  // boxes are logged and answered
  HWND frame = AwaitFrame(ide.pid);
  ASSERT_TRUE(frame) << ide.Err();
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeout(frame, WM_COMMAND, 18204, 0, SMTO_NORMAL, 10000, &result));
  EXPECT_NE(std::string::npos, LogText().find("请在左侧用例视图中打开测试用例后再运行！"))
      << LogText();  // Run: no case open
  // New Case and Record (no action open) reach the trees once loaded: each asks for a name.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  for (auto [command, title] : {std::pair<WPARAM, const wchar_t*>{18201, L"新建"}, {18203, L"新建模块"}}) {
    ASSERT_TRUE(PostMessage(frame, WM_COMMAND, command, 0));
    HWND dialog = nullptr;
    for (int i = 0; i < 100 && !dialog; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      dialog = FindWindow(nullptr, title);
    }
    ASSERT_TRUE(dialog) << command;
    PostMessage(dialog, WM_CLOSE, 0, 0);  // cancelled: nothing is made
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_NE(std::string::npos, LogText().find("new module for recording failed.")) << LogText();
  PostMessage(frame, WM_COMMAND, 57665, 0);  // Exit
  EXPECT_EQ(0, ide.Wait(30)) << ide.Err();
}

// Opens Settings on the frame and ends the sheet with `button`; true once the sheet is gone.
bool EndSettingsSheet(HWND frame, WPARAM button) {
  if (!PostMessage(frame, WM_COMMAND, 18212, 0)) return false;
  HWND sheet = nullptr;
  for (int i = 0; i < 200 && !sheet; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sheet = FindWindow(L"#32770", L"设置");
  }
  if (!sheet || !PostMessage(sheet, WM_COMMAND, button, 0)) return false;
  for (int i = 0; i < 100 && IsWindow(sheet); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return !IsWindow(sheet);
}

// How many lines of the log hold `text`.
int LogCount(const std::string& text) {
  const std::string log = LogText();
  int count = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
  return count;
}

// Settings: Cancel leaves the web plug-in alone; OK loads it afresh, once.
TEST_F(Vantrel, SettingsOkReloadsThePluginOnceAndCancelNever) {
  SVantrel ide;
  Start(&ide, {});
  HWND frame = AwaitFrame(ide.pid);
  ASSERT_TRUE(frame) << ide.Err();
  auto loads = [] { return LogCount("Entering CPluginManager::Load"); };
  EXPECT_EQ(1, loads());
  for (WPARAM button : {WPARAM(2), WPARAM(1)}) EXPECT_TRUE(EndSettingsSheet(frame, button)) << button;  // Cancel, OK
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(2, loads()) << LogText();
  PostMessage(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(0, ide.Wait(30)) << ide.Err();
}

// Each Settings OK ends the plug-in's application and unmaps it; twenty times over, the IDE
// still loads it afresh, answers its commands and ends cleanly.
TEST_F(Vantrel, TwentySettingsOkReloadsLeaveAWorkingIde) {
  SVantrel ide;
  Start(&ide, {}, {{"VL_UNATTENDED", "1"}});
  HWND frame = AwaitFrame(ide.pid);
  ASSERT_TRUE(frame) << ide.Err();
  for (int cycle = 0; cycle < 20; ++cycle) ASSERT_TRUE(EndSettingsSheet(frame, 1)) << cycle;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const int loads = LogCount("Entering CPluginManager::Load");
  const int ends = LogCount("Entering CLumbrelApp::ExitInstance");
  EXPECT_EQ(21, loads);
  EXPECT_GE(ends, 20) << LogText();  // the plug-in's application ended before each reload
  EXPECT_EQ(0, LogCount("the web plug-in cannot be loaded"));
  // The frame still answers: Run without a case says why.
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeout(frame, WM_COMMAND, 18204, 0, SMTO_NORMAL, 10000, &result));
  PostMessage(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(0, ide.Wait(30)) << ide.Err();
}

TEST_F(Vantrel, TheConfiguredTunnelClientRunsWhileTheIdeDoes) {
  const std::string record = MakeTempFolder() + "/tunnel.args";
  WriteArgumentRecorder(Folder() + "/tunnel_client", record);
  // A tunnel client that stays until it is ended.
  WriteWholeFile(Folder() + "/tunnel_client",
                 ReadWholeFile(Folder() + "/tunnel_client") + "echo $$ > '" + record + ".pid'\nexec sleep 600\n");
  std::string path = Folder() + "/Config/Config.xml", config = ReadWholeFile(path);
  config.replace(config.find("</root>"), 7, "<TUNNEL server_addr=\"tunnel.example:7000; rm -rf /\"/></root>");
  WriteWholeFile(path, config);
  SVantrel ide;
  Start(&ide, {});
  HWND frame = AwaitFrame(ide.pid);
  std::filesystem::remove(Folder() + "/tunnel_client");
  ASSERT_TRUE(frame) << ide.Err();
  // One argument vector: the address arrives as one argument, never through a shell.
  EXPECT_EQ("2\n-server_addr\ntunnel.example:7000; rm -rf /\n", AwaitFile(record));
  PostMessage(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(0, ide.Wait(30)) << ide.Err();
  // Ended with the IDE.
  pid_t tunnel = std::atoi(AwaitFile(record + ".pid").c_str());
  ASSERT_GT(tunnel, 0);
  bool ended = false;
  for (int i = 0; i < 50 && !ended; ++i) {
    ended = kill(tunnel, 0) != 0;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(ended);
}

TEST_F(Vantrel, CloudModeWithAnAccountTheServiceDoesNotKnowEndsStartUpWithoutLoggingIt) {
  std::string path = Folder() + "/Config/Config.xml", config = ReadWholeFile(path);
  config.replace(config.find("intranet=\"1\""), 12, "intranet=\"0\"");
  config.replace(config.find("<LOGIN mobile=\"\"/>"), 17, "<LOGIN mobile=\"13912345678\"/>");
  WriteWholeFile(path, config);
  SVantrel ide;
  Start(&ide, {}, {{"VL_UNATTENDED", "1"}});
  EXPECT_EQ(2, ide.Wait(60)) << ide.Err();
  EXPECT_NE(std::string::npos, ide.Err().find("cannot be loaded from the service")) << ide.Err();
  const std::string log = LogText();
  EXPECT_NE(std::string::npos, log.find("user: load project failed.")) << log;
  EXPECT_EQ(std::string::npos, log.find("13912345678")) << log;
}

// A shown dialog window of that process other than `other`, or null after `seconds`.
HWND AwaitDialog(pid_t pid, HWND other, int seconds = 60) {
  for (int i = 0; i < seconds * 10; ++i) {
    for (HWND w = FindWindowEx(nullptr, nullptr, L"#32770", nullptr); w;
         w = FindWindowEx(nullptr, w, L"#32770", nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (w != other && static_cast<pid_t>(owner) == pid && IsWindowVisible(w)) return w;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return nullptr;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A key pressed and released on the keyboard, with Shift held when asked.
void PressKey(BYTE key, bool shift = false) {
  if (shift) keybd_event(VK_SHIFT, 0, 0, 0);
  keybd_event(key, 0, 0, 0);
  keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
  if (shift) keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
  Pause(40);
}

void TypeKeys(const std::wstring& text) {
  for (wchar_t ch : text) {
    const SHORT key = VkKeyScanW(ch);
    PressKey(static_cast<BYTE>(key & 0xFF), (key >> 8) & 1);
  }
}

// Clicks at a point of the window: the page's first text field sits 98 pixels below its top.
void ClickInWindow(HWND window, int x, int y) {
  RECT rect{};
  GetWindowRect(window, &rect);
  SetCursorPos(rect.left + x, rect.top + y);
  Pause(150);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  Pause(150);
}

// The first cloud-mode start: the sign-in window (account typed, code asked for and typed
// from the service's log), then the new-project window, then the main frame; the account is
// stored, so the second start asks nothing.
TEST_F(Vantrel, TheFirstCloudStartSignsInMakesAProjectAndTheSecondAsksNothing) {
  // Typed keys go to the focused window: on a shared display another test's window may take it.
  CPrivateDisplay display;
  ASSERT_TRUE(display.ok());
  std::string path = Folder() + "/Config/Config.xml", config = ReadWholeFile(path);
  config.replace(config.find("intranet=\"1\""), 12, "intranet=\"0\"");
  ASSERT_NE(std::string::npos, config.find("<LOGIN mobile=\"\"/>"));
  WriteWholeFile(path, config);
  const std::map<std::string, std::string> web = {{"VL_CLIENT_KEY_FILE", m_service.KeyFile()},
                                                  {"WEBKIT_DISABLE_COMPOSITING_MODE", "1"},
                                                  {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                                  {"NO_AT_BRIDGE", "1"},
                                                  {"GTK_A11Y", "none"}};
  const std::wstring account = L"13800000077";
  auto sentCode = [&] {
    std::smatch match;
    const std::string log = m_service.LogText();
    return std::regex_search(log, match,
                             std::regex("verification code for " + WideToUtf8(account) + ": ([0-9A-Za-z]+)"))
               ? match[1].str()
               : std::string();
  };
  SVantrel ide;
  Start(&ide, {}, web);
  HWND signIn = AwaitDialog(ide.pid, nullptr);
  ASSERT_TRUE(signIn) << ide.Err();
  // Until its page has loaded, typing goes nowhere: typed again until the service sent a code.
  // On a busy machine the web view may take minutes to load its first page.
  std::string code;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(4);
  while (code.empty() && std::chrono::steady_clock::now() < giveUp) {
    Pause(1000);
    ClickInWindow(signIn, 250, 98);
    for (int i = 0; i < 20; ++i) PressKey(VK_BACK);  // what an earlier attempt typed
    TypeKeys(account);
    PressKey(VK_TAB);  // the code field
    PressKey(VK_TAB);  // "verifyBtn"
    PressKey(VK_SPACE);
    for (int i = 0; i < 30 && code.empty(); ++i, Pause(100)) code = sentCode();
  }
  ASSERT_FALSE(code.empty()) << m_service.LogText();
  Screenshot("vantrel_first_start_signin");
  PressKey(VK_TAB, true);  // back to the code field
  TypeKeys(Utf8ToWide(code));
  PressKey(VK_TAB);
  PressKey(VK_TAB);  // "regBtn"
  PressKey(VK_SPACE);

  HWND newProject = AwaitDialog(ide.pid, signIn, 30);
  ASSERT_TRUE(newProject) << ide.Err();
  for (int i = 0; i < 30 && IsWindow(signIn); ++i) Pause(100);
  EXPECT_FALSE(IsWindow(signIn));
  Pause(2000);  // its page loaded
  ClickInWindow(newProject, 250, 98);
  TypeKeys(L"First Project");
  PressKey(VK_TAB);  // "ok"
  Screenshot("vantrel_first_start_newproject");
  PressKey(VK_SPACE);
  HWND frame = AwaitFrame(ide.pid, 60);
  ASSERT_TRUE(frame) << ide.Err() << LogText();
  EXPECT_NE(std::string::npos, ReadWholeFile(path).find("<LOGIN mobile=\"" + WideToUtf8(account) + "\"/>"))
      << ReadWholeFile(path);
  PostMessage(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(0, ide.Wait(30)) << ide.Err();

  SVantrel second;
  Start(&second, {}, web);
  HWND secondFrame = AwaitFrame(second.pid, 60);
  ASSERT_TRUE(secondFrame) << second.Err() << LogText();
  EXPECT_FALSE(AwaitDialog(second.pid, nullptr, 1));
  auto count = [](const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(1, count(LogText(), "Entering CRegisterDlg::OnCreate")) << LogText();
  EXPECT_EQ(1, count(LogText(), "Entering CNewProjectLayoutWnd::CreateProject")) << LogText();
  PostMessage(secondFrame, WM_CLOSE, 0, 0);
  EXPECT_EQ(0, second.Wait(30)) << second.Err();
}

TEST_F(Vantrel, ASecondStartIsRefusedAndAStartAfterAKilledOneWorks) {
  SVantrel first;
  Start(&first, {});
  ASSERT_TRUE(AwaitFrame(first.pid)) << first.Err();
  SVantrel second;
  Start(&second, {}, {{"VL_UNATTENDED", "1"}});
  EXPECT_EQ(2, second.Wait(30));
  EXPECT_NE(std::string::npos, LogText().find("Vantrel已启动，不能同时运行更多用例。")) << LogText();
  EXPECT_TRUE(AwaitFrame(first.pid, 1));  // the first one is untouched

  kill(first.pid, SIGKILL);
  first.Wait(10);
  SVantrel third;
  Start(&third, {});
  HWND frame = AwaitFrame(third.pid);
  ASSERT_TRUE(frame) << third.Err();
  PostMessage(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(0, third.Wait(30));
}

TEST_F(Vantrel, ACommandLineRunPlaysTheCaseEndsItsReportAndExitsZero) {
  SVantrel ide;
  Start(&ide, {"-p", "1", "-c", "2", "-r", "501", "-u", "1", "-b", "0"});
  ASSERT_EQ(0, ide.Wait(240)) << ide.Err() << LogText();
  const std::string out = ide.Out();
  std::smatch counted;
  ASSERT_TRUE(std::regex_search(out, counted, std::regex("(\\d+) of (\\d+) steps passed\n"))) << out;
  EXPECT_EQ(counted[1], counted[2]);
  const std::string prefix = "report: " + m_service.BaseUrl() + "/report/";
  size_t at = out.find(prefix);
  ASSERT_NE(std::string::npos, at) << out;
  std::string address = out.substr(at + 8, out.find('\n', at) - at - 8);

  // Every step of the report was played and passed. The printed address reads the report
  // without a signature: it carries a report token.
  ASSERT_NE(std::string::npos, address.find("?t=")) << address;
  std::string json;
  FILE* pipe = popen(("curl -sf '" + address + "&format=json'").c_str(), "r");
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) json.append(buffer, n);
  pclose(pipe);
  Json::Value report;
  std::istringstream in(json);
  std::string errors;
  ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &report, &errors)) << json;
  int steps = 0;
  for (const Json::Value& node : report["nodes"])
    for (const Json::Value& step : node["steps"]) {
      ++steps;
      EXPECT_EQ(1, step["status"].asInt()) << step.toStyledString();
    }
  EXPECT_GT(steps, 10);
  EXPECT_EQ(std::to_string(steps), counted[2]);
  // The request named the case's flows and nodes (logged before the run).
  EXPECT_NE(std::string::npos, LogText().find("\"runcases\":[{\"testcase\":2,\"testflows\":[{\"testflow\":"))
      << LogText();

  SVantrel noReport;
  Start(&noReport, {"-p", "1", "-c", "2", "-r", "502", "-u", "1", "-b", "1"});
  ASSERT_EQ(0, noReport.Wait(240)) << noReport.Err();
  EXPECT_EQ(std::string::npos, noReport.Out().find("report:")) << noReport.Out();

  // A step that does not pass: the run took place, exit 1.
  SVantrel failing;
  Start(&failing, {"-p", "1", "-c", "2", "-r", "503", "-u", "1", "-b", "0"}, {{"VL_TEST_STEP_STATUS", "3"}});
  ASSERT_EQ(1, failing.Wait(240)) << failing.Err();
  EXPECT_NE(std::string::npos, failing.Out().find("0 of " + counted[2].str() + " steps passed\nreport: "))
      << failing.Out();
}

TEST_F(Vantrel, ACommandLineRunOfAnotherProjectsCaseOrOfAFolderPlaysNothing) {
  const struct {
    const char* project;
    const char* caseId;
    const char* why;
  } cases[] = {
      {"7", "2", "Case 2 belongs to project 1, not to project 7; nothing was played."},
      {"1", "1", "Case 1 has no flow node to play (is it a folder?); nothing was played."},
      {"1", "999", "Case 999 cannot be read from the service; nothing was played."},
  };
  for (const auto& c : cases) {
    SVantrel ide;
    Start(&ide, {"-p", c.project, "-c", c.caseId, "-r", "601", "-u", "1", "-b", "0"});
    EXPECT_EQ(2, ide.Wait(120)) << c.why << ide.Err();
    EXPECT_NE(std::string::npos, ide.Err().find(c.why)) << ide.Err();
    EXPECT_EQ(std::string::npos, ide.Out().find("report:")) << ide.Out();
  }
  EXPECT_EQ(std::string::npos, LogText().find("Entering CMainFrame::RunJson"));
}

TEST_F(Vantrel, SwitchErrorsEndStartUpAndAnUnreadableCaseIsNoRun) {
  struct {
    std::vector<std::string> args;
    const char* text;
  } cases[] = {
      {{"-c", "2", "-r", "1", "-u", "1", "-b", "0"}, "命令行参数错误，未找到项目ID!"},
      {{"-p", "0", "-c", "2", "-r", "1", "-u", "1", "-b", "0"}, "命令行参数错误，未找到项目ID!"},
      {{"-p", "1", "-r", "1", "-u", "1", "-b", "0"}, "命令行参数错误，未找到用例ID!"},
      {{"-p", "1", "-c", "2", "-u", "1", "-b", "0"}, "命令行参数错误，未找到Run ID!"},
      {{"-p", "1", "-c", "2", "-r", "1", "-b", "0"}, "命令行参数错误，未找到User ID!"},
      {{"-p", "1", "-c", "2", "-r", "1", "-u", "1", "-b"}, "命令行参数错误，未找到Run Flag!"},
  };
  for (const auto& c : cases) {
    SVantrel ide;
    Start(&ide, c.args);
    EXPECT_EQ(2, ide.Wait(30)) << c.text;
    EXPECT_NE(std::string::npos, ide.Err().find(c.text)) << ide.Err();
    EXPECT_EQ(std::string::npos, ide.Out().find("report:"));
  }
  EXPECT_EQ(std::string::npos, LogText().find("Entering CMainFrame::RunJson"));

  // No service to read the case from: nothing is played, exit 2, and stderr says why.
  UseShortConnectBackoff();
  Configure("ch", "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
  SVantrel ide;
  Start(&ide, {"-p", "1", "-c", "2", "-r", "1", "-u", "1", "-b", "0"});
  EXPECT_EQ(2, ide.Wait(120)) << ide.Err();
  EXPECT_NE(std::string::npos, ide.Err().find("Case 2 cannot be read from the service")) << ide.Err();
  EXPECT_EQ(std::string::npos, LogText().find("Entering CMainFrame::RunJson"));

  // Without the plug-in the frame still shows, but the run cannot take place: exit 2.
  Configure("ch");
  std::filesystem::rename(Folder() + "/Lumbrel.so", Folder() + "/Lumbrel.so.away");
  SVantrel noPlugin;
  Start(&noPlugin, {"-p", "1", "-c", "2", "-r", "1", "-u", "1", "-b", "0"});
  int status = noPlugin.Wait(120);
  std::filesystem::rename(Folder() + "/Lumbrel.so.away", Folder() + "/Lumbrel.so");
  EXPECT_EQ(2, status) << noPlugin.Err();
  EXPECT_NE(std::string::npos, LogText().find("the web plug-in cannot be loaded")) << LogText();
}

// The status bar's lock fields follow the keyboard: each shows its text only while its lock is on.
TEST_F(Vantrel, TheLockFieldsFollowCapsAndNumLock) {
  CPrivateDisplay display;  // the locks are the display's: no other test may share them
  ASSERT_TRUE(display.ok());
  SVantrel ide;
  Start(&ide, {});
  HWND frame = AwaitFrame(ide.pid);
  ASSERT_TRUE(frame) << ide.Err();
  // The frame's bars may get their handles a moment after the frame.
  HWND status = nullptr;
  for (int i = 0; i < 100 && !(status = FindWindowEx(frame, nullptr, L"msctls_statusbar32", nullptr)); ++i) Pause(100);
  ASSERT_TRUE(status);
  Pause(1500);
  // Dark text pixels in fields 1 to 3 (the last three 60-pixel fields).
  auto lit = [&](const std::string& name) {
    Screenshot(name);
    CPixelBitmap shot;
    EXPECT_TRUE(LoadImageFile(VL_BINARY_DIR "/screenshots/" + name + ".png", &shot));
    RECT bar{};
    GetWindowRect(status, &bar);
    std::string fields;
    for (int field = 0; field < 3; ++field) {
      int dark = 0;
      for (int y = bar.top + 2; y < bar.bottom - 2; ++y)
        for (int x = bar.right - 180 + field * 60; x < bar.right - 120 + field * 60; ++x) {
          const ARGB c = shot.GetPixel(x, y);
          if (ArgbR(c) < 100 && ArgbG(c) < 100 && ArgbB(c) < 100) ++dark;
        }
      fields += dark > 5 ? '1' : '0';
    }
    return fields;
  };
  auto toggle = [](BYTE key) {
    PressKey(key);
    Pause(1000);  // read every 250 ms
  };
  EXPECT_EQ("000", lit("vantrel_locks_off"));
  toggle(VK_CAPITAL);
  EXPECT_EQ("100", lit("vantrel_locks_caps"));
  toggle(VK_NUMLOCK);
  EXPECT_EQ("110", lit("vantrel_locks_caps_num"));
  toggle(VK_CAPITAL);
  toggle(VK_NUMLOCK);
  EXPECT_EQ("000", lit("vantrel_locks_off_again"));
  PostMessage(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(0, ide.Wait(30)) << ide.Err();
}

}  // namespace
