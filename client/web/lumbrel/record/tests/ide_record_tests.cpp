// The installed IDE records, as a user does: Vantrel started from an installation folder of its
// own against the local service, on a display of its own. Record makes a module, the settings
// take the demo login page, the user types and clicks in the recorded Chromium (XTest), presses
// the recording window's Stop, and the steps are in the module on the service; Run plays the
// module with python3 and the real test objects, and every step passes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/web/calvor/testkit/headedchrome.h"
#include "client/web/calvor/testkit/testkit.h"
#include "client/web/tindral/tests/recorder_testkit.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "client/web/webcommon/chrome/icalvorcom.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/input/vkcodes.h"
#include "platform/input/xwindows.h"
#include "platform/ui/msgbox.h"
#include "platform/user/commctrl.h"
#include "platform/user/testing/descendant.h"
#include "platform/user/winuser.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const int kRecordCommand = 18203, kRunCommand = 18204;
const int kNameEdit = 33700;                                               // the new module's name
const int kSettingsUrl = 387, kSettingsOk = 1007;                          // the recording settings
const int kRecordList = 1005, kRecordStop = 32772;                         // the recording window
const int kRecordBrowserNote = 247;                                        // the recording settings' browser note
const int kSettingsCommand = 18212, kBrowserPage = 1, kBrowserList = 359;  // Settings, its browser page and list
const unsigned kSetPage = 1125;                                            // PSM_SETCURSEL

std::string Folder() { return TestProgramFolder(); }

// Dispatches this thread's messages (the bridge's among them) while it waits.
using recorder_testkit::PumpFor;

bool WaitFor(const std::function<bool()>& done, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (done()) return true;
    PumpFor(100);
  }
  return done();
}

// The installation: the stage's files, the programs and servers that find their folder from
// their own file copied, the stage's Config/ with a configuration for the service, and empty
// cache/ and log/.
void PrepareInstallation(const std::string& serviceUrl) {
  for (const char* own : {"Config", "cache", "log"}) {
    fs::remove_all(Folder() + "/" + own);
    fs::create_directories(Folder() + "/" + own);
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(VL_STAGE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == "cache" || name == "log") continue;
    const fs::path here = fs::path(Folder()) / name;
    if (name == "Config") {
      fs::copy(entry.path(), here, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
      continue;
    }
    fs::remove_all(here);
    if (name == "Vantrel" || name == "vl-crashreport" || name.size() > 3 && name.substr(name.size() - 3) == ".so" ||
        name == "ObjectIdentification.xml")
      fs::copy_file(entry.path(), here);
    else
      fs::create_symlink(entry.path(), here);
  }
  WriteTestConfig(serviceUrl, "logLevel=\"ERROR\"", "logLevel=\"TRACE\"");
}

// Runs a program to its end; its exit code.
int RunProgram(std::vector<std::string> args, const std::map<std::string, std::string>& environment,
               std::string* out = nullptr) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!environment.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
  }
  for (const auto& [name, value] : environment) env.push_back(name + "=" + value);
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string outFile = MakeTempFolder() + "/out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int raw = 0;
  waitpid(pid, &raw, 0);
  if (out) *out = ReadWholeFile(outFile);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The started IDE, killed with its process group if the test ends first.
struct SIde {
  pid_t pid = -1;
  std::string outFile = MakeTempFolder() + "/vantrel.out";
  std::string Out() const { return ReadWholeFile(outFile); }
  ~SIde() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  int Wait(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
      int raw = 0;
      if (waitpid(pid, &raw, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      }
      PumpFor(100);
    }
    return -1;
  }
};

void StartIde(SIde* ide, const std::map<std::string, std::string>& environment) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!environment.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
  }
  for (const auto& [name, value] : environment) env.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = Folder() + "/Vantrel";
  char* argv[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, ide->outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, "/");
  ASSERT_EQ(0, posix_spawn(&ide->pid, program.c_str(), &actions, nullptr, argv, envp.data()));
  posix_spawn_file_actions_destroy(&actions);
}

// A shown top-level window of `pid` that has a child with `childId` (and the title, when given).
HWND AwaitWindowWith(pid_t pid, int childId, int seconds, const wchar_t* title = nullptr) {
  struct SLook {
    pid_t pid;
    int id;
    const wchar_t* title;
    HWND found;
  } look{pid, childId, title, nullptr};
  WaitFor(
      [&] {
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
              auto* l = reinterpret_cast<SLook*>(param);
              DWORD owner = 0;
              GetWindowThreadProcessId(window, &owner);
              if (static_cast<pid_t>(owner) != l->pid || !IsWindowVisible(window) || !GetDlgItem(window, l->id))
                return TRUE;
              if (l->title) {
                wchar_t text[128] = {};
                GetWindowText(window, text, 128);
                if (std::wstring(text) != l->title) return TRUE;
              }
              l->found = window;
              return FALSE;
            },
            reinterpret_cast<LPARAM>(&look));
        return look.found != nullptr;
      },
      seconds);
  return look.found;
}

void ClickMiddleOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  calvor_testkit::PressAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, PumpFor);
}

void TypeText(const std::string& text) {
  for (char c : text) {
    const BYTE vk = static_cast<BYTE>(std::toupper(static_cast<unsigned char>(c)));
    keybd_event(vk, 0, 0, 0);
    keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
    PumpFor(30);
  }
}

// Where the login page's fields and button lie in its viewport, and where the viewport lies
// in a Chromium window: measured in a Chromium of this test with the same switches, before
// the IDE takes the bridge's port.
struct SLoginLayout {
  POINT viewportInWindow{};
  RECT user{}, password{}, login{};
};

// Empty when measured, else what could not be.
std::string MeasureLoginLayout(const std::string& url, SLoginLayout* layout) {
  calvor_testkit::Chromium browser(VL_STAGE_DIR, url, {}, /*headless=*/false);
  CCalvorManager bridge(Folder() + "/Calvor.so");
  if (!bridge.GetBridgeObject() || FAILED(bridge.GetBridgeObject()->StartServer(30755))) return "no bridge";
  // The port is the IDE's afterwards.
  struct SStop {
    ICalvorCom* server;
    ~SStop() { server->StopServer(); }
  } stop{bridge.GetBridgeObject()};
  if (!calvor_testkit::WaitForTabTitle(&bridge, L"Demo login", PumpFor)) return "no tab titled Demo login";
  POINT origin{};
  RECT window{};
  GetWindowRect(FindWindow(L"Chrome_WidgetWin_1", nullptr), &window);
  if (!calvor_testkit::MeasureViewportOrigin(&bridge, &origin, PumpFor)) {
    ChromeViewportInfo info;
    CChromeCommon::GetViewportInfo(&bridge, &info);
    return "no viewport origin; window " + std::to_string(window.left) + "," + std::to_string(window.top) + " " +
           std::to_string(window.right) + "," + std::to_string(window.bottom) + " estimated " +
           std::to_string(info.viewportX) + "," + std::to_string(info.viewportY);
  }
  layout->viewportInWindow = POINT{origin.x - window.left, origin.y - window.top};
  if (CChromeCommon::GetElementRect(&bridge, L"\"//input[@id='username']\"", &layout->user) &&
      CChromeCommon::GetElementRect(&bridge, L"\"//input[@id='password']\"", &layout->password) &&
      CChromeCommon::GetElementRect(&bridge, L"\"//button[@id='login']\"", &layout->login))
    return std::string();
  return "the login page's elements have no place";
}

// Saves this display's screen as build/screenshots/<name>.png.
void Screenshot(const std::string& name) {
  fs::create_directories(VL_BINARY_DIR "/screenshots");
  EXPECT_EQ(0, RunProgram({SCREEN_SHOT, VL_BINARY_DIR "/screenshots/" + name + ".png"}, {})) << name;
}

// Asks the service as the run module does (signed by the helper of the scripts).
std::string AskService(const std::string& service, const std::string& program) {
  const std::string script = MakeTempFolder() + "/ask.py";
  WriteWholeFile(script,
                 "import json, os, sys\n"
                 "sys.path.insert(0, os.environ['VL_TEST_SCRIPTS_LIB'])\n"
                 "import service_auth\n"
                 "def ask(code, **body):\n"
                 "    data = json.dumps({'head': {'application': code}, 'body': body}).encode()\n"
                 "    with service_auth.urlopen(sys.argv[1] + '/interf', data) as r:\n"
                 "        return json.load(r)['body']\n" +
                     program);
  std::string out;
  RunProgram({"/usr/bin/python3", script, service}, {}, &out);
  return out;
}

// The run's test objects registered for this installation only, and recording set to start at
// `url`. The registry file the IDE is to use; empty when the objects could not be registered.
std::string PrepareRecordingOf(const std::string& url) {
  const std::string registry = Folder() + "/registry.json";
  fs::remove(registry);
  if (RunProgram({Folder() + "/regsvr", "-s", Folder() + "/Ferrund.so"}, {{"VL_REGISTRY_FILE", registry}}) != 0)
    return std::string();
  WriteWholeFile(Folder() + "/Config/Record.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><web record_on_any=\"0\"><webedit "
                 "click_record=\"0\"/><current_url url=\"" +
                     url + "\"/><history/></web></root>");
  return registry;
}

// Record on the frame without an open module: the new module is named `name`. The recording
// settings that follow, or null.
HWND RecordIntoANewModule(HWND frame, pid_t pid, const wchar_t* name) {
  if (!PostMessage(frame, WM_COMMAND, kRecordCommand, 0)) return nullptr;
  HWND naming = AwaitWindowWith(pid, kNameEdit, 20);
  if (!naming || !SetWindowText(GetDlgItem(naming, kNameEdit), name) || !PostMessage(naming, WM_COMMAND, IDOK, 0))
    return nullptr;
  return AwaitWindowWith(pid, kSettingsUrl, 20);
}

// Run on the frame with a module open: once the run's report is ended (the unattended IDE
// prints its address), each step's last status as the running dialog took it (the report of a
// module run loses its steps with the run's temporary node). Empty when no report came.
std::map<std::string, std::string> PlayTheOpenModule(HWND frame, const SIde& ide) {
  std::map<std::string, std::string> statuses;
  auto reports = [&ide] {
    const std::string out = ide.Out();
    size_t count = 0;
    for (size_t at = out.find("report: "); at != std::string::npos; at = out.find("report: ", at + 1)) ++count;
    return count;
  };
  const size_t before = reports();
  EXPECT_TRUE(PostMessage(frame, WM_COMMAND, kRunCommand, 0));
  const bool reported = WaitFor([&] { return reports() > before; }, 240);
  EXPECT_TRUE(reported) << ide.Out();
  if (!reported) return statuses;
  std::string log;
  for (const fs::directory_entry& file : fs::directory_iterator(Folder() + "/log")) log += ReadWholeFile(file.path());
  const std::regex status("OnSetRunningStatus stepid:(\\d+) +status:(\\d+)");
  for (std::sregex_iterator it(log.begin(), log.end(), status), end; it != end; ++it) statuses[(*it)[1]] = (*it)[2];
  return statuses;
}

// Opens Settings on the frame, chooses `browser` on its browser page and ends the sheet with
// `button`; true once the sheet is gone.
bool EndSettingsSheet(HWND frame, WPARAM button, const wchar_t* browser = nullptr) {
  if (!PostMessage(frame, WM_COMMAND, kSettingsCommand, 0)) return false;
  HWND sheet = nullptr;
  if (!WaitFor([&] { return (sheet = FindWindow(L"#32770", L"设置")) != nullptr; }, 10)) return false;
  if (browser) {
    if (!SendMessage(sheet, kSetPage, kBrowserPage, 0)) return false;
    HWND list = nullptr;
    WaitFor([&] { return (list = FindDescendantById(sheet, kBrowserList)) != nullptr; }, 10);
    if (!list || SendMessage(list, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(browser)) == CB_ERR)
      return false;
  }
  if (!PostMessage(sheet, WM_COMMAND, button, 0)) return false;
  return WaitFor([&] { return !IsWindow(sheet); }, 10);
}

class IdeRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    ASSERT_TRUE(m_display.ok());
    ASSERT_TRUE(VlTrackXWindows());  // Chromium's windows in the table
    PrepareInstallation(m_service.BaseUrl());
    m_profile = MakeTempFolder() + "/profile";
  }
  void TearDown() override { calvor_testkit::KillChromiumOfProfile(m_profile); }

  calvor_testkit::BridgePortLock m_lock;
  CPrivateDisplay m_display;
  CLocalService m_service{true};
  std::string m_profile;
};

TEST_F(IdeRecord, TheInstalledIdeRecordsTheLoginHandsItsStepsToTheModuleAndPlaysThem) {
  const std::string login = m_service.BaseUrl() + "/demo/login.html";
  SLoginLayout layout;
  ASSERT_EQ("", MeasureLoginLayout(login, &layout));
  const std::string registry = PrepareRecordingOf(login);
  ASSERT_NE("", registry);

  SIde ide;
  StartIde(&ide, {{"VL_UNATTENDED", "1"},  // boxes and prompts are logged and answered
                  {"VL_REGISTRY_FILE", registry},
                  {"VL_CHROME_USER_DATA_DIR", m_profile}});
  HWND frame = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (frame = FindWindow(L"XTPMainFrame", L"Vantrel")) && IsWindowVisible(frame); }, 30));
  PumpFor(3000);  // the trees loaded

  // Record without an open module: a new one is named first.
  HWND settings = RecordIntoANewModule(frame, ide.pid, L"recorded login");
  ASSERT_TRUE(settings);
  ClickMiddleOf(GetDlgItem(settings, kSettingsOk));

  // The recording window lists the start page once the browser is ready.
  HWND recording = AwaitWindowWith(ide.pid, kRecordList, 20);
  ASSERT_TRUE(recording);
  HWND list = GetDlgItem(recording, kRecordList);
  auto rows = [&] { return static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)); };
  ASSERT_TRUE(WaitFor([&] { return rows() >= 1; }, 60));
  HWND browser = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (browser = FindWindow(L"Chrome_WidgetWin_1", nullptr)) != nullptr; }, 20));
  PumpFor(2000);  // the page drawn
  RECT window{};
  GetWindowRect(browser, &window);
  auto press = [&](const RECT& element) {
    calvor_testkit::PressAt(window.left + layout.viewportInWindow.x + (element.left + element.right) / 2,
                            window.top + layout.viewportInWindow.y + (element.top + element.bottom) / 2, PumpFor);
    PumpFor(800);
  };
  // Nothing the user must press is covered: the browser keeps clear of the recording window.
  RECT recordRect{};
  GetWindowRect(recording, &recordRect);
  EXPECT_TRUE(window.right <= recordRect.left || window.left >= recordRect.right || window.bottom <= recordRect.top ||
              window.top >= recordRect.bottom);

  press(layout.user);
  TypeText("tester");
  press(layout.password);
  TypeText("secret");
  press(layout.login);
  ASSERT_TRUE(WaitFor([&] { return rows() >= 4; }, 15)) << rows();
  PumpFor(1000);
  calvor_testkit::MovePointerTo(0, 0);
  Screenshot("lumbrel_ide_recording");

  // The real Stop: the window goes and the IDE takes the steps.
  ClickMiddleOf(GetDlgItem(recording, kRecordStop));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(recording); }, 20));
  PumpFor(3000);
  const std::string steps = AskService(m_service.BaseUrl(),
                                       "m = [x for x in ask('GET_MODULES', project_id='1', parent_id='0')\n"
                                       "     if x['name'] == 'recorded login'][0]\n"
                                       "for s in ask('GET_MODULE_STEPS', module_id=m['id']):\n"
                                       "    print(s['method_en'], s['params'])\n");
  EXPECT_TRUE(std::regex_match(steps, std::regex("Open [^\n]*login.html\nSet tester\nSet [^\n]+\nSimuClick \n")))
      << steps;
  std::printf("recorded steps on the service:\n%s", steps.c_str());
  Screenshot("lumbrel_ide_recorded_grid");

  // Run plays the open module until its report is ended.
  const std::map<std::string, std::string> statuses = PlayTheOpenModule(frame, ide);
  EXPECT_EQ(4u, statuses.size());
  for (const auto& [step, last] : statuses) EXPECT_EQ("1", last) << "step " << step;
  Screenshot("lumbrel_ide_played");

  ASSERT_TRUE(PostMessage(frame, WM_CLOSE, 0, 0));
  EXPECT_EQ(0, ide.Wait(30));
}

// The plug-in takes each Settings OK's settings: an IDE started with Internet Explorer chosen,
// switched to Chromium in Settings, names Chromium in the recording settings (string 340, not
// Internet Explorer's 341). After twenty more Settings OK, each loading the plug-in afresh, the
// module recorded in between still plays.
TEST_F(IdeRecord, ChromiumChosenInSettingsReachesThePluginAndARunPlaysAfterReloads) {
  const std::string login = m_service.BaseUrl() + "/demo/login.html";
  const std::string registry = PrepareRecordingOf(login);
  ASSERT_NE("", registry);
  const std::string configFile = Folder() + "/Config/Config.xml";
  std::string config = ReadWholeFile(configFile);
  const std::string chrome = "<BROWSER runtime=\"chrome.exe\">";
  ASSERT_NE(std::string::npos, config.find(chrome));
  config.replace(config.find(chrome), chrome.size(), "<BROWSER runtime=\"iexplore.exe\">");
  WriteWholeFile(configFile, config);

  SIde ide;
  StartIde(&ide, {{"VL_UNATTENDED", "1"}, {"VL_REGISTRY_FILE", registry}, {"VL_CHROME_USER_DATA_DIR", m_profile}});
  HWND frame = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (frame = FindWindow(L"XTPMainFrame", L"Vantrel")) && IsWindowVisible(frame); }, 30));
  PumpFor(3000);  // the trees loaded
  ASSERT_TRUE(EndSettingsSheet(frame, IDOK, L"chrome.exe"));
  EXPECT_NE(std::string::npos, ReadWholeFile(configFile).find(chrome));

  HWND settings = RecordIntoANewModule(frame, ide.pid, L"after reloads");
  ASSERT_TRUE(settings);
  wchar_t note[256] = {};
  GetWindowText(GetDlgItem(settings, kRecordBrowserNote), note, 256);
  EXPECT_EQ(std::wstring(L"您当前的测试浏览器是chrome，可在设置中切换浏览器"), note);  // LumbrelCh 340
  Screenshot("lumbrel_ide_record_settings_after_switch");

  // The start page recorded, then Stop.
  ClickMiddleOf(GetDlgItem(settings, kSettingsOk));
  HWND recording = AwaitWindowWith(ide.pid, kRecordList, 20);
  ASSERT_TRUE(recording);
  HWND list = GetDlgItem(recording, kRecordList);
  ASSERT_TRUE(WaitFor([&] { return SendMessage(list, LVM_GETITEMCOUNT, 0, 0) >= 1; }, 60));
  PumpFor(1000);
  ClickMiddleOf(GetDlgItem(recording, kRecordStop));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(recording); }, 20));
  PumpFor(3000);

  for (int cycle = 0; cycle < 20; ++cycle) ASSERT_TRUE(EndSettingsSheet(frame, IDOK)) << cycle;
  PumpFor(1000);
  const std::map<std::string, std::string> statuses = PlayTheOpenModule(frame, ide);
  EXPECT_EQ(1u, statuses.size());  // the start page's Open
  for (const auto& [step, last] : statuses) EXPECT_EQ("1", last) << "step " << step;

  ASSERT_TRUE(PostMessage(frame, WM_CLOSE, 0, 0));
  EXPECT_EQ(0, ide.Wait(30));
}

}  // namespace
