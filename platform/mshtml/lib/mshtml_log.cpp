#include "platform/mshtml/lib/mshtml_log.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace vl_mshtml {

void Log(const std::string& text, const char* file, int line) {
  const char* name = std::strrchr(file, '/');
  std::fprintf(stderr, "vl_mshtml[%d] (%s(%d)): %s\n", int(::getpid()), name ? name + 1 : file, line, text.c_str());
}

}  // namespace vl_mshtml
