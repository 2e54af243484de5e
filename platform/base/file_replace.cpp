#include "platform/base/file_replace.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace {

mode_t UmaskFileMode() {
  // The process umask, read without changing it (umask() would race with other threads).
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "Umask:") == 0) return 0666 & ~static_cast<mode_t>(strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 0644;
}

}  // namespace

BOOL WriteFileReplacing(const std::string& path, std::string_view bytes, int newFileMode) {
  if (path.empty()) {
    errno = EINVAL;
    return FALSE;
  }
  std::string target = path;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Replace the file the link points to, not the link.
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) target = resolved;
  }
  mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777)
                : newFileMode >= 0             ? static_cast<mode_t>(newFileMode)
                                               : UmaskFileMode();
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = folder + "/." + name + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return FALSE;
  int err = 0;
  if (fchmod(fd, mode) != 0) err = errno;
  for (size_t done = 0; !err && done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    else done += static_cast<size_t>(n);
  }
  if (!err && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && !err) err = errno;
  if (!err && rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err) {
    unlink(temp.c_str());
    errno = err;
    return FALSE;
  }
  int dirfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirfd >= 0) {
    fsync(dirfd);
    close(dirfd);
  }
  return TRUE;
}
