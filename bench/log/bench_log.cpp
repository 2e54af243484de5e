// Log lines per second through CLog against raw write() calls of the same line to the
// same file, in one run. Prints one RATIO line per comparison.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "client/common/log/log.h"
#include "platform/base/systime.h"

namespace {

constexpr int kLines = 100000;
constexpr int kRounds = 5;

template <typename F>
double BestSecondsPerLine(F&& writeLines) {
  double best = 1e9;
  for (int r = 0; r < kRounds; ++r) {
    auto start = std::chrono::steady_clock::now();
    writeLines();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / kLines);
  }
  return best;
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/vl-bench-log-XXXXXX";
  std::filesystem::path folder = mkdtemp(tmpl);
  CLog::SetModuleTag(L"Ferrund");
  CLog::SetFolder(folder.string());
  CLog::SetUsageEventReporter(nullptr);
  setenv("VANTREL_LOG_LEVEL", "TRACE", 1);

  const std::wstring text = L"Entering CInterfManager::PostData";
  SYSTEMTIME now;
  GetLocalTime(&now);
  const std::string path = CLog::DayFilePath(now);
  const std::string line =
      "T-2024-03-07 09:05:01:042(Ferrund-bench_log.cpp(50)) \xEF\xBC\x9A"
      "Entering CInterfManager::PostData\r\n";

  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  double raw = BestSecondsPerLine([&] {
    for (int i = 0; i < kLines; ++i)
      if (write(fd, line.data(), line.size()) < 0) abort();
  });
  close(fd);
  double logged = BestSecondsPerLine([&] {
    for (int i = 0; i < kLines; ++i) CLog().Write(LOG_LEVEL_TRACE, text, __FILE__, __LINE__);
  });
  setenv("VANTREL_LOG_LEVEL", "INFO", 1);
  double filtered = BestSecondsPerLine([&] {
    for (int i = 0; i < kLines; ++i) CLog().Write(LOG_LEVEL_TRACE, text, __FILE__, __LINE__);
  });
  std::filesystem::remove_all(folder);

  printf("raw write:        %8.0f lines/s (%.2f us)\n", 1 / raw, raw * 1e6);
  printf("CLog line:        %8.0f lines/s (%.2f us)\n", 1 / logged, logged * 1e6);
  printf("CLog below level: %8.0f calls/s (%.3f us)\n", 1 / filtered, filtered * 1e6);
  printf("RATIO log_line_vs_raw_write %.2f goal 5\n", logged / raw);
  printf("RATIO log_filtered_vs_raw_write %.3f goal 0.1\n", filtered / raw);
  return 0;
}
