#pragma once
// Starting a helper program (a browser, the file manager) without a shell and without
// waiting for it: the arguments reach it exactly as given, whatever characters they hold.
#include <string>
#include <vector>

#include "platform/base/types.h"

// argv[0] is the program: a path, or with `searchPath` a bare name looked up on PATH. TRUE
// when it was started; its end is collected in the background.
BOOL StartProgramDetached(const std::vector<std::string>& argv, BOOL searchPath);

// How a watched start went: the program could not be started, still runs at the end of the
// watch, ended with status 0, or ended otherwise.
struct SWatchedStart {
  enum Outcome { kNotStarted, kRunning, kEndedWell, kFailed };
  Outcome outcome = kNotStarted;
  // What it wrote (output and errors, the last 4 KB) when it ended within the watch.
  std::string output;
};

// Starts the program as StartProgramDetached does, its output and errors going to a file of
// its own, and waits up to `watchMs` for its end. A program still running then is collected
// in the background.
SWatchedStart StartProgramWatched(const std::vector<std::string>& argv, BOOL searchPath, int watchMs);
