// One Set step of a WebEdit (literal text, the element there at once) through
// CElementAction in headed Chromium with our extension against the local service, vs. the
// same step done bare in the same run: the bridge commands the step sent, replayed as ready
// texts through ICalvorCom::SendJson, plus its service calls (picture upload and
// UPDATE_NODE_STEP_STATUS) through CInterfManager. Rounds alternate, so the machine's load
// falls on both alike. The step's pointer glides onto the element as a hand would (ten
// moves 10 ms apart): that prescribed pause is taken off the step. Beyond it the pointer
// waits only, and at most 100 ms, for the page to see a move when the viewport's origin was
// estimated, which after the first round it no longer is. Prints the medians and one RATIO line.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/benchutil.h"
#include "client/common/config/runconfig.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/web/calvor/testkit/testkit.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/action/sendinput.h"
#include "client/web/ferrund/action/steppicture.h"
#include "client/web/ferrund/action/stepreports.h"
#include "client/web/ferrund/app/ferrundapp.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/data/objectlib.h"
#include "client/web/ferrund/data/testing/loginlibrary.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "client/web/webcommon/chrome/chromejson.h"
#include "client/web/webcommon/chrome/icalvorcom.h"
#include "platform/base/wide.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmUp = 3;
constexpr int kRounds = 15;
// The Chrome bridge listens on a fixed port: one user of it at a time on this machine.
const char kBridgeLock[] = "/tmp/vl-bridge-30755.lock";

// The "call" of a bridge request text.
std::string CallOf(const std::string& request) {
  Json::Value parsed;
  return ParseJsonObject(request, &parsed) ? parsed["call"].asString() : std::string("?");
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The WebEdit's data object beneath its browser and page, bound to the step of the node
// whose module holds an object of that name.
struct StepObjects {
  std::shared_ptr<CObjectData> browser, page, edit;
};

bool BindStep(StepObjects* objects) {
  // The demo case's first node runs the log-in module; its id depends on the seed's order.
  for (int node = 1; node <= 20; ++node) {
    FerrundApp().SetNodeID(std::to_wstring(node));
    CObjectData::ForgetStepAnswers();
    objects->browser = std::make_shared<CObjectData>(L"Browser");
    objects->browser->Init(L"Demo");
    objects->page = std::make_shared<CObjectData>(L"Page");
    objects->page->Init(objects->browser, L"Login");
    objects->edit = std::make_shared<CObjectData>(L"WebEdit");
    objects->edit->Init(objects->page, L"username");
    if (!objects->edit->GetStepID().empty() && objects->edit->IsBound()) return true;
  }
  return false;
}

}  // namespace

int main() {
  int lock = ::open(kBridgeLock, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
    std::fprintf(stderr, "bench_chrome_step: cannot take %s\n", kBridgeLock);
    return 1;
  }
  std::unique_ptr<CPrivateDisplay> display;
  if (!std::getenv("DISPLAY")) display = std::make_unique<CPrivateDisplay>();
  ::unsetenv("VL_CHROME_HEADLESS");
  ClearProxyEnvironment();
  CLocalService service(true);
  WriteTestConfig(service.BaseUrl());
  CRunConfig::GetInstance()->Load(L"1");
  CRunConfig::GetInstance()->SetUserId(L"1");
  FerrundApp().SetBrowserType(L"chrome.exe");

  // The package's bridge, as the step's code takes it.
  CCalvorManager* loader = CCalvorManager::GetInstance();
  ICalvorCom* bridge = loader->GetBridgeObject();
  if (!bridge || FAILED(bridge->StartServer(0))) {
    std::fprintf(stderr, "bench_chrome_step: the bridge cannot serve its port\n");
    return 1;
  }
  calvor_testkit::Chromium chromium(VL_STAGE_DIR, service.BaseUrl() + "/demo/login.html", {}, false);
  if (!chromium.started() ||
      !calvor_testkit::WaitUntil([&] { return CChromeCommon::WaitConnected(loader) != FALSE; },
                                 std::chrono::seconds(30)) ||
      !CChromeCommon::WaitDocReady(loader, 20000)) {
    std::fprintf(stderr, "bench_chrome_step: headed Chromium with the extension did not come up\n");
    return 1;
  }

  char libraryPath[] = "/tmp/vl-bench-library-XXXXXX";
  int libraryFile = ::mkstemp(libraryPath);
  if (libraryFile < 0 ||
      ::write(libraryFile, kLoginLibrary, sizeof kLoginLibrary - 1) != static_cast<ssize_t>(sizeof kLoginLibrary - 1)) {
    std::fprintf(stderr, "bench_chrome_step: cannot write the object library\n");
    return 1;
  }
  ::close(libraryFile);
  HRESULT loaded = CObjectLibManager::GetInstance()->LoadXmlFile(libraryPath);
  ::unlink(libraryPath);
  StepObjects objects;
  if (FAILED(loaded) || !BindStep(&objects)) {
    std::fprintf(stderr, "bench_chrome_step: the service holds no step for the log-in field\n");
    return 1;
  }

  // The bare step's ready parts: a picture of the tab like the step's, and the status request.
  std::wstring picture;
  for (int attempt = 0; attempt < 3 && picture.empty(); ++attempt) {
    StepPicture taken = TakeChromePicture(CCalvorManager::GetInstance(), RECT{});
    if (taken) picture = taken();
  }
  if (picture.empty()) {
    std::fprintf(stderr, "bench_chrome_step: no picture of the tab\n");
    return 1;
  }
  CInterfManager* interf = CInterfManager::GetInstance();
  const std::wstring statusRequest =
      MakeServerRequest("UPDATE_NODE_STEP_STATUS", CJsonObjectText()
                                                       .Add("node_id", FerrundApp().GetNodeID())
                                                       .Add("step_id", objects.edit->GetStepID())
                                                       .Add("user_id", L"1")
                                                       .AddNumberText("runtime_status", 1)
                                                       .Add("runtime_shot", L""));

  std::vector<std::string> sent;
  loader->SetExchangeObserver([&sent](const std::string& request, const std::string&) { sent.push_back(request); });
  std::vector<double> stepTimes, bareTimes, serviceTimes;
  std::map<std::string, std::vector<double>> commandTimes;  // of the bare replay, by call
  size_t commands = 0;
  int skipped = 0;
  for (int round = 0; round < kWarmUp + kRounds + skipped && skipped <= kRounds / 3; ++round) {
    sent.clear();
    const std::wstring text = L"tester" + std::to_wstring(round);
    Clock::time_point start = Clock::now();
    HRESULT hr = CElementAction::Set(objects.edit.get(), text, L"");
    step_reports::Flush();  // the step's report, sent while a next step would play, is counted too
    const double step = MillisecondsSince(start);
    std::wstring value;
    if (FAILED(hr) || !CChromeCommon::QueryElementAttr(loader, L"\"//input[@id='username']\"", L"value", &value) ||
        value != text) {
      std::fprintf(stderr, "bench_chrome_step: the step did not set the field\n");
      return 1;
    }

    const std::vector<std::string> replay = sent;
    std::vector<CComBSTR> ready;
    for (const std::string& request : replay) ready.emplace_back(Utf8ToWide(request));
    std::vector<double> each(ready.size());
    std::string failure;
    start = Clock::now();
    for (size_t i = 0; i < ready.size(); ++i) {
      Clock::time_point sentAt = Clock::now();
      CComBSTR reply;
      HRESULT sentHr = bridge->SendJson(ready[i], &reply);
      each[i] = MillisecondsSince(sentAt);
      if (FAILED(sentHr) && failure.empty()) failure = CallOf(replay[i]);
    }
    Clock::time_point serviceStart = Clock::now();
    std::wstring uploaded, status;
    if (!interf->UploadFile(picture, uploaded) || !interf->PostData(statusRequest, status)) failure = "a service call";
    const double service = MillisecondsSince(serviceStart);
    const double bare = MillisecondsSince(start);
    // A command that got no reply leaves a replay that did less than the step: not counted.
    if (!failure.empty()) {
      std::fprintf(stderr, "bench_chrome_step: round %d not counted: the replayed %s failed\n", round, failure.c_str());
      ++skipped;
      continue;
    }
    if (round < kWarmUp) continue;
    stepTimes.push_back(step);
    bareTimes.push_back(bare);
    serviceTimes.push_back(service);
    for (size_t i = 0; i < replay.size(); ++i) commandTimes[CallOf(replay[i])].push_back(each[i]);
    commands = replay.size();
  }
  loader->SetExchangeObserver(nullptr);
  DeleteStepPicture(picture);
  bridge->StopServer();
  if (skipped > kRounds / 3) {
    std::fprintf(stderr, "bench_chrome_step: too many replays failed\n");
    return 1;
  }

  const double glide = CSendInput::kGlideSteps * CSendInput::kGlidePauseMs;
  const double step = Median(stepTimes) - glide, bare = Median(bareTimes);
  std::printf("bare replay, median of each call (ms):");
  for (const auto& [call, times] : commandTimes) std::printf(" %s %.1f", call.c_str(), Median(times));
  std::printf("; upload + status %.1f\n", Median(serviceTimes));
  std::printf("Set step through CElementAction:            %8.1f ms (median of %zu, less the %.0f ms glide)\n", step,
              stepTimes.size(), glide);
  std::printf("its %zu commands replayed + 2 service calls: %8.1f ms (median of %zu)\n", commands, bare,
              bareTimes.size());
  std::printf("RATIO chrome_step %.2f goal 1.5\n", step / bare);
  return 0;
}
