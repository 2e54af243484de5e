#include "client/common/log/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/base/module.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"

namespace {

constexpr char kFullWidthColon[] = "\xEF\xBC\x9A";  // U+FF1A between the place and the text
constexpr char kVantrelLevel[] = "VANTREL_LOG_LEVEL";
constexpr char kHaldernLevel[] = "HALDERN_LOG_LEVEL";
// How often a held day's file is compared with the file its path names.
constexpr ULONGLONG kCompareMs = 1000;

void NoticeOnStandardError(const std::wstring& notice, const std::string& detail) {
  std::string text = WideToUtf8(notice) + " (" + detail + ")\n";
  ssize_t ignored = write(STDERR_FILENO, text.data(), text.size());
  (void)ignored;
}

std::atomic<UsageEventReporter> g_reporter{nullptr};
std::atomic<LogNoticeHandler> g_notice{nullptr};
std::atomic<LogClock> g_clock{nullptr};
std::atomic<const char*> g_levelVariable{kVantrelLevel};
std::atomic<bool> g_hasDeliverable{false};
thread_local int t_reportGuards = 0;

struct Deliverable {
  std::wstring tag;
  std::string tagUtf8;
  std::wstring notice;
  bool reportsUsage = true;
};

Deliverable DeliverableFor(std::wstring_view tag) {
  Deliverable d;
  d.tag = tag;
  d.tagUtf8 = WideToUtf8(tag);
  bool haldern = tag == L"Sorvane" || tag == L"Varnok";
  bool windowsPackage = tag == L"Mestrel" || tag == L"Osprel";
  d.notice = windowsPackage ? L"读取日志文件失败！" : L"can not read log file.！";
  d.reportsUsage = !(tag == L"Sorvane" || windowsPackage);
  g_levelVariable.store(haldern ? kHaldernLevel : kVantrelLevel);
  g_hasDeliverable.store(true);
  return d;
}

std::wstring TagOfThisModule() {
  std::string name = ThisModulePath();
  name = name.substr(name.rfind('/') + 1);
  if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) name.resize(name.size() - 3);
  if (name == "Vantrel") return L"IDE";
  return Utf8ToWide(name);
}

// The writer's state in this module: its deliverable, its folder and the day's file,
// held open between lines and reopened when the day or the file changes.
class Writer {
 public:
  static Writer& Get() {
    std::call_once(created_, [] { instance_ = new Writer; });
    return *instance_;
  }
  // Kept through the exit of the process, when other threads may still log; freed, and its
  // file closed, when the module is unloaded while the process goes on.
  static void ReleaseAtUnload() {
    if (VlProcessIsExiting()) return;
    delete instance_;
    instance_ = nullptr;
  }

  std::mutex mutex;

  void SetTag(std::wstring_view tag) {
    m_deliverable = DeliverableFor(tag);
    m_hasTag = true;
  }
  const Deliverable& deliverable() {
    if (!m_hasTag) SetTag(TagOfThisModule());
    return m_deliverable;
  }
  void SetFolder(const std::string& folder) {
    m_folder = folder;
    CloseFile();
  }
  const std::string& folder() {
    if (m_folder.empty()) m_folder = ThisModuleFolder() + "/log";
    return m_folder;
  }

  // Appends one record in one write. Returns 0, or the errno of what failed.
  int Append(const std::string& path, const std::string& record) {
    int err = OpenFor(path);
    if (err != 0) return err;
    const char* p = record.data();
    size_t left = record.size();
    while (left > 0) {
      ssize_t n = write(m_fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        err = n < 0 ? errno : EIO;
        CloseFile();
        return err;
      }
      p += n;
      left -= static_cast<size_t>(n);
    }
    return 0;
  }

  // Whether this failure has been told to the user already: once per folder and cause.
  bool FirstNoticeOf(int err) { return m_noticed.emplace(folder(), err).second; }

 private:
  int OpenFor(const std::string& path) {
    if (m_fd >= 0 && path == m_path) {
      // The held file serves while it still has a name: a file deleted under us is made
      // anew at once. One moved away keeps the lines until its path is compared again.
      struct stat held;
      if (fstat(m_fd, &held) == 0 && held.st_nlink > 0) {
        ULONGLONG now = GetTickCount64();
        if (now - m_comparedAt < kCompareMs) return 0;
        struct stat named;
        if (stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
          m_comparedAt = now;
          return 0;
        }
      }
    }
    CloseFile();
    // Append mode: every write lands at the end, whichever process wrote last. Creating the
    // file shares it with every other writer at once; the folder is never created here.
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    m_fd = fd;
    m_path = path;
    m_comparedAt = GetTickCount64();
    return 0;
  }

  void CloseFile() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_path.clear();
  }

  Deliverable m_deliverable;
  bool m_hasTag = false;
  std::string m_folder;
  int m_fd = -1;
  std::string m_path;
  ULONGLONG m_comparedAt = 0;
  std::set<std::pair<std::string, int>> m_noticed;

  static std::once_flag created_;
  static Writer* instance_;

 public:
  ~Writer() { CloseFile(); }
};

std::once_flag Writer::created_;
Writer* Writer::instance_ = nullptr;

__attribute__((destructor)) void ReleaseWriterAtUnload() { Writer::ReleaseAtUnload(); }

char LevelLetter(int level) {
  static const char letters[] = "FEWIDT";
  return level >= 1 && level <= 5 ? letters[level] : 'F';
}

int ParseLevelUtf8(std::string_view text) {
  for (int level = LOG_LEVEL_ERROR; level <= LOG_LEVEL_TRACE; ++level)
    if (text == LogLevelName(level)) return level;
  return 0;
}

std::string DayFile(const std::string& folder, const SYSTEMTIME& day) {
  char name[32];
  snprintf(name, sizeof name, "/log%.4d%.2d%.2d.log", day.wYear, day.wMonth, day.wDay);
  return folder + name;
}

std::string FormatRecord(int level, const SYSTEMTIME& t, const std::string& tag, const std::string& file, int line,
                         std::string_view text) {
  char stamp[64];
  snprintf(stamp, sizeof stamp, "%c-%4d-%02d-%02d %02d:%02d:%02d:%03d(", LevelLetter(level), t.wYear, t.wMonth, t.wDay,
           t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  std::string record;
  record.reserve(64 + tag.size() + file.size() + text.size());
  record += stamp;
  record += tag;
  record += '-';
  record += file;
  record += '(';
  record += std::to_string(line);
  record += ")) ";
  record += kFullWidthColon;
  record += text;
  record += "\r\n";
  return record;
}

void HandOn(int level, const std::string& file, int line, std::string_view text) {
  UsageEventReporter reporter = g_reporter.load();
  if (reporter == nullptr || CLogReportGuard::IsActive()) return;
  CLogReportGuard guard;
  std::string info = "(" + file + "(" + std::to_string(line) + ")) " + kFullWidthColon;
  info += text;
  reporter(CLog::GetLevelName(level), Utf8ToWide(info));
}

// Whether a line of the level is written: at or below the threshold.
bool IsWritten(int level) noexcept {
  try {
    return level <= CLog::GetLevel();
  } catch (...) {
    return false;
  }
}

// Writes a line whose level IsWritten.
void WriteLine(int level, std::string_view text, std::string_view sourceFile, int line) noexcept {
  try {
    SYSTEMTIME now;
    LogClock clock = g_clock.load();
    (clock ? clock : GetLocalTime)(&now);
    std::string file = CLog::FileNameOf(sourceFile);

    Writer& writer = Writer::Get();
    std::wstring notice;
    std::string detail;
    bool reportsUsage;
    {
      std::lock_guard<std::mutex> lock(writer.mutex);
      const Deliverable& d = writer.deliverable();
      reportsUsage = d.reportsUsage;
      std::string path = DayFile(writer.folder(), now);
      int err = writer.Append(path, FormatRecord(level, now, d.tagUtf8, file, line, text));
      if (err != 0 && writer.FirstNoticeOf(err)) {
        notice = d.notice;
        detail = path + ": " + strerror(err);
      }
    }
    // The line is dropped; the user hears of it once, outside the lock, since a message
    // box may log in turn.
    if (!notice.empty()) {
      LogNoticeHandler handler = g_notice.load();
      (handler ? handler : NoticeOnStandardError)(notice, detail);
    }
    if (level < LOG_LEVEL_INFO && reportsUsage) HandOn(level, file, line, text);
  } catch (...) {
    // A log call never disturbs its caller.
  }
}

}  // namespace

void CLog::Write(int level, std::string_view utf8Text, std::string_view sourceFile, int line) {
  if (IsWritten(level)) WriteLine(level, utf8Text, sourceFile, line);
}

void CLog::Write(int level, std::wstring_view text, std::string_view sourceFile, int line) {
  if (!IsWritten(level)) return;  // spare the conversion
  std::string utf8;
  try {
    utf8 = WideToUtf8(text);
  } catch (...) {
    return;
  }
  WriteLine(level, utf8, sourceFile, line);
}

void CLog::Write(int level, std::wstring_view text, std::wstring_view sourceFile, int line) {
  if (!IsWritten(level)) return;
  std::string utf8, source;
  try {
    utf8 = WideToUtf8(text);
    source = WideToUtf8(sourceFile);
  } catch (...) {
    return;
  }
  WriteLine(level, utf8, source, line);
}

int CLog::GetLevel() {
  if (!g_hasDeliverable.load()) GetModuleTag();  // the module's tag chooses its variable
  const char* value = getenv(g_levelVariable.load());
  return value ? ParseLevelUtf8(value) : 0;
}

int CLog::ParseLevel(std::wstring_view text) {
  for (wchar_t c : text)
    if (c < 0x20 || c > 0x7E) return 0;
  return ParseLevelUtf8(WideToUtf8(text));
}

std::wstring CLog::GetLevelName(int level) { return Utf8ToWide(LogLevelName(level)); }

std::string CLog::FileNameOf(std::string_view path) {
  size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

void CLog::SetModuleTag(std::wstring_view tag) {
  Writer& writer = Writer::Get();
  std::lock_guard<std::mutex> lock(writer.mutex);
  writer.SetTag(tag);
}

std::wstring CLog::GetModuleTag() {
  Writer& writer = Writer::Get();
  std::lock_guard<std::mutex> lock(writer.mutex);
  return writer.deliverable().tag;
}

std::string CLog::GetLevelVariable() {
  GetModuleTag();
  return g_levelVariable.load();
}

void CLog::PublishLevel(std::wstring_view levelName) {
  setenv(GetLevelVariable().c_str(), WideToUtf8(levelName).c_str(), 1);
}

void CLog::SetUsageEventReporter(UsageEventReporter reporter) { g_reporter.store(reporter); }

void CLog::SetNoticeHandler(LogNoticeHandler handler) { g_notice.store(handler); }

void CLog::SetFolder(const std::string& folder) {
  Writer& writer = Writer::Get();
  std::lock_guard<std::mutex> lock(writer.mutex);
  writer.SetFolder(folder);
}

std::string CLog::GetFolder() {
  Writer& writer = Writer::Get();
  std::lock_guard<std::mutex> lock(writer.mutex);
  return writer.folder();
}

void CLog::SetClock(LogClock clock) { g_clock.store(clock); }

std::string CLog::DayFilePath(const SYSTEMTIME& day) { return DayFile(GetFolder(), day); }

CLogReportGuard::CLogReportGuard() { ++t_reportGuards; }
CLogReportGuard::~CLogReportGuard() { --t_reportGuards; }
bool CLogReportGuard::IsActive() { return t_reportGuards > 0; }

std::string_view LogFunctionName(std::string_view prettyFunction) {
  // The parameter list opens at the first "(" outside template brackets; the name is the
  // last space-separated word before it ("operator()" and the like are not logged this way).
  int depth = 0;
  size_t open = prettyFunction.size();
  for (size_t i = 0; i < prettyFunction.size(); ++i) {
    char c = prettyFunction[i];
    if (c == '<')
      ++depth;
    else if (c == '>' && depth > 0)
      --depth;
    else if (c == '(' && depth == 0) {
      open = i;
      break;
    }
  }
  std::string_view head = prettyFunction.substr(0, open);
  depth = 0;
  size_t start = 0;
  for (size_t i = head.size(); i-- > 0;) {
    char c = head[i];
    if (c == '>')
      ++depth;
    else if (c == '<' && depth > 0)
      --depth;
    else if ((c == ' ' || c == '*' || c == '&') && depth == 0) {
      start = i + 1;
      break;
    }
  }
  return head.substr(start);
}
