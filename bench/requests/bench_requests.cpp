// One JSON request through CInterfManager::PostJsonData against a raw libcurl POST of the
// same body to the same loopback server, in the same run. Both open a fresh connection per
// request, as the client does, and both sign it with the client key.
#include <curl/curl.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/log/log.h"
#include "platform/base/request_signature.h"
#include "platform/base/wide.h"

namespace {

constexpr int kRequests = 400;
constexpr int kRounds = 5;

const std::string kBody =
    "{\"head\":{\"application\":\"GET_MODULE_STEPS\"},\"body\":{\"module_id\":\"12\",\"name\":"
    "\"\xE6\xB5\x8B\xE8\xAF\x95\"}}";
const std::string kReply(2000, 'x');
const char* const kKey = "BENCHKY-0123456789abcdefghijABCDEFGHIJ01";

size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void RawPost(const std::string& url) {
  CURL* curl = curl_easy_init();
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  headers = curl_slist_append(headers, "Accept:   */*");
  for (const auto& [name, value] : SignRequest(kKey, "POST", UrlPath(url), Sha256Hex(kBody)))
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  std::string reply;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "httpclient");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, kBody.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(kBody.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  if (curl_easy_perform(curl) != CURLE_OK || reply.size() != kReply.size()) abort();
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
}

template <typename F>
double BestSecondsPerRequest(F&& request) {
  double best = 1e9;
  for (int r = 0; r < kRounds; ++r) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRequests; ++i) request();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / kRequests);
  }
  return best;
}

}  // namespace

int main() {
  for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
  setenv("VL_CLIENT_KEY", kKey, 1);
  char tmpl[] = "/tmp/vl-bench-requests-XXXXXX";
  CLog::SetFolder(mkdtemp(tmpl));
  CLog::PublishLevel(L"ERROR");  // the installed configuration's level

  httplib::Server server;
  server.Post("/interf", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kReply, "application/json;charset=UTF-8");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/interf";
  const std::wstring wideUrl = Utf8ToWide(url);
  const std::wstring wideBody = Utf8ToWide(kBody);

  curl_global_init(CURL_GLOBAL_DEFAULT);
  RawPost(url);  // warm both paths
  CInterfManager* manager = CInterfManager::GetInstance();
  double raw = BestSecondsPerRequest([&] { RawPost(url); });
  double managed = BestSecondsPerRequest([&] {
    std::wstring reply;
    if (!manager->PostJsonData(wideUrl, wideBody, reply) || reply.size() != kReply.size()) abort();
  });
  server.stop();
  serving.join();

  printf("raw libcurl POST:             %8.1f us\n", raw * 1e6);
  printf("CInterfManager::PostJsonData: %8.1f us\n", managed * 1e6);
  printf("RATIO interf_post_json_vs_raw_curl %.2f goal 1.5\n", managed / raw);
  return 0;
}
