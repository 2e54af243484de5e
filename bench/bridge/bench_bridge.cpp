// One bridge command against the same question asked over the DevTools protocol, in one
// run with one Chromium: IsElementExists on a page of 1,000 elements through Calvor.so and
// the extension, and Runtime.evaluate of the same document.evaluate on the page's own
// DevTools connection. Prints the median round trip of each and one RATIO line.
#include <sys/socket.h>
#include <unistd.h>

#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_no_tls_client.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/web/calvor/testkit/testkit.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "client/web/webcommon/chrome/chromejson.h"
#include "client/web/webcommon/chrome/icalvorcom.h"

namespace {

using calvor_testkit::WaitUntil;
using Clock = std::chrono::steady_clock;

constexpr int kElements = 1000;
constexpr int kWarmUp = 30;
constexpr int kRounds = 300;
const char kXPath[] = "//span[@data-k='k999']";

std::string ManyElementsPage() {
  std::string html = "<!DOCTYPE html><html><head><meta charset='utf-8'><title>many</title></head><body>";
  for (int i = 0; i < kElements; ++i)
    html += "<div><span data-k='k" + std::to_string(i) + "'>" + std::to_string(i) + "</span></div>";
  return html + "</body></html>";
}

Json::Value ParseJson(const std::string& text) {
  Json::Value root;
  ParseJsonObject(text, &root);
  return root;
}

// GET on loopback, the body of the answer (DevTools keeps its connections open: read
// as much as Content-Length says).
std::string HttpGet(uint16_t port, const std::string& path) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = calvor_testkit::LoopbackAddress(port);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    std::string request =
        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nConnection: close\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[4096];
    size_t wanted = std::string::npos;
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
      answer.append(buffer, static_cast<size_t>(n));
      size_t body = answer.find("\r\n\r\n");
      if (body != std::string::npos && wanted == std::string::npos) {
        size_t length = answer.find("Content-Length:");
        if (length == std::string::npos) length = answer.find("content-length:");
        wanted = length < body ? body + 4 + std::stoul(answer.substr(length + 15)) : std::string::npos;
      }
      if (answer.size() >= wanted) break;
    }
  }
  ::close(fd);
  size_t body = answer.find("\r\n\r\n");
  return body == std::string::npos ? std::string() : answer.substr(body + 4);
}

// A DevTools connection to one page that sends one command at a time and waits for its answer.
class DevTools {
 public:
  explicit DevTools(const std::string& url) {
    client_.clear_access_channels(websocketpp::log::alevel::all);
    client_.clear_error_channels(websocketpp::log::elevel::all);
    client_.init_asio();
    client_.set_open_handler([this](websocketpp::connection_hdl) { Notify([this] { open_ = true; }); });
    client_.set_fail_handler([this](websocketpp::connection_hdl hdl) {
      std::fprintf(stderr, "bench_bridge: DevTools refused: %s\n",
                   client_.get_con_from_hdl(hdl)->get_ec().message().c_str());
      Notify([this] { failed_ = true; });
    });
    client_.set_message_handler([this](websocketpp::connection_hdl, Client::message_ptr message) {
      Json::Value answer = ParseJson(message->get_payload());
      if (answer.isMember("id")) Notify([&] { answers_[answer["id"].asInt()] = answer; });
    });
    websocketpp::lib::error_code ec;
    Client::connection_ptr con = client_.get_connection(url, ec);
    hdl_ = con;
    client_.connect(con);
    thread_ = std::thread([this] { client_.run(); });
    std::unique_lock<std::mutex> hold(lock_);
    ready_.wait_for(hold, std::chrono::seconds(10), [this] { return open_ || failed_; });
  }
  ~DevTools() {
    websocketpp::lib::error_code ec;
    client_.close(hdl_, websocketpp::close::status::normal, "", ec);
    client_.stop();
    thread_.join();
  }
  bool open() const { return open_; }

  Json::Value Call(const std::string& method, const Json::Value& params) {
    Json::Value request;
    int id = ++next_id_;
    request["id"] = id;
    request["method"] = method;
    request["params"] = params;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    websocketpp::lib::error_code ec;
    client_.send(hdl_, Json::writeString(writer, request), websocketpp::frame::opcode::text, ec);
    std::unique_lock<std::mutex> hold(lock_);
    ready_.wait_for(hold, std::chrono::seconds(5), [&] { return answers_.count(id) > 0; });
    Json::Value answer = answers_[id];
    answers_.erase(id);
    return answer;
  }

 private:
  using Client = websocketpp::client<websocketpp::config::asio_client>;
  template <class F>
  void Notify(F change) {
    std::lock_guard<std::mutex> hold(lock_);
    change();
    ready_.notify_all();
  }
  Client client_;
  websocketpp::connection_hdl hdl_;
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable ready_;
  bool open_ = false;
  bool failed_ = false;
  int next_id_ = 0;
  std::map<int, Json::Value> answers_;
};

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Times both questions in alternation, so that the load of the machine falls on both alike;
// the medians in microseconds, or negative when a question was not answered.
template <class A, class B>
std::pair<double, double> MedianMicroseconds(A&& first, B&& second) {
  for (int i = 0; i < kWarmUp; ++i) first(), second();
  std::vector<double> first_times, second_times;
  auto time = [](auto&& once, std::vector<double>* times) {
    auto start = Clock::now();
    bool answered = once();
    times->push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    return answered;
  };
  for (int i = 0; i < kRounds; ++i)
    if (!time(first, &first_times) || !time(second, &second_times)) return {-1, -1};
  return {Median(first_times), Median(second_times)};
}

}  // namespace

int main() {
  calvor_testkit::BridgePortLock lock;
  calvor_testkit::FixtureHttpServer http("/nonexistent");
  http.AddPage("/many.html", ManyElementsPage());
  CCalvorManager loader(VL_STAGE_DIR "/Calvor.so");
  ICalvorCom* bridge = loader.GetBridgeObject();
  if (!bridge || FAILED(bridge->StartServer(9001))) {
    std::fprintf(stderr, "bench_bridge: the bridge cannot serve its port\n");
    return 1;
  }
  calvor_testkit::Chromium chromium(VL_STAGE_DIR, http.Url("/many.html"), {"--remote-debugging-port=0"});
  bool ready = WaitUntil([&] { return CChromeCommon::WaitConnected(&loader); }, std::chrono::seconds(30)) &&
               CChromeCommon::WaitDocReady(&loader, 20000);
  uint16_t devtools_port = chromium.DevToolsPort(std::chrono::seconds(10));
  std::string page_url;
  Json::Value targets = ParseJson("{\"targets\":" + HttpGet(devtools_port, "/json/list") + "}")["targets"];
  for (const Json::Value& target : targets)
    if (target["type"].asString() == "page" && target["url"].asString() == http.Url("/many.html"))
      page_url = target["webSocketDebuggerUrl"].asString();
  if (!ready || page_url.empty()) {
    std::fprintf(stderr, "bench_bridge: Chromium with the extension did not come up\n");
    return 1;
  }
  DevTools devtools(page_url);
  if (!devtools.open()) {
    std::fprintf(stderr, "bench_bridge: no DevTools connection to %s\n", page_url.c_str());
    return 1;
  }

  std::wstring layers;
  FormatLayers({std::wstring(kXPath, kXPath + sizeof kXPath - 1)}, layers);
  Json::Value params;
  params["expression"] = std::string("document.evaluate(\"") + kXPath +
                         "\", document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue !== null";
  params["returnByValue"] = true;
  auto [bridge_us, devtools_us] = MedianMicroseconds(
      [&] {
        BOOL exists = FALSE;
        return CChromeCommon::IsElementExists(&loader, layers, &exists) && exists;
      },
      [&] { return devtools.Call("Runtime.evaluate", params)["result"]["result"]["value"].asBool(); });
  bridge->StopServer();
  if (bridge_us <= 0 || devtools_us <= 0) {
    std::fprintf(stderr, "bench_bridge: a question was not answered\n");
    return 1;
  }
  std::printf("IsElementExists through the bridge:  %8.1f us (median of %d)\n", bridge_us, kRounds);
  std::printf("Runtime.evaluate over DevTools:      %8.1f us (median of %d)\n", devtools_us, kRounds);
  std::printf("RATIO bridge_is_element_exists_vs_devtools %.2f goal 2\n", bridge_us / devtools_us);
  return 0;
}
