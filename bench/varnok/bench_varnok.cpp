// What a description costs over the protocol it rides on: IVarnokCom::GetElementAttrs of the
// only text area of a 200-element page, with a template of identification type 1 listing
// every attribute name with match 1 and "index", against one Runtime.callFunctionOn on the
// same element that computes the same values as one JSON object, sent raw through the same
// relay connection. The two alternate in one run; the medians are compared. The last line is
// "RATIO varnok_description <measured> goal 3".
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <json/writer.h>

#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/varnokmanager.h"
#include "platform/base/wide.h"
#include "platform/mshtml/lib/proxy_base.h"
#include "platform/mshtml/mshtml.h"
#include "platform/mshtml/testing/fixture_sites.h"
#include "platform/mshtml/testing/stand_in_access.h"
#include "platform/user/winuser.h"

namespace {

constexpr int kRounds = 51;

const char* const kNames[] = {"abs_x",
                              "abs_y",
                              "smx",
                              "smy",
                              "x",
                              "y",
                              "width",
                              "height",
                              "class",
                              "html id",
                              "html tag",
                              "innerhtml",
                              "innertext",
                              "text",
                              "outerhtml",
                              "outertext",
                              "visible",
                              "background color",
                              "color",
                              "font",
                              "alt",
                              "coords",
                              "map name",
                              "target",
                              "name",
                              "type",
                              "value",
                              "checked",
                              "kind",
                              "max length",
                              "readonly",
                              "rows",
                              "url",
                              "title",
                              "file name",
                              "href",
                              "image type",
                              "src",
                              "shortsrc",
                              "all items",
                              "default value",
                              "disabled",
                              "items count",
                              "select type",
                              "selected item index",
                              "selected items count",
                              "selection",
                              "visible items",
                              "column names",
                              "bindlen",
                              "event",
                              "zorder",
                              "xpath",
                              "xpaths"};

// The same values computed in the page in one call (for a text area of the top document).
const char kBaseline[] = R"JS(function() {
  const clean = v => String(v == null ? '' : v).trim().replace(/[\r\n\t"'|]/g, '').split('&quot;').join('').substring(0, 1024);
  const r = this.getBoundingClientRect(), s = this.style, d = this.ownerDocument;
  const same = Array.from(d.getElementsByTagName(this.tagName)).filter(e => e.offsetWidth && e.offsetHeight);
  let path = '', e = this;
  for (; e.parentElement; e = e.parentElement) {
    const p = e.parentElement, n = Array.from(p.children).filter(c => c.tagName === e.tagName).indexOf(e) + 1;
    path = '/' + e.tagName + '[' + n + ']' + path;
  }
  let bound = 0;
  for (e = this; e; e = e.parentElement) bound += window.$ && $._data(e, 'events') && $._data(e, 'events').click ? 1 : 0;
  const nr = 'not realize';
  return {
    'abs_x': Math.round(r.left), 'abs_y': Math.round(r.top), 'smx': screen.width, 'smy': screen.height,
    'x': Math.round(r.left + scrollX), 'y': Math.round(r.top + scrollY), 'width': this.offsetWidth,
    'height': this.offsetHeight, 'class': clean(this.className), 'html id': clean(this.id),
    'html tag': clean(this.tagName), 'innerhtml': clean(this.innerHTML), 'innertext': clean(this.innerText),
    'text': clean(this.value), 'outerhtml': clean(this.outerHTML), 'outertext': clean(this.outerText),
    'visible': clean(s.visibility), 'background color': clean(s.backgroundColor), 'color': clean(s.color),
    'font': clean(s.font), 'alt': clean(this.getAttribute('alt')), 'coords': '', 'map name': nr,
    'target': clean(this.getAttribute('target')), 'name': clean(this.getAttribute('name')),
    'type': clean(this.getAttribute('type')), 'value': clean(this.value), 'checked': nr, 'kind': nr,
    'max length': this.maxLength, 'readonly': this.readOnly ? 'yes' : 'no', 'rows': this.rows,
    'url': clean(d.URL), 'title': clean(d.title), 'file name': nr, 'href': nr, 'image type': nr, 'src': nr,
    'shortsrc': nr, 'all items': nr, 'default value': clean(this.defaultValue), 'disabled': nr,
    'items count': nr, 'select type': nr, 'selected item index': nr, 'selected items count': nr,
    'selection': nr, 'visible items': nr, 'column names': nr, 'bindlen': '0', 'event': bound,
    'zorder': same.length === 1 ? 0 : same.indexOf(this), 'xpath': '"//textarea[@id=\'' + this.id + '\']"',
    'xpaths': clean(path), 'index': 0};
})JS";

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MicrosecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  CPrivateRuntimeDir runtime("vl-bench-varnok", 500);
  CFixtureSite site;
  std::string page = "<html><head><title>Bench</title></head><body><div id='root'>";
  for (int i = 0; i < 199; ++i) page += i == 120 ? "<textarea id='area' rows='3'>text</textarea>" : "<span>item</span>";
  site.Page("index.html", page + "</div></body></html>");
  CLauncherProcess launcher({"-nohome", site.Url("index.html")});
  if (launcher.WaitForTabs(1).empty()) {
    std::fprintf(stderr, "bench_varnok: the launcher published no tab\n");
    return 1;
  }
  CComPtr<IHTMLDocument3> document = DocumentOfContentWindow<IHTMLDocument3>(FirstContentWindow());
  CComPtr<IHTMLElement> element = ElementById(document, L"area");
  if (!element) {
    std::fprintf(stderr, "bench_varnok: no element\n");
    return 1;
  }

  // Varnok.so beside its own identification file: the text area's kind with every name.
  char folder[] = "/tmp/vl-bench-varnok-XXXXXX";
  fs::path own = ::mkdtemp(folder);
  for (const auto& entry : fs::directory_iterator(VL_STAGE_DIR))
    if (entry.path().extension() == ".so") fs::copy_file(entry.path(), own / entry.path().filename());
  std::string items;
  for (const char* name : kNames) items += std::string("<item name='") + name + "' value='' match='1' pattern='0'/>";
  std::ofstream(own / "ObjectIdentification.xml")
      << "<root><user><Env><Object name='WebEdit' identtype='1'><Properties>" << items
      << "<item name='index' value='' match='1'/></Properties></Object></Env></user></root>";
  int status = 0;
  {
    CVarnokManager loader((own / "Varnok.so").string());
    IVarnokCom* proxy = loader.GetObject();
    vl_mshtml::RemoteRef ref;
    vl_mshtml::ProxyOf(element)->Resolve(&ref);
    auto connection = ref.page->Connection();
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";

    // With VL_BENCH_DETAIL set: what each name costs alone, to find the expensive getters.
    for (const char* name : kNames) {
      if (!proxy || !std::getenv("VL_BENCH_DETAIL")) break;
      auto start = std::chrono::steady_clock::now();
      CComBSTR value;
      proxy->GetElementAttr(element, CComBSTR(Utf8ToWide(name).c_str()), &value);
      std::fprintf(stderr, "%-22s %10.1f us\n", name, MicrosecondsSince(start));
    }
    std::vector<double> varnok, raw;
    for (int i = 0; proxy && i < kRounds; ++i) {
      auto start = std::chrono::steady_clock::now();
      CComBSTR xml;
      if (proxy->GetElementAttrs(element, 0, &xml) != S_OK) {
        std::fprintf(stderr, "bench_varnok: no description\n");
        status = 1;
        break;
      }
      varnok.push_back(MicrosecondsSince(start));

      long id = connection->NextId();
      Json::Value message;
      message["id"] = Json::Int64(id);
      message["method"] = "Runtime.callFunctionOn";
      message["params"]["functionDeclaration"] = kBaseline;
      message["params"]["objectId"] = ref.objectId;
      message["params"]["returnByValue"] = true;
      message["sessionId"] = ref.page->SessionId();
      const std::string ready = Json::writeString(writer, message);
      Json::Value answer;
      start = std::chrono::steady_clock::now();
      connection->CallRaw(id, ready, &answer);
      raw.push_back(MicrosecondsSince(start));
    }
    if (!proxy || varnok.empty()) {
      std::fprintf(stderr, "bench_varnok: no proxy\n");
      status = 1;
    } else {
      const double measured = Median(varnok), baseline = Median(raw);
      std::printf("%-34s %10.1f us   baseline %10.1f us\n", "varnok_description", measured, baseline);
      std::printf("RATIO varnok_description %.2f goal 3\n", measured / baseline);
    }
  }
  fs::remove_all(own);
  return status;
}
