#include "client/hook64/brannick64/hostlog.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/base/module.h"

void HostLog(int line, std::string_view text) {
  static const std::string folder = ThisModuleFolder() + "/log";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char day[32], stamp[32];
  std::strftime(day, sizeof day, "%Y%m%d", &local);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::string path = folder + "/log" + day + ".log";
  FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return;
  std::fprintf(f, "%s %s(:%d):%.*s\r\n", stamp, "Brannick64", line, int(text.size()), text.data());
  std::fclose(f);
}
