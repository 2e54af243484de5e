// Loading a module tree of 5,000 items (folders and modules over six levels, seeded on the
// local service before timing): the module pane from StartLoader() to its last level shown,
// against the same GET_MODULES requests through CInterfManager filling a bare wxTreeCtrl.
// Medians of 5 alternating runs. Prints one RATIO line.
#include <json/reader.h>
#include <json/value.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/benchutil.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/explorer/modulepane.h"
#include "platform/base/wide.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"

using Clock = std::chrono::steady_clock;

namespace {

Json::Value Ask(const char* code, const CJsonObjectText& body) {
  std::wstring reply;
  Json::Value root;
  if (CInterfManager::GetInstance()->PostData(MakeServerRequest(code, body), reply)) ParseJsonText(reply, &root);
  return root["body"];
}

std::string AddModule(const std::string& parent, int type, int index) {
  CJsonObjectText body;
  body.Add("project_id", "1")
      .Add("parent_id", parent)
      .AddNumberText("type", type)
      .Add("name", (type == 2 ? "folder " : "module ") + std::to_string(index))
      .Add("position", std::to_string(index) + ".000000");
  return WideToUtf8(JsonValueText(Ask("ADD_MODULE", body)["id"]));
}

// Five levels of folders, three per folder, and the modules in the deepest ones: 5,000 items.
void Seed() {
  std::vector<std::string> level{"0"};
  int items = 0;
  for (int depth = 0; depth < 5; ++depth) {
    std::vector<std::string> next;
    for (const std::string& parent : level)
      for (int i = 0; i < 3; ++i, ++items) next.push_back(AddModule(parent, 2, i));
    level = next;
  }
  for (int i = 0; items < 5000; ++i, ++items) AddModule(level[i % level.size()], 0, i);
}

// The baseline: one GET_MODULES per folder, depth first, into a plain tree.
void FillBare(wxTreeCtrl* tree, const wxTreeItemId& parent, const std::string& parentId) {
  Json::Value level = Ask("GET_MODULES", CJsonObjectText().Add("project_id", "1").Add("parent_id", parentId));
  for (const Json::Value& item : level) {
    wxTreeItemId child = tree->AppendItem(parent, wxString::FromUTF8(item["name"].asString()));
    if (item["type"].asString() == "2") FillBare(tree, child, item["id"].asString());
  }
}

}  // namespace

int main() {
  std::unique_ptr<CPrivateDisplay> display;
  if (!StartIdeBench("bench_trees", &display)) return 1;
  ClearProxyEnvironment();
  CLocalService service(true);
  WriteTestConfig(service.BaseUrl());
  Seed();
  SExplorerHost host;
  host.projectId = [] { return std::wstring(L"1"); };
  host.projectName = [] { return std::wstring(L"Demo project"); };
  std::vector<double> ours, bare;
  for (int round = 0; round < 5; ++round) {
    {
      wxFrame frame(nullptr, wxID_ANY, "ours", wxDefaultPosition, wxSize(400, 600));
      CModulePane* pane = new CModulePane(&frame, host);
      frame.Show();
      wxYield();
      auto start = Clock::now();
      pane->StartLoader();
      while (!pane->IsLoaded()) wxTheApp->Yield(true);
      pane->Update();
      ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    {
      wxFrame frame(nullptr, wxID_ANY, "bare", wxDefaultPosition, wxSize(400, 600));
      wxTreeCtrl* tree = new wxTreeCtrl(&frame, wxID_ANY);
      frame.Show();
      wxYield();
      auto start = Clock::now();
      FillBare(tree, tree->AddRoot("Demo project"), "0");
      tree->Expand(tree->GetRootItem());
      tree->Update();
      bare.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  const double o = Median(ours), b = Median(bare);
  std::printf("module pane load: median %.1f ms\n", o);
  std::printf("bare tree with the same requests: median %.1f ms\n", b);
  std::printf("RATIO trees_load %.2f goal 1.5\n", b > 0 ? o / b : 0.0);
  return 0;
}
