#include "platform/base/assert.h"

#include <stdio.h>
#include <stdlib.h>

bool VlAssertFailed(const char* condition, const char* file, int line, bool stop) {
  fprintf(stderr, "assertion failed: %s (%s:%d)%s\n", condition, file, line, stop ? "" : "; the request is refused");
  fflush(stderr);
  if (stop) abort();
  return false;
}
