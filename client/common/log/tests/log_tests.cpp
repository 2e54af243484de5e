#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "client/common/log/log.h"
#include "platform/base/systime.h"

namespace fs = std::filesystem;

namespace {

SYSTEMTIME g_now;
void FixedClock(SYSTEMTIME* now) { *now = g_now; }
SYSTEMTIME At(int y, int mo, int d, int h, int mi, int s, int ms) {
  SYSTEMTIME t{};
  t.wYear = y;
  t.wMonth = mo;
  t.wDay = d;
  t.wHour = h;
  t.wMinute = mi;
  t.wSecond = s;
  t.wMilliseconds = ms;
  return t;
}

std::vector<std::pair<std::wstring, std::wstring>> g_reported;
void Record(const std::wstring& id, const std::wstring& info) { g_reported.emplace_back(id, info); }

std::vector<std::wstring> g_notices;
void RecordNotice(const std::wstring& notice, const std::string&) { g_notices.push_back(notice); }

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "the file ends inside a line";
  return lines;
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vl-log-XXXXXX";
    root_ = mkdtemp(tmpl);
    folder_ = root_ / "log";
    fs::create_directory(folder_);
    CLog::SetModuleTag(L"Ferrund");
    CLog::SetFolder(folder_.string());
    CLog::SetClock(FixedClock);
    CLog::SetUsageEventReporter(Record);
    CLog::SetNoticeHandler(RecordNotice);
    g_now = At(2024, 3, 7, 9, 5, 1, 42);
    g_reported.clear();
    g_notices.clear();
    unsetenv("VANTREL_LOG_LEVEL");
    unsetenv("HALDERN_LOG_LEVEL");
  }
  void TearDown() override {
    CLog::SetFolder("");
    fs::remove_all(root_);
  }
  std::string Today() { return ReadAll(folder_ / "log20240307.log"); }

  fs::path root_, folder_;
};

TEST(LogLevels, ParseNamesAndFileNames) {
  struct {
    const wchar_t* text;
    int level;
  } parse[] = {{L"ERROR", 1}, {L"WARN", 2},  {L"INFO", 3}, {L"DEBUG", 4},  {L"TRACE", 5}, {L"FATAL", 0},
               {L"trace", 0}, {L"INFO ", 0}, {L"", 0},     {L"TRACEX", 0}, {L"ＩNFO", 0}};
  for (auto& c : parse) EXPECT_EQ(CLog::ParseLevel(c.text), c.level) << c.text;

  struct {
    int level;
    const wchar_t* name;
  } names[] = {{0, L"FATAL"}, {1, L"ERROR"}, {2, L"WARN"},   {3, L"INFO"},
               {4, L"DEBUG"}, {5, L"TRACE"}, {-1, L"FATAL"}, {6, L"FATAL"}};
  for (auto& c : names) EXPECT_EQ(CLog::GetLevelName(c.level), c.name) << c.level;

  struct {
    const char* path;
    const char* name;
  } files[] = {{"..\\common/interfmanager\\InterfManager.cpp", "InterfManager.cpp"},
               {"../a/b\\c/d.cpp", "d.cpp"},
               {"plain.cpp", "plain.cpp"},
               {"dir/", ""},
               {"", ""}};
  for (auto& c : files) EXPECT_EQ(CLog::FileNameOf(c.path), c.name) << c.path;
}

TEST_F(LogTest, WritesTheLineFormatInUtf8) {
  setenv("VANTREL_LOG_LEVEL", "TRACE", 1);
  CLog().Write(LOG_LEVEL_TRACE, L"Entering CInterfManager::PostData", "../interfmanager\\InterfManager", 29);
  CLog().Write(LOG_LEVEL_INFO, std::string("中文 100%s %d"), "a/b.cpp", 7);
  EXPECT_EQ(Today(),
            "T-2024-03-07 09:05:01:042(Ferrund-InterfManager(29)) \xEF\xBC\x9A"
            "Entering CInterfManager::PostData\r\n"
            "I-2024-03-07 09:05:01:042(Ferrund-b.cpp(7)) \xEF\xBC\x9A"
            "中文 100%s %d\r\n");
}

struct CEnterProbe {
  void Method() { VL_LOG_ENTER(); }
  ~CEnterProbe() { VL_LOG_ENTER(); }
};

// The entry line names the function the compiler sees, class included, and obeys the threshold.
TEST_F(LogTest, EntryLinesNameTheEnclosingFunction) {
  struct {
    const char* pretty;
    const char* name;
  } names[] = {{"HRESULT CInterfManager::PostData(const wstring&, int)", "CInterfManager::PostData"},
               {"CCalvorManager::CCalvorManager()", "CCalvorManager::CCalvorManager"},
               {"virtual CCalvorManager::~CCalvorManager()", "CCalvorManager::~CCalvorManager"},
               {"const std::map<int, std::pair<int, int> >& a::B<C>::Get(std::function<void(int)>)", "a::B<C>::Get"},
               {"DWORD ThreadProc(void*)", "ThreadProc"},
               {"char* Name()", "Name"},
               {"main", "main"}};
  for (auto& c : names) EXPECT_EQ(LogFunctionName(c.pretty), c.name) << c.pretty;

  setenv("VANTREL_LOG_LEVEL", "DEBUG", 1);
  {
    CEnterProbe probe;
    probe.Method();
  }
  EXPECT_EQ(Today(), "");
  setenv("VANTREL_LOG_LEVEL", "TRACE", 1);
  {
    CEnterProbe probe;
    probe.Method();
  }
  std::vector<std::string> lines = Lines(Today());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Entering {anonymous}::CEnterProbe::Method"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("Entering {anonymous}::CEnterProbe::~CEnterProbe"), std::string::npos) << lines[1];
}

// Which lines are written and which are handed on, for each threshold text.
TEST_F(LogTest, ThresholdDecidesWhatIsWrittenAndHandedOn) {
  struct Case {
    const char* env;
    int threshold;
  } cases[] = {{nullptr, 0}, {"WARN", 2}, {"trace", 0}, {"FATAL", 0}, {"TRACE", 5}, {"INFO ", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env ? c.env : "(unset)");
    fs::remove(folder_ / "log20240307.log");
    g_reported.clear();
    if (c.env)
      setenv("VANTREL_LOG_LEVEL", c.env, 1);
    else
      unsetenv("VANTREL_LOG_LEVEL");
    EXPECT_EQ(CLog::GetLevel(), c.threshold);
    for (int level = -1; level <= 7; ++level) CLog().Write(level, "L" + std::to_string(level), "x.cpp", level);

    std::string expectedFile;
    std::vector<std::pair<std::wstring, std::wstring>> expectedReports;
    for (int level = -1; level <= 7; ++level) {
      if (level > c.threshold) continue;
      char letter = "FFEWIDT"[level + 1];
      expectedFile += std::string(1, letter) + "-2024-03-07 09:05:01:042(Ferrund-x.cpp(" + std::to_string(level) +
                      ")) \xEF\xBC\x9AL" + std::to_string(level) + "\r\n";
      if (level < 3)
        expectedReports.emplace_back(CLog::GetLevelName(level),
                                     L"(x.cpp(" + std::to_wstring(level) + L")) ：L" + std::to_wstring(level));
    }
    EXPECT_EQ(Today(), expectedFile);
    EXPECT_EQ(g_reported, expectedReports);
  }
}

TEST_F(LogTest, DeliverablesDifferInVariableNoticeAndReporting) {
  struct Case {
    const wchar_t* tag;
    const char* variable;
    const wchar_t* notice;
    bool reports;
  } cases[] = {{L"IDE", "VANTREL_LOG_LEVEL", L"can not read log file.！", true},
               {L"Varnok", "HALDERN_LOG_LEVEL", L"can not read log file.！", true},
               {L"Sorvane", "HALDERN_LOG_LEVEL", L"can not read log file.！", false},
               {L"Mestrel", "VANTREL_LOG_LEVEL", L"读取日志文件失败！", false},
               {L"Osprel", "VANTREL_LOG_LEVEL", L"读取日志文件失败！", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable));
    CLog::SetModuleTag(c.tag);
    CLog::SetFolder(folder_.string());
    EXPECT_EQ(CLog::GetLevelVariable(), c.variable);
    CLog::PublishLevel(L"DEBUG");
    EXPECT_STREQ(getenv(c.variable), "DEBUG");
    EXPECT_EQ(CLog::GetLevel(), LOG_LEVEL_DEBUG);
    g_reported.clear();
    setenv(c.variable, "WARN", 1);
    CLog().Write(LOG_LEVEL_WARN, "w", "x.cpp", 1);
    unsetenv(c.variable);
    EXPECT_EQ(g_reported.size(), c.reports ? 1u : 0u);
    EXPECT_NE(Today().find("(" + std::string(c.tag, c.tag + wcslen(c.tag)) + "-x.cpp(1))"), std::string::npos);

    g_notices.clear();
    CLog::SetFolder((root_ / c.tag / "missing").string());
    CLog().Write(LOG_LEVEL_FATAL, "f", "x.cpp", 1);
    EXPECT_EQ(g_notices, std::vector<std::wstring>{c.notice});
  }
}

// The reporter may log (and the configuration store it creates may log): those lines are
// written but never handed on again.
std::wstring g_loggedFromReporter;
void ReporterThatLogs(const std::wstring& id, const std::wstring& info) {
  g_reported.emplace_back(id, info);
  CLog().Write(LOG_LEVEL_ERROR, "post failed", "reporter.cpp", 5);
}

TEST_F(LogTest, ReporterAndConfigurationCreationNeverRecurse) {
  setenv("VANTREL_LOG_LEVEL", "ERROR", 1);
  CLog::SetUsageEventReporter(ReporterThatLogs);
  CLog().Write(LOG_LEVEL_FATAL, "first", "x.cpp", 1);
  ASSERT_EQ(g_reported.size(), 1u);
  EXPECT_NE(Today().find("post failed"), std::string::npos);

  {
    CLogReportGuard creatingConfiguration;
    CLog().Write(LOG_LEVEL_FATAL, "xml file Config.xml is not exist.", "config.cpp", 9);
  }
  EXPECT_EQ(g_reported.size(), 1u);
  EXPECT_NE(Today().find("is not exist."), std::string::npos);
  CLog().Write(LOG_LEVEL_FATAL, "after", "x.cpp", 2);
  EXPECT_EQ(g_reported.size(), 2u);
}

TEST_F(LogTest, MidnightStartsTheNextDaysFile) {
  g_now = At(2023, 12, 31, 23, 59, 59, 999);
  CLog().Write(LOG_LEVEL_FATAL, "last of the year", "x.cpp", 1);
  g_now = At(2024, 1, 1, 0, 0, 0, 0);
  CLog().Write(LOG_LEVEL_FATAL, "first of the year", "x.cpp", 2);
  EXPECT_EQ(ReadAll(folder_ / "log20231231.log"), "F-2023-12-31 23:59:59:999(Ferrund-x.cpp(1)) ：last of the year\r\n");
  EXPECT_EQ(ReadAll(folder_ / "log20240101.log"),
            "F-2024-01-01 00:00:00:000(Ferrund-x.cpp(2)) ：first of the year\r\n");
  EXPECT_EQ(CLog::DayFilePath(g_now), (folder_ / "log20240101.log").string());
}

TEST_F(LogTest, UnopenableFileIsNoticedOncePerConditionAndDropsTheLine) {
  fs::remove(folder_);
  for (int i = 0; i < 3; ++i) CLog().Write(LOG_LEVEL_FATAL, "dropped", "x.cpp", i);
  EXPECT_FALSE(fs::exists(folder_)) << "the log folder is never created";
  EXPECT_EQ(g_notices, std::vector<std::wstring>{L"can not read log file.！"});
  EXPECT_EQ(g_reported.size(), 3u) << "the reporter still hears of the lines";

  std::ofstream(folder_.string()) << "a file where the folder should be";  // another condition
  CLog().Write(LOG_LEVEL_FATAL, "dropped", "x.cpp", 4);
  EXPECT_EQ(g_notices.size(), 2u);

  fs::remove(folder_);
  fs::create_directory(folder_);
  CLog().Write(LOG_LEVEL_FATAL, "kept", "x.cpp", 5);
  EXPECT_EQ(Lines(Today()).size(), 1u);
  EXPECT_EQ(g_notices.size(), 2u);
}

TEST_F(LogTest, FileRemovedUnderTheWriterIsMadeAnew) {
  CLog().Write(LOG_LEVEL_FATAL, "one", "x.cpp", 1);
  fs::remove(folder_ / "log20240307.log");
  CLog().Write(LOG_LEVEL_FATAL, "two", "x.cpp", 2);
  EXPECT_EQ(Lines(Today()).size(), 1u);
  EXPECT_NE(Today().find("two"), std::string::npos);
}

// Several processes, each with several threads, write into one daily file at once: every
// line arrives whole, once.
TEST_F(LogTest, ConcurrentProcessesNeverLoseOrInterleaveLines) {
  constexpr int kProcesses = 4, kThreads = 3, kLines = 400;
  const std::string padding(180, 'x');
  CLog::SetUsageEventReporter(nullptr);
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
          for (int i = 0; i < kLines; ++i)
            CLog().Write(LOG_LEVEL_FATAL,
                         std::to_string(p) + "/" + std::to_string(t) + "/" + std::to_string(i) + "/" + padding,
                         "writer.cpp", p);
        });
      for (auto& th : threads) th.join();
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::map<std::string, int> seen;
  for (const std::string& line : Lines(Today())) {
    const std::string head = "F-2024-03-07 09:05:01:042(Ferrund-writer.cpp(";
    ASSERT_EQ(line.compare(0, head.size(), head), 0) << line;
    size_t text = line.find("\xEF\xBC\x9A");
    ASSERT_NE(text, std::string::npos) << line;
    std::string body = line.substr(text + 3);
    ASSERT_EQ(body.size() >= padding.size() && body.compare(body.size() - padding.size(), padding.size(), padding), 0)
        << line;
    ++seen[body.substr(0, body.size() - padding.size())];
  }
  EXPECT_EQ(seen.size(), size_t(kProcesses * kThreads * kLines));
  for (auto& [key, count] : seen) EXPECT_EQ(count, 1) << key;
}

// A module that links the writer logs into the log folder beside itself, under its own
// file name, with settings of its own.
TEST(LogModules, EachModuleLogsBesideItself) {
  fs::path probe = LOG_PROBE;
  fs::path folder = probe.parent_path() / "log";
  fs::remove_all(folder);
  fs::create_directory(folder);
  void* module = dlopen(probe.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto write = reinterpret_cast<void (*)(const char*)>(dlsym(module, "LogProbeWrite"));
  auto folderOf = reinterpret_cast<void (*)(std::string*)>(dlsym(module, "LogProbeFolder"));
  ASSERT_TRUE(write && folderOf);

  CLog::SetFolder("/nonexistent-folder-of-the-test-program");
  std::string probeFolder;
  folderOf(&probeFolder);
  EXPECT_EQ(fs::path(probeFolder), fs::canonical(folder));
  SYSTEMTIME now, after;
  GetLocalTime(&now);
  write("from the probe");
  GetLocalTime(&after);
  if (after.wDay != now.wDay) GTEST_SKIP() << "written across midnight";
  char name[32];
  snprintf(name, sizeof name, "log%.4d%.2d%.2d.log", now.wYear, now.wMonth, now.wDay);
  std::string text = ReadAll(folder / name);
  EXPECT_NE(text.find("(LogProbe-log_probe.cpp("), std::string::npos) << text;
  EXPECT_NE(text.find("from the probe\r\n"), std::string::npos) << text;
  dlclose(module);
  CLog::SetFolder("");
  fs::remove_all(folder);
}

}  // namespace
