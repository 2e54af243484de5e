// The stand-in's cost over the protocol it rides on: IHTMLElement::get_innerText against
// the same Runtime.callFunctionOn of innerText on the same element, made ready beforehand
// and sent raw through the same relay connection. The two alternate in one run; the
// medians are compared. The last line is "RATIO ie_property <measured> goal 1.5".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <json/writer.h>

#include "platform/mshtml/lib/proxy_base.h"
#include "platform/mshtml/mshtml.h"
#include "platform/mshtml/testing/fixture_sites.h"
#include "platform/mshtml/testing/stand_in_access.h"
#include "platform/user/winuser.h"

namespace {

constexpr int kRounds = 300;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  CPrivateRuntimeDir runtime("vl-bench-ie", 500);
  CFixtureSite site;
  site.Page("index.html", "<html><body><p id='p'>The quick brown fox jumps over the lazy dog</p></body></html>");
  CLauncherProcess launcher({"-nohome", site.Url("index.html")});
  if (launcher.WaitForTabs(1).empty()) {
    std::fprintf(stderr, "bench_ie: the launcher published no tab\n");
    return 1;
  }
  CComPtr<IHTMLDocument3> document = DocumentOfContentWindow<IHTMLDocument3>(FirstContentWindow());
  CComPtr<IHTMLElement> element = ElementById(document, L"p");
  if (!element) {
    std::fprintf(stderr, "bench_ie: no element\n");
    return 1;
  }
  vl_mshtml::RemoteRef ref;
  vl_mshtml::ProxyOf(element)->Resolve(&ref);
  auto connection = ref.page->Connection();
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";

  std::vector<double> proxy, raw;
  for (int i = 0; i < kRounds; ++i) {
    auto start = std::chrono::steady_clock::now();
    CComBSTR text;
    element->get_innerText(&text);
    proxy.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());

    long id = connection->NextId();
    Json::Value message;
    message["id"] = Json::Int64(id);
    message["method"] = "Runtime.callFunctionOn";
    message["params"]["functionDeclaration"] = "function(){return this.innerText}";
    message["params"]["objectId"] = ref.objectId;
    message["sessionId"] = ref.page->SessionId();
    const std::string ready = Json::writeString(writer, message);
    Json::Value answer;
    start = std::chrono::steady_clock::now();
    connection->CallRaw(id, ready, &answer);
    raw.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  const double measured = Median(proxy), baseline = Median(raw);
  std::printf("%-34s %10.1f us   baseline %10.1f us\n", "ie_property", measured, baseline);
  std::printf("RATIO ie_property %.2f goal 1.50\n", measured / baseline);
  return 0;
}
