// Opening a case of 20 flows × 50 nodes with 26 columns each: LoadCase until the view is
// painted, against the same 41 requests through CInterfManager plus 1,000 nodes and their
// connections drawn on a bare wxScrolledCanvas. Medians of 7 alternating runs against the
// local service. Prints one RATIO line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>
#include <json/writer.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

#include "bench/common/benchutil.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/caseview/caseview.h"
#include "platform/base/wide.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"

using Clock = std::chrono::steady_clock;

namespace {

const int kFlows = 20, kNodes = 50, kColumns = 26;

std::wstring Post(const std::string& code, const Json::Value& body) {
  Json::Value request;
  request["head"]["application"] = code;
  request["body"] = body;
  std::wstring reply;
  CInterfManager::GetInstance()->PostData(Utf8ToWide(Json::writeString(Json::StreamWriterBuilder(), request)), reply);
  return reply;
}

std::string NewId(const std::string& code, const Json::Value& body) {
  Json::Value root;
  ParseJsonText(Post(code, body), &root);
  return root["body"]["id"].asString();
}

std::string MakeCase() {
  Json::Value item;
  item["project_id"] = "1";
  item["parent_id"] = "0";
  item["type"] = "0";
  item["name"] = "bench module";
  item["position"] = "50";
  const std::string module = NewId("ADD_MODULE", item);
  item["type"] = "1";
  item["name"] = "bench case";
  const std::string caseId = NewId("ADD_CASE", item);
  for (int f = 0; f < kFlows; ++f) {
    Json::Value flow;
    flow["case_id"] = caseId;
    flow["name"] = "flow " + std::to_string(f);
    flow["position"] = std::to_string(f);
    const std::string flowId = NewId("ADD_CASE_FLOW", flow);
    for (int c = 0; c < kColumns; ++c) {
      Json::Value column;
      column["flow_id"] = flowId;
      column["key"] = std::string(1, char('A' + c));
      column["value"] = "value " + std::to_string(c);
      column["pos"] = std::to_string(c);
      Post("ADD_FLOW_DATATABLE", column);
    }
    for (int n = 0; n < kNodes; ++n) {
      Json::Value node;
      node["flow_id"] = flowId;
      node["module_id"] = module;
      node["pos_x"] = std::to_string(10 + 100 * n);
      node["pos_y"] = "10";
      node["color"] = "15630336";
      Post("ADD_FLOW_MODULE", node);
    }
  }
  return caseId;
}

// The same requests, and the nodes drawn as rectangles joined by lines.
void BareLoad(wxFrame* frame, const std::string& caseId) {
  Json::Value body;
  body["case_id"] = caseId;
  Json::Value flows;
  ParseJsonText(Post("GET_CASE_FLOWS", body), &flows);
  std::vector<Json::Value> nodeLists;
  for (const Json::Value& flow : flows["body"]) {
    Json::Value byFlow;
    byFlow["flow_id"] = flow["id"];
    Post("GET_FLOW_DATA", byFlow);
    Json::Value nodes;
    ParseJsonText(Post("GET_FLOW_NODES", byFlow), &nodes);
    nodeLists.push_back(nodes["body"]);
  }
  auto* canvas = new wxScrolledCanvas(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
  canvas->SetVirtualSize(6000, 160 * kFlows + 1000);
  canvas->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
    wxPaintDC dc(canvas);
    for (size_t f = 0; f < nodeLists.size(); ++f) {
      int previous = -1;
      for (const Json::Value& node : nodeLists[f]) {
        const int x = std::atoi(node["pos_x"].asCString()), y = int(160 * f) + 10;
        dc.DrawRectangle(x, y, 80, 40);
        if (previous >= 0) dc.DrawLine(previous + 80, y + 20, x, y + 20);
        previous = x;
      }
    }
  });
  canvas->Refresh();
  canvas->Update();
  wxYield();
  canvas->Destroy();
}

}  // namespace

int main() {
  std::unique_ptr<CPrivateDisplay> display;
  if (!StartIdeBench("bench_case_view", &display)) return 1;
  ClearProxyEnvironment();
  CLocalService service(true);
  WriteTestConfig(service.BaseUrl());
  const std::string caseId = MakeCase();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1200, 800));
  frame->Show();
  std::vector<double> ours, bare;
  for (int round = 0; round < 7; ++round) {
    {
      auto start = Clock::now();
      CCaseDoc document;
      document.SetCaseId(Utf8ToWide(caseId));
      auto* view = new CCaseView(frame, &document);
      view->SetSize(frame->GetClientSize());
      view->LoadCase();
      view->Refresh();
      view->Update();
      wxYield();
      ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      view->Destroy();
      wxYield();
    }
    {
      auto start = Clock::now();
      BareLoad(frame, caseId);
      bare.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  frame->Destroy();
  const double o = Median(ours), b = Median(bare);
  std::printf("case view load and paint: median %.1f ms\n", o);
  std::printf("bare requests and drawing: median %.1f ms\n", b);
  std::printf("RATIO case_view %.2f goal 1.5\n", b > 0 ? o / b : 0.0);
  return 0;
}
