#pragma once
// One IDE per user: a lock file named after the program in the user's runtime folder, held
// for the life of the process. The kernel drops the lock when the process ends, killed or not.
#include <string>

// Kinds of outcome: the lock is ours, another process holds it, or it cannot be had.
enum class ESingleInstance { kAcquired, kAlreadyRunning, kFailed };

// Takes "<runtime folder>/<name>.lock"; the descriptor stays open (and the lock held) until
// the process ends. `reason` tells why on kFailed.
ESingleInstance AcquireSingleInstance(const std::string& name, std::string* reason);
