// Load on the local service over loopback, the way the clients talk to it: each
// request on a fresh connection. GET_MODULE_STEPS of a 500-step module and ADD_STEP
// are each compared with a trivial request (GET_SERVER_TIMESTAMP) of the same server
// in the same run, by mean latency, with 1 and with 32 concurrent clients. Every phase
// is bounded in count and time. Prints one RATIO line per comparison; the error count
// under 32 clients is reported as a RATIO line with goal 0.
//
// Then: GET /version while 1,500 clients trickle their heads, against an idle
// service; a report page and its JSON of 4,000 nodes against 1,000, per node (linear
// is 1); and the time a start listing one node 200,000 times takes to be refused.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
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

// The signature headers of a POST of `body` to `path`.
httplib::Headers Signed(const std::string& path, const std::string& body) {
  httplib::Headers headers;
  for (const auto& [name, value] : SignRequest(BenchKey(), "POST", path, Sha256Hex(body))) headers.emplace(name, value);
  return headers;
}

// One signed request on a fresh connection; false on any failure.
bool Post(int port, const std::string& text) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(false);
  client.set_read_timeout(30, 0);
  auto result = client.Post("/interf", Signed("/interf", text), text, "application/x-www-form-urlencoded");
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

// A line of /proc/self/status in MiB ("VmRSS", "VmHWM"); 0 when unreadable.
double StatusMiB(const char* field) {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  double kib = 0;
  const size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') kib = std::atof(line + length + 1);
  std::fclose(status);
  return kib / 1024;
}

double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Mean milliseconds of GET /version on a fresh connection, over 20 requests.
double VersionMs(int port) {
  double total = 0;
  for (int i = 0; i < 20; ++i) {
    total += Seconds([port] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(false);
      client.set_read_timeout(30, 0);
      client.Get("/version");
    });
  }
  return total / 20 * 1000;
}

// Connections that have sent part of a head and keep it open.
std::vector<int> SlowHeads(int port, int count) {
  std::vector<int> fds;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const char head[] = "GET /version HTTP/1.1\r\nHost: x\r\nX-Slow: 1\r\n";
  for (int i = 0; i < count; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) break;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        send(fd, head, sizeof head - 1, MSG_NOSIGNAL) <= 0) {
      close(fd);
      break;
    }
    fds.push_back(fd);
  }
  return fds;
}

struct SReportRun {
  std::string path;     // of the report page
  std::string listing;  // the start of a run request up to its list of nodes
  int64_t node = 0;     // the first node
};

// A report of that many nodes of one flow.
SReportRun ReportOf(int port, CDatabase& db, int nodes) {
  SReportRun run;
  int64_t project = 0, case_id = 0, flow = 0;
  std::string list;
  db.Write([&](CConnection& conn) {
    CStatement(conn, "INSERT INTO projects (name, created_at) VALUES ('report', 0)").Run();
    project = conn.LastInsertId();
    CStatement(conn, "INSERT INTO modules (project_id, type, name, position) VALUES (?, 0, 'm', 1)")
        .Bind(project)
        .Run();
    int64_t module = conn.LastInsertId();
    for (int i = 0; i < 5; ++i)
      CStatement(conn,
                 "INSERT INTO steps (module_id, object_type, name, class, text, method_en, method_zh, params, "
                 "bg_image, image, object, xml, position) VALUES (?, 0, 'o', 'WebEdit', '', 'Set', '', 'x', '', '', "
                 "'', '', ?)")
          .Bind(module, i)
          .Run();
    CStatement(conn, "INSERT INTO cases (project_id, type, name, position) VALUES (?, 1, 'c', 1)").Bind(project).Run();
    case_id = conn.LastInsertId();
    CStatement(conn, "INSERT INTO flows (case_id, name, position) VALUES (?, 'f', 1)").Bind(case_id).Run();
    flow = conn.LastInsertId();
    for (int i = 0; i < nodes; ++i) {
      CStatement(conn, "INSERT INTO nodes (flow_id, module_id, pos_x, pos_y, color) VALUES (?, ?, ?, 10, 0)")
          .Bind(flow, module, i)
          .Run();
      list += (i ? "," : "") + std::to_string(conn.LastInsertId());
      if (i == 0) run.node = conn.LastInsertId();
    }
  });
  run.listing = "{\"project_id\":\"" + std::to_string(project) + "\",\"run_id\":\"r" + std::to_string(nodes) +
                "\",\"runcases\":[{\"testcase\":\"" + std::to_string(case_id) + "\",\"testflows\":[{\"testflow\":\"" +
                std::to_string(flow) + "\",\"testnodes\":[";
  std::string request = run.listing + list + "]}]}]}";
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(60, 0);
  auto result = client.Post("/report/end", Signed("/report/end", request), request, "application/json");
  Json::Value reply;
  if (!result || !ParseJson(result->body, &reply)) return run;
  std::string url = reply["url"].asString();
  size_t path = url.find("/report/");
  if (path != std::string::npos) run.path = url.substr(path);
  return run;
}

// Seconds per node to fetch the report at the path (page, or JSON); `*fetched` says whether
// every fetch was answered 200.
double ReportSecondsPerNode(int port, const std::string& path, int nodes, bool* fetched) {
  *fetched = !path.empty();
  return Seconds([&] {
           for (int i = 0; i < 3; ++i) {
             httplib::Client client("127.0.0.1", port);
             client.set_read_timeout(60, 0);
             auto result = client.Get(path.c_str());
             *fetched = *fetched && result && result->status == 200;
           }
         }) /
         3 / nodes;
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

    double idle_ms = VersionMs(port);
    std::vector<int> slow = SlowHeads(port, 1500);
    double slow_ms = VersionMs(port);
    std::printf("GET /version: %.3f ms idle, %.3f ms with %zu slow clients\n", idle_ms, slow_ms, slow.size());
    for (int fd : slow) close(fd);
    char line[160];
    std::snprintf(line, sizeof line, "RATIO service_version_1500_slow_clients %.2f goal 3", slow_ms / idle_ms);
    ratios.push_back(line);

    const double rss_before = StatusMiB("VmRSS");
    SReportRun small = ReportOf(port, db, 1000);
    SReportRun large = ReportOf(port, db, 4000);
    for (const char* format : {"", "&format=json"}) {  // after the address's token
      bool fetched_small = false, fetched_large = false;
      double per_small = ReportSecondsPerNode(port, small.path + format, 1000, &fetched_small);
      double per_large = ReportSecondsPerNode(port, large.path + format, 4000, &fetched_large);
      if (!fetched_small || !fetched_large) {
        std::fprintf(stderr, "a report%s was not fetched\n", format);
        status = 1;
      }
      std::printf("report%s: %.1f us per node of 1,000, %.1f us per node of 4,000\n", format, per_small * 1e6,
                  per_large * 1e6);
      std::snprintf(line, sizeof line, "RATIO service_report%s_per_node_4000_vs_1000 %.2f goal 1.5",
                    *format ? "_json" : "_page", per_large / per_small);
      ratios.push_back(line);
    }
    std::string flood = small.listing;
    const std::string node = std::to_string(small.node);
    for (int i = 0; i < 200000; ++i) flood += (i ? ",\"" : "\"") + node + "\"";
    flood += "]}]}]}";
    std::string refusal;
    double refused_s = Seconds([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(60, 0);
      auto result = client.Post("/report/start", Signed("/report/start", flood), flood, "application/json");
      if (result) refusal = result->body;
    });
    std::printf("report start listing one node 200,000 times (%zu bytes): %.1f ms, %s\n", flood.size(),
                refused_s * 1000, refusal.c_str());

    const double rss_after = StatusMiB("VmRSS");
    std::printf("resident memory: %.1f MiB before the reports, %.1f MiB after, peak %.1f MiB\n", rss_before, rss_after,
                StatusMiB("VmHWM"));
    std::snprintf(line, sizeof line, "RATIO service_memory_after_reports %.2f goal 1.5", rss_after / rss_before);
    ratios.push_back(line);

    server.Stop();
    serving.join();
    for (const std::string& line : ratios) std::printf("%s\n", line.c_str());
    std::printf("RATIO service_errors_32_clients %d goal 0\n", errors32);
  }
  std::filesystem::remove_all(folder);
  return status;
}
