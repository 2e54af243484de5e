#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "client/common/text/hashmap.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/xml/tests/test_files.h"

namespace {

const char kFull[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<root>
  <URL>
    <INTERF_URL url="http://h/interf"/><UPLOAD_URL url="http://h/upload"/><REPORT_URL url="http://h/report"/>
    <START_REPORT_URL url="http://h/start"/><UPDATE_REPORT_URL url="http://h/update"/>
    <STOP_REPORT_URL url="http://h/stop"/><VERIFY_CODE_URL url="http://h/verify"/>
    <EMAIL_VERIFY_CODE_URL url="http://h/email"/><LOGIN_URL url="http://h/login"/>
    <NEW_PROJECT_URL url="http://h/new"/><GET_PROJECT_URL url="http://h/get"/>
    <UPDATE_PROJECT_URL url="http://h/updateproject"/><STATISTICS_URL url="http://h/stat"/>
    <CURRENT_VERSION url="http://h/version"/><CHANGE_LOG url="http://h/changes"/>
  </URL>
  <RC language="ch"/>
  <LOG logLevel="TRACE"/>
  <WebElement><!-- kinds --><item name="WebEdit"/><item/><item name="WebTable"/></WebElement>
  <VERSION intranet="1"><PROJECT id="p7" name="项目"/><USER id="u9"/></VERSION>
  <LOGIN mobile="13800000000"/>
  <RUN error_handling="2"/>
  <BROWSER runtime="chrome.exe">
    <item name="chrome.exe" path="/old/chrome"/>
    <item name="iexplore.exe" path="/ie"/>
    <item name="chrome.exe" path="/usr/bin/chromium"/>
    <item name="it's &quot;odd&quot;" path=""/>
  </BROWSER>
</root>
)";

struct ConfigTest : ::testing::Test {
  TempFolder dir;
  std::string file = dir.File("Config.xml");
  std::string logs = dir.File("log");
  std::wstring File() const { return Utf8ToWide(file); }

  void SetUp() override {
    std::filesystem::create_directory(logs);
    CLog::SetFolder(logs);
    unsetenv("VANTREL_LOG_LEVEL");
  }
  void TearDown() override {
    CLog::SetFolder("");
    unsetenv("VANTREL_LOG_LEVEL");
  }
  void Write(std::string text) { WriteBytes(file, text); }
  // Replaces the first occurrence of `from` in the full configuration.
  void WriteFullWith(const std::string& from, const std::string& to) {
    std::string text = kFull;
    text.replace(text.find(from), from.size(), to);
    Write(text);
  }
  std::string Logged() const {
    std::string all;
    for (auto& f : std::filesystem::directory_iterator(logs)) all += ReadBytes(f.path().string());
    return all;
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

}  // namespace

TEST_F(ConfigTest, LoadsEveryValueOnce) {
  Write(kFull);
  CConfig config(File());
  EXPECT_EQ(config.GetInterfUrl(), L"http://h/interf");
  EXPECT_EQ(config.GetUploadUrl(), L"http://h/upload");
  EXPECT_EQ(config.GetReportUrl(), L"http://h/report");
  EXPECT_EQ(config.GetStartReportUrl(), L"http://h/start");
  EXPECT_EQ(config.GetUpdateReportUrl(), L"http://h/update");
  EXPECT_EQ(config.GetStopReportUrl(), L"http://h/stop");
  EXPECT_EQ(config.GetVerifyCodeUrl(), L"http://h/verify");
  EXPECT_EQ(config.GetEmailVerifyCodeUrl(), L"http://h/email");
  EXPECT_EQ(config.GetLoginUrl(), L"http://h/login");
  EXPECT_EQ(config.GetNewProjectUrl(), L"http://h/new");
  EXPECT_EQ(config.GetGetProjectUrl(), L"http://h/get");
  EXPECT_EQ(config.GetUpdateProjectUrl(), L"http://h/updateproject");
  EXPECT_EQ(config.GetStatisticsUrl(), L"http://h/stat");
  EXPECT_EQ(config.GetCurrentVersion(), L"http://h/version");
  EXPECT_EQ(config.GetChangeLog(), L"http://h/changes");
  EXPECT_EQ(config.GetLogLevel(), L"TRACE");
  EXPECT_EQ(config.GetIntranet(), L"1");
  EXPECT_EQ(config.GetProjectId(), L"p7");
  EXPECT_EQ(config.GetProjectName(), L"项目");
  EXPECT_EQ(config.GetUserId(), L"u9");
  EXPECT_EQ(config.GetLoginMobile(), L"13800000000");
  EXPECT_EQ(config.GetErrorHandling(), 2);
  std::vector<std::wstring> names{L"kept"};
  config.GetWebElements(names);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"kept", L"WebEdit", L"", L"WebTable"}));
  // Later changes of the file reach only a new store.
  WriteFullWith("13800000000", "other");
  EXPECT_EQ(config.GetLoginMobile(), L"13800000000");
  EXPECT_EQ(CConfig(File()).GetLoginMobile(), L"other");
}

TEST_F(ConfigTest, AnEmptyAddressEndsTheAddressesButNotTheOtherSettings) {
  WriteFullWith("url=\"http://h/upload\"", "url=\"\"");
  {
    CConfig config(File());  // default threshold: nothing is written
    EXPECT_EQ(config.GetInterfUrl(), L"http://h/interf");
  }
  EXPECT_EQ(Logged(), "");
  setenv("VANTREL_LOG_LEVEL", "ERROR", 1);
  CConfig config(File());
  EXPECT_EQ(config.GetInterfUrl(), L"http://h/interf");
  EXPECT_EQ(config.GetUploadUrl(), L"");
  EXPECT_EQ(config.GetStatisticsUrl(), L"");
  EXPECT_EQ(config.GetChangeLog(), L"");
  EXPECT_EQ(config.GetLoginMobile(), L"13800000000");
  EXPECT_EQ(config.GetLogLevel(), L"TRACE");
  EXPECT_EQ(config.GetErrorHandling(), 2);
  EXPECT_EQ(config.GetProjectId(), L"p7");
  std::vector<std::wstring> names;
  config.GetWebElements(names);
  EXPECT_EQ(names.size(), 3u);
  std::string logged = Logged();
  EXPECT_EQ(Count(logged, "not setting."), 1u) << logged;
  EXPECT_EQ(Count(logged, "UPLOAD_URL  not setting."), 1u);
}

TEST_F(ConfigTest, OptionalSettings) {
  struct Row {
    const char* from;
    const char* to;
    int errorHandling;
    EErrorHandling mode;
  } rows[] = {{"error_handling=\"2\"", "error_handling=\"1\"", 1, EErrorHandling::SkipStep},
              {"error_handling=\"2\"", "error_handling=\"abc\"", 0, EErrorHandling::Debug},
              {"error_handling=\"2\"", "error_handling=\" 3x\"", 3, EErrorHandling::Other},
              {"error_handling=\"2\"", "error_handling=\"-1\"", -1, EErrorHandling::Other},
              {"error_handling=\"2\"", "error_handling=\"2\"", 2, EErrorHandling::NextCase},
              {"error_handling=\"2\"", "", 0, EErrorHandling::Debug},
              {"<RUN error_handling=\"2\"/>", "", 0, EErrorHandling::Debug}};
  for (const Row& r : rows) {
    WriteFullWith(r.from, r.to);
    const CConfig config(File());
    EXPECT_EQ(config.GetErrorHandling(), r.errorHandling) << r.to;
    EXPECT_EQ(config.GetErrorHandlingMode(), r.mode) << r.to;
  }
  // A VERSION without children: its intranet flag alone.
  WriteFullWith("<VERSION intranet=\"1\"><PROJECT id=\"p7\" name=\"项目\"/><USER id=\"u9\"/></VERSION>",
                "<VERSION intranet=\"0\"/><PROJECT id=\"x\"/>");
  CConfig config(File());
  EXPECT_EQ(config.GetIntranet(), L"0");
  EXPECT_EQ(config.GetProjectId(), L"");
  EXPECT_EQ(config.GetProjectName(), L"");
  EXPECT_EQ(config.GetUserId(), L"");
}

TEST_F(ConfigTest, BrowsersAreReadFromTheFile) {
  Write(kFull);
  CConfig config(File());
  std::wstring runtime, path;
  CHashMap browsers;
  ASSERT_TRUE(config.GetBrowsers(runtime, browsers));
  EXPECT_EQ(runtime, L"chrome.exe");
  EXPECT_EQ(browsers.GetCount(), 3);
  EXPECT_EQ(browsers.GetValue(L"chrome.exe"), L"/usr/bin/chromium");  // the last item of a name wins
  ASSERT_TRUE(config.GetRuntimeBrowser(runtime, path));
  EXPECT_EQ(path, L"/usr/bin/chromium");
  ASSERT_TRUE(config.SetRuntimeBrowser(L"firefox.exe"));
  ASSERT_TRUE(config.GetRuntimeBrowser(runtime, path));
  EXPECT_EQ(runtime, L"firefox.exe");
  EXPECT_EQ(path, L"");
}

TEST_F(ConfigTest, WritersChangeOneElementAndSaveAtOnce) {
  Write(kFull);
  setenv("VANTREL_LOG_LEVEL", "FATAL", 1);
  CConfig config(File());
  std::wstring language;
  ASSERT_TRUE(config.SetLanguage(L"en"));
  ASSERT_TRUE(config.GetLanguage(language));
  EXPECT_EQ(language, L"en");

  ASSERT_TRUE(config.SetBrowserPath(L"iexplore.exe", L"/opt/ie/路径"));
  ASSERT_TRUE(config.UpdateBrowserPath(L"it's \"odd\"", L"/odd"));
  EXPECT_FALSE(config.SetBrowserPath(L"firefox.exe", L"/ff"));
  EXPECT_FALSE(config.UpdateBrowserPath(L"firefox.exe", L"/ff"));
  std::wstring runtime;
  CHashMap browsers;
  ASSERT_TRUE(config.GetBrowsers(runtime, browsers));
  EXPECT_EQ(browsers.GetValue(L"iexplore.exe"), L"/opt/ie/路径");
  EXPECT_EQ(browsers.GetValue(L"it's \"odd\""), L"/odd");
  std::string logged = Logged();
  EXPECT_EQ(Count(logged, "can not find //root/BROWSER/item[@name='firefox.exe']."), 1u) << logged;
  EXPECT_EQ(Count(logged, "can not find //root/BROWSER."), 1u);

  config.SetLoginMobile(L"用户@例子.cn");
  EXPECT_EQ(config.GetLoginMobile(), L"用户@例子.cn");
  ASSERT_TRUE(config.SetErrorHandling(0));
  EXPECT_EQ(config.GetErrorHandling(), 0);
  CConfig reread(File());
  EXPECT_EQ(reread.GetLoginMobile(), L"用户@例子.cn");
  EXPECT_EQ(reread.GetErrorHandling(), 0);
  EXPECT_EQ(reread.GetProjectName(), L"项目");
  EXPECT_NE(ReadBytes(file).find("用户@例子.cn"), std::string::npos);  // UTF-8 in the file
}

TEST_F(ConfigTest, MissingElementsAreReportedAndChangeNothing) {
  Write("<root><URL/></root>");
  setenv("VANTREL_LOG_LEVEL", "FATAL", 1);
  CConfig config(File());
  std::wstring value = L"kept";
  EXPECT_FALSE(config.GetLanguage(value));
  EXPECT_EQ(value, L"kept");
  EXPECT_FALSE(config.SetLanguage(L"en"));
  EXPECT_FALSE(config.SetRuntimeBrowser(L"chrome.exe"));
  EXPECT_FALSE(config.SetErrorHandling(1));
  EXPECT_EQ(config.GetErrorHandling(), 0);
  config.SetLoginMobile(L"m");
  EXPECT_EQ(ReadBytes(file), "<root><URL/></root>");
  std::string logged = Logged();
  EXPECT_EQ(Count(logged, "can not find //root/RC."), 2u);  // GetLanguage and SetLanguage
  for (const char* line :
       {"can not find //root/BROWSER.", "can not find //root/RUN.", "can not find //root/LOGIN node."})
    EXPECT_EQ(Count(logged, line), 1u) << line;
}

TEST_F(ConfigTest, MissingAndDamagedFilesAreReportedAndNeverOverwritten) {
  setenv("VANTREL_LOG_LEVEL", "ERROR", 1);
  CConfig missing(File());
  EXPECT_EQ(missing.GetInterfUrl(), L"");
  EXPECT_EQ(missing.GetErrorHandling(), 0);
  std::wstring language;
  EXPECT_FALSE(missing.GetLanguage(language));
  EXPECT_FALSE(missing.SetLanguage(L"en"));
  EXPECT_FALSE(std::filesystem::exists(file));

  const std::string damaged = std::string(kFull).substr(0, 400);
  Write(damaged);
  CConfig config(File());
  EXPECT_EQ(config.GetInterfUrl(), L"");
  EXPECT_FALSE(config.SetLanguage(L"en"));
  config.SetLoginMobile(L"m");
  EXPECT_EQ(ReadBytes(file), damaged);
  std::string logged = Logged();
  EXPECT_EQ(Count(logged, "can not find xml file,path = " + file), 1u) << logged;
  EXPECT_EQ(Count(logged, "xml file " + file + " is not exist."), 2u);
  EXPECT_EQ(Count(logged, "open config.xml failed."), 1u);
  EXPECT_EQ(Count(logged, "open xml file failed ,file: " + file + " ."), 2u);
}

TEST_F(ConfigTest, ConcurrentWritersLoseNoChange) {
  Write(kFull);
  const int rounds = 60;
  auto writeLanguage = [&] {
    CConfig config(File());
    for (int i = 0; i < rounds; ++i) config.SetLanguage(L"lang" + std::to_wstring(i));
  };
  auto writeMobile = [&] {
    CConfig config(File());
    for (int i = 0; i < rounds; ++i) config.SetLoginMobile(L"m" + std::to_wstring(i));
  };
  pid_t child = fork();
  if (child == 0) {  // another process writes the error handling meanwhile
    CConfig config(File());
    for (int i = 0; i < rounds; ++i) config.SetErrorHandling(i);
    _exit(0);
  }
  std::thread a(writeLanguage), b(writeMobile);
  a.join();
  b.join();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  CConfig result(File());
  std::wstring language;
  ASSERT_TRUE(result.GetLanguage(language));
  EXPECT_EQ(language, L"lang" + std::to_wstring(rounds - 1));
  EXPECT_EQ(result.GetLoginMobile(), L"m" + std::to_wstring(rounds - 1));
  EXPECT_EQ(result.GetErrorHandling(), rounds - 1);
  EXPECT_EQ(result.GetProjectName(), L"项目");
}

TEST(ConfigInstance, OneStorePerModuleBesideIt) {
  CConfig* first = CConfig::GetInstance();
  EXPECT_EQ(CConfig::GetInstance(), first);
  EXPECT_EQ(first->GetConfigFile(), CConfig::GetModuleDir() + L"/Config/Config.xml");
  EXPECT_EQ(CConfig::GetModuleDir(), Utf8ToWide(ModuleFolderOf(reinterpret_cast<const void*>(&CConfig::GetModuleDir))));
  CConfig::FreeInstance();
}

TEST(ShippedConfig, NamesEveryKeyAndTheLocalService) {
  CConfig config(Utf8ToWide(VL_STAGE_DIR "/Config/Config.xml"));
  const std::wstring urls[] = {config.GetInterfUrl(),      config.GetUploadUrl(),          config.GetReportUrl(),
                               config.GetStartReportUrl(), config.GetUpdateReportUrl(),    config.GetStopReportUrl(),
                               config.GetVerifyCodeUrl(),  config.GetEmailVerifyCodeUrl(), config.GetLoginUrl(),
                               config.GetNewProjectUrl(),  config.GetGetProjectUrl(),      config.GetUpdateProjectUrl(),
                               config.GetStatisticsUrl(),  config.GetCurrentVersion(),     config.GetChangeLog()};
  for (const std::wstring& url : urls) EXPECT_EQ(url.rfind(L"http://127.0.0.1:18765/", 0), 0u) << url.size();
  EXPECT_EQ(config.GetLogLevel(), L"ERROR");
  EXPECT_FALSE(config.GetIntranet().empty());
  std::wstring language, browser, path;
  ASSERT_TRUE(config.GetLanguage(language));
  EXPECT_EQ(language, L"ch");
  ASSERT_TRUE(config.GetRuntimeBrowser(browser, path));
  EXPECT_EQ(browser, L"chrome.exe");
  std::vector<std::wstring> elements;
  config.GetWebElements(elements);
  EXPECT_EQ(elements.size(), 11u);
}
