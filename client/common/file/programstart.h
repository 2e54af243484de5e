#pragma once
// Starting a helper program (a browser, the file manager) without a shell and without
// waiting for it: the arguments reach it exactly as given, whatever characters they hold.
#include <string>
#include <vector>

#include "platform/base/types.h"

// argv[0] is the program: a path, or with `searchPath` a bare name looked up on PATH. TRUE
// when it was started; its end is collected in the background.
BOOL StartProgramDetached(const std::vector<std::string>& argv, BOOL searchPath);
