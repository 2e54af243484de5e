#include "client/ide/vantrel/app/singleinstance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

#include "platform/user/vl_winsys.h"

ESingleInstance AcquireSingleInstance(const std::string& name, std::string* reason) {
  std::string folder;
  if (!VlGetRuntimeDir(&folder, reason)) return ESingleInstance::kFailed;
  const std::string path = folder + "/" + name + ".lock";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *reason = path + ": " + std::strerror(errno);
    return ESingleInstance::kFailed;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return ESingleInstance::kAcquired;  // fd stays open
  int error = errno;
  close(fd);
  if (error == EWOULDBLOCK) return ESingleInstance::kAlreadyRunning;
  *reason = path + ": " + std::strerror(error);
  return ESingleInstance::kFailed;
}
