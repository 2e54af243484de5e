#pragma once
// A process group that ends with this process, however it ends (exit, crash, kill -9).
// A keeper process leads the group: it is told by the parent-death signal when this
// process has gone and then kills everything in the group, itself included. Programs this
// process starts join it where they must not outlive it but may outlive their own
// starter: a run's browser, started by one node's interpreter and kept for the next.
#include <sys/types.h>

// The environment variable through which a child learns the group its own children join.
constexpr char kHostGroupVariable[] = "VL_HOST_GROUP";

// The group's id, its keeper started on the first call; -1 when it could not start.
pid_t HostProcessGroup();
// The group named by kHostGroupVariable in this process's environment; 0 when none is.
pid_t InheritedHostGroup();
