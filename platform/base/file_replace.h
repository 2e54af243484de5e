#pragma once
// Writing a whole file so that a reader finds the old contents or the new ones, never
// half of them.
#include <string>
#include <string_view>

#include "platform/base/types.h"

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk and renames
// it over `path` (over the file that a symbolic link names, keeping the link). An
// existing file keeps its mode; a new one gets `newFileMode`, or 0666 less the
// process's umask when that is -1. FALSE with errno set when it fails; the old file is
// then as it was and nothing is left beside it.
BOOL WriteFileReplacing(const std::string& path, std::string_view bytes, int newFileMode = -1);
