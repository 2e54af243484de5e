// Opening an action of 500 steps with JPEG pictures from the local service: the action view
// (GET_MODULE_STEPS, thumbnails from cache/ or downloaded, the first step's screen in the pane,
// grid and pane painted) against the same request and downloads made by hand and shown in a bare
// wxListCtrl with a wxImageList. Medians of 5 alternating runs, with cache/ empty and filled.
// Prints two RATIO lines.
#include <json/value.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/benchutil.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/common/text/urlcodec.h"
#include "client/ide/vantrel/action/actiondoc.h"
#include "client/ide/vantrel/action/actionview.h"
#include "client/ide/vantrel/action/steprecord.h"
#include "client/ide/vantrel/panes/panes.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSteps = 500;

void Paint(wxWindow* w) {
  w->Refresh();
  w->Update();
  wxYield();
}

std::wstring NewModule() {
  CJsonObjectText body;
  body.Add("project_id", "1").Add("parent_id", "0").Add("name", "bench").Add("type", "0").Add("position", "9");
  std::wstring reply;
  CServerReply parsed;
  if (!CInterfManager::GetInstance()->PostData(MakeServerRequest("ADD_MODULE", body), reply) || !parsed.Judge(reply))
    return std::wstring();
  return JsonValueText(parsed.GetBody()["id"]);
}

// The module's steps, each with a JPEG object picture of its own and a shared screen.
bool StoreSteps(const std::wstring& module, const std::string& seed) {
  fs::create_directories(seed + "/cache");
  SaveImageFile(CPixelBitmap(1280, 800, MakeArgb(255, 30, 90, 160)), seed + "/cache/screen.jpg", "image/jpeg", 80);
  CStepRequests requests(module, seed);
  for (int n = 0; n < kSteps; ++n) {
    std::string picture = seed + "/cache/obj" + std::to_string(n) + ".jpg";
    SaveImageFile(CPixelBitmap(160, 60, MakeArgb(255, n % 256, 80, 200)), picture, "image/jpeg", 80);
    StepData step;
    step.name = L"edit" + std::to_wstring(n);
    step.className = L"WebEdit";
    step.methodName = L"Set";
    step.displayName = L"输入";
    step.params = L"value " + std::to_wstring(n);
    step.bgImage = Utf8ToWide(seed + "/cache/screen.jpg");
    step.image = Utf8ToWide(picture);
    if (requests.AddStep(&step).empty()) return false;
  }
  return true;
}

double OpenWithView(const std::wstring& module, const std::string& folder) {
  auto start = Clock::now();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1000, 700));
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  auto* pane = new CActiveScreenPane(frame);
  CActionDoc document;
  document.SetModuleId(module);
  auto* view = new CActionView(frame, &document, pane, folder);
  sizer->Add(pane, 1, wxEXPAND);
  sizer->Add(view, 2, wxEXPAND);
  frame->SetSizer(sizer);
  frame->Show();
  frame->Layout();
  view->LoadSteps();
  Paint(frame);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  frame->Destroy();
  wxYield();
  return ms;
}

// The same request, downloads and pictures shown by hand in a bare list.
double OpenBare(const std::wstring& module, const std::string& folder) {
  auto start = Clock::now();
  std::wstring reply;
  CServerReply parsed;
  CInterfManager::GetInstance()->PostData(
      MakeServerRequest("GET_MODULE_STEPS", CJsonObjectText().Add("module_id", module)), reply);
  parsed.Parse(reply);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), wxSize(1000, 700));
  auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
  auto* images = new wxImageList(50, 50);
  list->AssignImageList(images, wxIMAGE_LIST_SMALL);
  for (const char* title : {"Operation", "Parameter", "Object"}) list->AppendColumn(title, wxLIST_FORMAT_CENTER, 200);
  const Json::Value& steps = parsed.GetBody();
  for (Json::ArrayIndex i = 0; i < steps.size(); ++i) {
    std::wstring image = UrlDecodeText(WideToUtf8(JsonValueText(steps[i]["image"])));
    std::string path = FetchStepPicture(folder, image);
    int icon = -1;
    wxImage shown;
    if (!path.empty() && shown.LoadFile(wxString::FromUTF8(path))) icon = images->Add(wxBitmap(shown.Scale(50, 50)));
    long row = list->InsertItem(static_cast<long>(i), JsonValueText(steps[i]["method_zh"]), icon);
    list->SetItem(row, 1, JsonValueText(steps[i]["params"]));
  }
  if (steps.size() > 0) FetchStepPicture(folder, UrlDecodeText(WideToUtf8(JsonValueText(steps[0]["bg_image"]))));
  frame->Show();
  Paint(frame);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  frame->Destroy();
  wxYield();
  return ms;
}

}  // namespace

int main() {
  std::unique_ptr<CPrivateDisplay> display;
  if (!StartIdeBench("bench_action_editor", &display)) return 1;
  wxInitAllImageHandlers();
  ClearProxyEnvironment();
  CLocalService service(true);
  WriteTestConfig(service.BaseUrl());
  std::wstring module = NewModule();
  const std::string root = MakeTempFolder();
  if (module.empty() || !StoreSteps(module, root + "/seed")) {
    std::fprintf(stderr, "bench_action_editor: the module could not be stored\n");
    return 1;
  }
  std::vector<double> viewCold, bareCold, viewWarm, bareWarm;
  for (int round = 0; round < 5; ++round) {
    std::string ours = root + "/view" + std::to_string(round), bare = root + "/bare" + std::to_string(round);
    viewCold.push_back(OpenWithView(module, ours));
    bareCold.push_back(OpenBare(module, bare));
    viewWarm.push_back(OpenWithView(module, ours));
    bareWarm.push_back(OpenBare(module, bare));
  }
  std::printf("cold: view median %.1f ms, bare list median %.1f ms\n", Median(viewCold), Median(bareCold));
  std::printf("warm: view median %.1f ms, bare list median %.1f ms\n", Median(viewWarm), Median(bareWarm));
  std::printf("RATIO action_editor_open_cold %.2f goal 2\n", Median(viewCold) / Median(bareCold));
  std::printf("RATIO action_editor_open_warm %.2f goal 2\n", Median(viewWarm) / Median(bareWarm));
  fs::remove_all(root);
  return 0;
}
