// The ERROR and WARN lines of Lumbrel.so, Calvor.so and Tindral.so reach the local service as
// usage events, one a line, named after their module; INFO and TRACE lines post none. Each
// library is a copy in a folder of its own laid out as the installation, whose Config.xml
// names the service.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/web/lumbrel/app/ivlplugin.h"
#include "client/web/tindral/itindralcom.h"
#include "client/web/tindral/tindralmessages.h"
#include "client/web/webcommon/chrome/icalvorcom.h"
#include "platform/com/loader.h"
#include "platform/com/smartptr.h"
#include "platform/user/winuser.h"

namespace fs = std::filesystem;

namespace {

// One event: the module, the level's letter and the line's place and text.
using Event = std::tuple<std::string, char, std::string>;

// A folder with a copy of `library` (it finds its folder from its own file) and the stage's
// other files linked, and a Config.xml whose service addresses name `baseUrl`; `edit` changes
// the configuration's text first.
fs::path InstallCopy(const std::string& library, const std::string& baseUrl,
                     const std::function<void(std::string*)>& edit) {
  const fs::path folder = MakeTempFolder();
  for (const fs::directory_entry& entry : fs::directory_iterator(VL_STAGE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == "Config" || name == "log" || name == "cache") continue;
    if (name == library)
      fs::copy_file(entry.path(), folder / name);
    else
      fs::create_symlink(entry.path(), folder / name);
  }
  std::string config = ReadWholeFile(VL_SOURCE_DIR "/client/common/config/Config.xml");
  const std::string local = "http://127.0.0.1:18765";
  for (size_t at = config.find(local); at != std::string::npos; at = config.find(local, at + baseUrl.size()))
    config.replace(at, local.size(), baseUrl);
  const std::string level = "<LOG logLevel=\"ERROR\"/>";
  config.replace(config.find(level), level.size(), "<LOG logLevel=\"TRACE\"/>");
  edit(&config);
  for (const char* own : {"Config", "log", "cache"}) fs::create_directories(folder / own);
  WriteWholeFile((folder / "Config" / "Config.xml").string(), config);
  return folder;
}

// The library's object of `clsid`; the library stays loaded.
HRESULT CreateFrom(const fs::path& library, REFCLSID clsid, REFIID iid, void** object) {
  HMODULE module = LoadLibraryA(library.c_str());
  if (!module) return E_FAIL;
  auto get = GetProcAddressAs<HRESULT (*)(REFCLSID, REFIID, void**)>(module, "DllGetClassObject");
  CComPtr<IClassFactory> factory;
  if (!get) return E_FAIL;
  HRESULT hr = get(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  return FAILED(hr) ? hr : factory->CreateInstance(nullptr, iid, object);
}

void Pump(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::vector<Event> PostedEvents(const std::string& database) {
  std::vector<Event> events;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT module_id, event_id, event_info FROM usage_events ORDER BY id", -1, &q,
                           nullptr) == SQLITE_OK)
      while (sqlite3_step(q) == SQLITE_ROW) {
        auto text = [&](int col) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, col))); };
        events.emplace_back(text(0), text(1).at(0), text(2));
      }
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  std::sort(events.begin(), events.end());
  return events;
}

// The FATAL, ERROR and WARN lines of the module's log as events; `others` counts its other lines.
std::vector<Event> WrittenEvents(const fs::path& folder, const std::string& module, int* others) {
  std::vector<Event> events;
  *others = 0;
  if (!fs::exists(folder / "log")) return events;
  const std::string tag = "(" + module + "-";
  for (const fs::directory_entry& file : fs::directory_iterator(folder / "log")) {
    std::istringstream lines(ReadWholeFile(file.path().string()));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t at = line.find(tag);
      if (at == std::string::npos) continue;
      if (line.rfind("E-", 0) == 0 || line.rfind("W-", 0) == 0 || line.rfind("F-", 0) == 0)
        events.emplace_back(module, line[0], "(" + line.substr(at + tag.size()));
      else
        ++*others;
    }
  }
  std::sort(events.begin(), events.end());
  return events;
}

struct SModuleCase {
  const char* module;
  // Edits the configuration before the library loads.
  std::function<void(std::string*)> configure;
  // Makes the library write lines of several levels.
  std::function<void(const fs::path& library)> act;
};

void NoEdit(std::string*) {}

}  // namespace

TEST(UsageEvent, EachErrorLineOfLumbrelCalvorAndTindralPostsOneEventWithItsModuleAndOtherLinesNone) {
  ClearProxyEnvironment();
  setenv("VANTREL_LOG_LEVEL", "TRACE", 1);
  const SModuleCase cases[] = {
      // Without a runtime browser the plug-in refuses to start.
      {"Lumbrel",
       [](std::string* config) {
         const size_t from = config->find("<BROWSER"), to = config->find("</BROWSER>");
         config->erase(from, to + 10 - from);
       },
       [](const fs::path& library) {
         CComPtr<IVlPlugin> plugin;
         EXPECT_EQ(CreateFrom(library, CLSID_VlPlugin, IID_IVlPlugin, reinterpret_cast<void**>(&plugin)), E_FAIL);
       }},
      // A question without its arguments is an error; a description is information.
      {"Calvor", NoEdit,
       [](const fs::path& library) {
         CComPtr<ICalvorCom> bridge;
         ASSERT_EQ(CreateFrom(library, CLSID_CalvorCom, IID_ICalvorCom, reinterpret_cast<void**>(&bridge)), S_OK);
         CComBSTR reply, xml;
         EXPECT_EQ(bridge->SendJson(nullptr, &reply), E_FAIL);
         bridge->GetElementXml(CComBSTR(L"button"), CComBSTR(L""), CComBSTR(L"\"//button\""), &xml);
       }},
      // Without Event.xml the recording fails (ERROR); a second begin is ignored (WARN).
      {"Tindral", NoEdit,
       [](const fs::path& library) {
         CComPtr<ITindralCom> recorder;
         ASSERT_EQ(CreateFrom(library, CLSID_TindralCom, IID_ITindralCom, reinterpret_cast<void**>(&recorder)), S_OK);
         LONG window = 0;
         ASSERT_EQ(recorder->GetRecordHwnd(&window), S_OK);
         const HWND record = reinterpret_cast<HWND>(static_cast<intptr_t>(window));
         PostMessage(record, WM_BEGIN_RECORD, 0, 0);
         PostMessage(record, WM_BEGIN_RECORD, 0, 0);
         PostMessage(record, WM_END_RECORD, 0, 0);
         Pump(500);
       }},
  };
  for (const SModuleCase& c : cases) {
    SCOPED_TRACE(c.module);
    CLocalService service;
    const fs::path folder = InstallCopy(std::string(c.module) + ".so", service.BaseUrl(), c.configure);
    c.act(folder / (std::string(c.module) + ".so"));
    int others = 0;
    const std::vector<Event> written = WrittenEvents(folder, c.module, &others);
    EXPECT_FALSE(written.empty());
    EXPECT_GT(others, 0);
    EXPECT_EQ(PostedEvents(service.DatabasePath()), written);
    if (!::testing::Test::HasFailure()) fs::remove_all(folder);  // else its log stays to be read
  }
}
