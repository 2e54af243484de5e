// Load on the local service over loopback, the way the clients talk to it: each
// request on a fresh connection. GET_MODULE_STEPS of a 500-step module and ADD_STEP
// are each compared with a trivial request (GET_SERVER_TIMESTAMP) of the same server
// in the same run, by mean latency, with 1 and with 32 concurrent clients. Every phase
// is bounded in count and time. Prints one RATIO line per comparison; the error count
// under 32 clients is reported as a RATIO line with goal 0.
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/request_signature.h"
#include "platform/base/url_codec.h"
#include "service/accounts/client_key.h"
#include "service/db/database.h"
#include "service/log.h"
#include "service/protocol/json_text.h"
#include "service/server.h"
#include "service/settings.h"

namespace {

constexpr int kSteps = 500;
constexpr int kMaxRequests = 3000;
constexpr double kMaxSeconds = 8.0;

struct SPhase {
  double mean_ms = 0;
  double p90_ms = 0;
  int requests = 0;
  int errors = 0;
};

std::string Envelope(const std::string& code, const Json::Value& body) {
  Json::Value request;
  request["head"]["application"] = code;
  request["body"] = body;
  return ToJson(request);
}

// The installation's key the requests are signed with.
const std::string& BenchKey() {
  static const std::string key = GenerateClientKey();
  return key;
}

// One signed request on a fresh connection; false on any failure.
bool Post(int port, const std::string& text) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(false);
  client.set_read_timeout(30, 0);
  httplib::Headers headers;
  for (const auto& [name, value] : SignRequest(BenchKey(), "POST", "/interf", Sha256Hex(text)))
    headers.emplace(name, value);
  auto result = client.Post("/interf", headers, text, "application/x-www-form-urlencoded");
  return result && result->status == 200 && result->body.find("\"code\":0,") != std::string::npos;
}

SPhase Run(int port, int clients, const std::string& text) {
  std::atomic<int> issued{0};
  std::atomic<int> errors{0};
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kMaxSeconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      while (issued.fetch_add(1) < kMaxRequests && std::chrono::steady_clock::now() < deadline) {
        auto start = std::chrono::steady_clock::now();
        if (!Post(port, text)) errors.fetch_add(1);
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        latencies[static_cast<size_t>(c)].push_back(took.count());
      }
    });
  }
  for (auto& t : threads) t.join();
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  SPhase phase;
  phase.requests = static_cast<int>(all.size());
  phase.errors = errors.load();
  double sum = 0;
  for (double v : all) sum += v;
  phase.mean_ms = all.empty() ? 0 : sum / static_cast<double>(all.size());
  phase.p90_ms = all.empty() ? 0 : all[all.size() * 9 / 10];
  return phase;
}

void Print(const char* name, int clients, const SPhase& p) {
  std::printf("%-18s clients %2d: %5d requests, mean %.3f ms, p90 %.3f ms, errors %d\n", name, clients, p.requests,
              p.mean_ms, p.p90_ms, p.errors);
}

// A step as a recording makes it: object path, object XML and picture references.
Json::Value RecordedStep(int64_t module, int i) {
  std::string name = "{6F9619FF-8B86-D011-B42D-00C04FC9" + std::to_string(1000 + i) + "}";
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><Root version=\"6.0\"><Object "
      "type=\"Web\" class=\"Browser\" name=\"b\"><Object type=\"Web\" class=\"Page\" name=\"p\"><Object "
      "type=\"Web\" class=\"WebEdit\" name=\"" +
      name + "\" identtype=\"0\" ObjImage=\"Object2024010112000" + std::to_string(i) +
      ".jpg\" BgImage=\"Bg2024010112000" + std::to_string(i) +
      ".jpg\"><Properties><item name=\"html tag\" value=\"INPUT\" match=\"1\" pattern=\"0\"/><item "
      "name=\"xpath\" value=\"&quot;//input[@id='field" +
      std::to_string(i) +
      "']&quot;\" match=\"0\" pattern=\"0\"/><item name=\"index\" value=\"0\" match=\"0\" "
      "pattern=\"0\"/></Properties></Object></Object></Object></Root>";
  Json::Value b;
  b["module_id"] = std::to_string(module);
  b["object_type"] = "0";
  b["name"] = name;
  b["class"] = "WebEdit";
  b["text"] = "field " + std::to_string(i);
  b["method_en"] = "Set";
  b["method_zh"] = "Js输入";
  b["params"] = "value number " + std::to_string(i);
  b["bg_image"] = UrlEncode("http://127.0.0.1:18765/files/" + std::to_string(2 * i) + "-Bg20240101.jpg");
  b["image"] = UrlEncode("http://127.0.0.1:18765/files/" + std::to_string(2 * i + 1) + "-Object20240101.jpg");
  b["object"] = UrlEncode("Browser(\"b\").Page(\"p\").WebEdit(\"" + name + "\").");
  b["xml"] = UrlEncode(xml);
  return b;
}

}  // namespace

int main() {
  TuneAllocatorForLargeReplies();  // as the service program does
  CServiceLog::Instance().SetLevel(ELogLevel::Error);
  char folder_template[] = "/tmp/vl-bench-service-XXXXXX";
  std::filesystem::path folder = mkdtemp(folder_template);
  int status = 0;
  {
    CServiceSettings settings;
    settings.files_dir = (folder / "files").string();
    CDatabase db((folder / "bench.db").string());
    SServerConfig config;
    config.port = 0;
    config.threads = 64;
    CServiceServer server(db, settings, BenchKey(), config);
    int port = server.Bind();
    if (port <= 0) {
      std::fprintf(stderr, "cannot bind\n");
      return 1;
    }
    std::thread serving([&server] { server.Serve(); });
    while (!server.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    int64_t module = 0, other = 0;
    db.Write([&](CConnection& conn) {
      CStatement(conn, "INSERT INTO projects (name, created_at) VALUES ('bench', 0)").Run();
      int64_t project = conn.LastInsertId();
      for (int64_t* id : {&module, &other}) {
        CStatement(conn, "INSERT INTO modules (project_id, type, name, position) VALUES (?, 0, 'm', 1)")
            .Bind(project)
            .Run();
        *id = conn.LastInsertId();
      }
    });
    for (int i = 0; i < kSteps; ++i) {
      if (!Post(port, Envelope("ADD_STEP", RecordedStep(module, i)))) {
        std::fprintf(stderr, "setup failed\n");
        return 1;
      }
    }
    Json::Value steps_body;
    steps_body["module_id"] = std::to_string(module);
    const std::string trivial = Envelope("GET_SERVER_TIMESTAMP", Json::Value(Json::objectValue));
    const std::string module_steps = Envelope("GET_MODULE_STEPS", steps_body);
    const std::string add_step = Envelope("ADD_STEP", RecordedStep(other, 0));

    int errors32 = 0;
    std::vector<std::string> ratios;
    for (int clients : {1, 32}) {
      Run(port, clients, trivial);  // warm up connections, threads and caches
      SPhase base = Run(port, clients, trivial);
      SPhase read = Run(port, clients, module_steps);
      SPhase write = Run(port, clients, add_step);
      Print("trivial", clients, base);
      Print("GET_MODULE_STEPS", clients, read);
      Print("ADD_STEP", clients, write);
      if (clients == 32) errors32 = base.errors + read.errors + write.errors;
      char line[160];
      std::snprintf(line, sizeof line, "RATIO service_module_steps_500_c%d %.2f goal 3", clients,
                    read.mean_ms / base.mean_ms);
      ratios.push_back(line);
      std::snprintf(line, sizeof line, "RATIO service_add_step_c%d %.2f goal 3", clients, write.mean_ms / base.mean_ms);
      ratios.push_back(line);
    }
    server.Stop();
    serving.join();
    for (const std::string& line : ratios) std::printf("%s\n", line.c_str());
    std::printf("RATIO service_errors_32_clients %d goal 0\n", errors32);
  }
  std::filesystem::remove_all(folder);
  return status;
}
