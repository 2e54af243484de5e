// The step list of a flow node against the same requests and downloads made bare: a node of
// 200 steps of every page kind, with pictures and stored settings, the picture cache emptied
// before each run; the dialog opens, shows rows 0 to 199 and closes. Runs alternate; medians
// of 5. Needs a display (xvfb-run).
#include <wx/image.h>
#include <wx/mstream.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/common/benchutil.h"
#include "client/common/file/fileutil.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/common/text/urlcodec.h"
#include "client/ide/vantrel/stepparams/stepparamsdlg.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"

namespace {

const int kSteps = 200;
const int kRuns = 5;
const char* const kMethods[] = {"Set",        "Sleep", "Output",    "CheckProperty",
                                "CheckExist", "Close", "SimuClick", "KeyInput"};

Json::Value Ask(const char* code, const CJsonObjectText& body) {
  std::wstring text;
  CInterfManager::GetInstance()->PostData(MakeServerRequest(code, body), text);
  CServerReply reply;
  reply.Parse(text);
  return reply.GetBody();
}

std::wstring Post(const char* code, const CJsonObjectText& body) {
  std::wstring text;
  CInterfManager::GetInstance()->PostData(MakeServerRequest(code, body), text);
  return text;
}

double Seconds(const std::function<void()>& run) {
  DeleteFolder(Utf8ToWide(ThisModuleFolder()) + L"/cache");
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  const auto display = DisplayIfNone();
  if (!UiEnsureApp()) {
    printf("no display\n");
    return 1;
  }
  ClearProxyEnvironment();
  CLocalService service(true);
  WriteTestConfig(service.BaseUrl());
  HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "en");
  AfxSetResourceHandle(library);

  wxImage image(120, 60);
  image.SetRGB(wxRect(0, 0, 120, 60), 40, 90, 200);
  wxMemoryOutputStream out;
  image.SaveFile(out, wxBITMAP_TYPE_PNG);
  std::string png(out.GetSize(), '\0');
  out.CopyTo(png.data(), png.size());
  CRawHttpServer pictures([&](const SRecordedRequest&) { return CRawHttpServer::Reply(200, png); });

  // The module, its steps with pictures, and a node playing it in the demo flow.
  const std::wstring moduleId = JsonValueText(Ask("ADD_MODULE", CJsonObjectText()
                                                                    .Add("project_id", "1")
                                                                    .Add("parent_id", "0")
                                                                    .Add("type", "0")
                                                                    .Add("name", "bench")
                                                                    .AddNumberText("position", 99))["id"]);
  std::vector<std::wstring> stepIds, methods;
  for (int i = 0; i < kSteps; ++i) {
    const std::string method = kMethods[i % 8];
    const std::wstring picture =
        L"http://127.0.0.1:" + std::to_wstring(pictures.Port()) + L"/p/" + std::to_wstring(i) + L".png";
    stepIds.push_back(JsonValueText(Ask("ADD_STEP", CJsonObjectText()
                                                        .Add("module_id", moduleId)
                                                        .Add("object_type", "0")
                                                        .Add("name", "o")
                                                        .Add("class", "WebEdit")
                                                        .Add("text", "")
                                                        .Add("method_en", method)
                                                        .Add("method_zh", "")
                                                        .Add("params", "outertext|v|0")
                                                        .Add("bg_image", "")
                                                        .Add("image", UrlEncodeText(picture))
                                                        .Add("object", "")
                                                        .Add("xml", ""))["id"]));
    methods.push_back(Utf8ToWide(method));
  }
  std::wstring flowId;
  for (const Json::Value& flow : Ask("GET_CASE_FLOWS", CJsonObjectText().Add("case_id", "2")))
    flowId = JsonValueText(flow["id"]);
  const std::wstring nodeId = JsonValueText(Ask("ADD_FLOW_MODULE", CJsonObjectText()
                                                                       .Add("flow_id", flowId)
                                                                       .Add("module_id", moduleId)
                                                                       .AddNumberText("pos_x", 500)
                                                                       .AddNumberText("pos_y", 10)
                                                                       .AddNumberText("color", 0))["id"]);
  Ask("ADD_NODE_PARAMS", CJsonObjectText().Add("node_id", nodeId).Add("module_id", moduleId));
  for (size_t i = 0; i < stepIds.size(); ++i)
    if (methods[i] == L"Set" || methods[i] == L"KeyInput")
      Ask("UPDATE_STEP_INPUT_CONFIG", CJsonObjectText()
                                          .Add("node_id", nodeId)
                                          .Add("step_id", stepIds[i])
                                          .AddNumberText("input_type", 0)
                                          .Add("constant", "stored")
                                          .AddNumberText("dt_id", -1));

  auto dialog = [&] {
    CStepParamsDlg dlg;
    dlg.SetNodeId(nodeId);
    dlg.SetModuleId(moduleId);
    dlg.SetFlowId(flowId);
    dlg.Create();
    dlg.OnInitDialog();
    for (int row = 0; row < kSteps; ++row) dlg.OnStepSelected(row);
  };
  // What the dialog asks for, in its order, without windows.
  auto bare = [&] {
    Post("GET_MODULE_STEPS", CJsonObjectText().Add("module_id", moduleId));
    const std::wstring cache = Utf8ToWide(ThisModuleFolder()) + L"/cache";
    mkdir(WideToUtf8(cache).c_str(), 0755);
    for (int i = 0; i < kSteps; ++i)
      CInterfManager::GetInstance()->DownLoadFile(
          L"http://127.0.0.1:" + std::to_wstring(pictures.Port()) + L"/p/" + std::to_wstring(i) + L".png",
          cache + L"/" + std::to_wstring(i) + L".png");
    Post("GET_FLOW_DATA", CJsonObjectText().Add("flow_id", flowId));
    auto load = [&](int row) {
      const std::wstring& m = methods[row];
      CJsonObjectText nodeStep;
      nodeStep.Add("node_id", nodeId).Add("step_id", stepIds[row]);
      if (m == L"Output") {
        Post("GET_STEP_OUTPUT_CONFIG", nodeStep);
        return;
      }
      const char* code = m == L"Set" || m == L"KeyInput" || m == L"Sleep" ? "GET_STEP_INPUT_CONFIG"
                         : m == L"CheckProperty"                          ? "GET_STEP_CHECK_CONFIG"
                         : m == L"Close"                                  ? "GET_STEP_CLOSE_CONFIG"
                                                                          : nullptr;
      if (!code) return;
      Post("GET_CASE_FLOWS_BY_NODE_ID", CJsonObjectText().Add("node_id", nodeId));
      Post(code, nodeStep);
    };
    load(0);
    for (int row = 0; row < kSteps; ++row) load(row);
  };
  std::vector<double> withDialog, withoutDialog;
  for (int run = 0; run < kRuns; ++run) {
    withDialog.push_back(Seconds(dialog));
    withoutDialog.push_back(Seconds(bare));
  }
  const double d = Median(withDialog), b = Median(withoutDialog);
  printf("step list:  %8.1f ms (median of %d)\n", d * 1e3, kRuns);
  printf("bare:       %8.1f ms (median of %d)\n", b * 1e3, kRuns);
  printf("RATIO step_dialogs %.2f goal 1.5\n", d / b);
  AfxSetResourceHandle(nullptr);
  FreeResourceLibrary(library);
  return 0;
}
