#include "platform/base/file_replace.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace {

// Small writes are gathered up to this size, so a caller that streams in small pieces
// makes few system calls.
constexpr size_t kBufferSize = 64 * 1024;

mode_t UmaskFileMode() {
  // The process umask, read without changing it (umask() would race with other threads).
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "Umask:") == 0) return 0666 & ~static_cast<mode_t>(strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 0644;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

BOOL CFileReplacer::Open(const std::string& path, int newFileMode) {
  if (path.empty() || fd_ >= 0) {
    errno = EINVAL;
    return FALSE;
  }
  Discard();
  target_ = path;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Replace the file the link points to, not the link.
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) target_ = resolved;
  }
  mode_ = stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777)
          : newFileMode >= 0              ? static_cast<mode_t>(newFileMode)
                                          : UmaskFileMode();
  size_t slash = target_.rfind('/');
  folder_ = slash == std::string::npos ? "." : (slash == 0 ? "/" : target_.substr(0, slash));
  std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  temp_ = folder_ + "/." + name + ".XXXXXX";
  fd_ = mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    temp_.clear();
    return FALSE;
  }
  if (fchmod(fd_, mode_) != 0) return Fail(errno);
  return TRUE;
}

BOOL CFileReplacer::Write(std::string_view bytes) {
  if (fd_ < 0 && !error_) error_ = EBADF;
  if (!error_ && buffer_.size() + bytes.size() > kBufferSize) Flush();
  if (!error_) {
    if (bytes.size() < kBufferSize)
      buffer_.append(bytes);
    else if (!WriteAll(fd_, bytes.data(), bytes.size()))
      error_ = errno;
  }
  if (error_) errno = error_;
  return error_ ? FALSE : TRUE;
}

BOOL CFileReplacer::Flush() {
  if (!error_ && !buffer_.empty() && !WriteAll(fd_, buffer_.data(), buffer_.size())) error_ = errno;
  buffer_.clear();
  return error_ == 0 ? TRUE : FALSE;
}

BOOL CFileReplacer::Commit() { return CommitAs(target_); }

BOOL CFileReplacer::CommitAs(const std::string& path) {
  if (fd_ < 0) {
    errno = EBADF;
    return FALSE;
  }
  Flush();
  if (!error_ && fsync(fd_) != 0) error_ = errno;
  if (close(fd_) != 0 && !error_) error_ = errno;
  fd_ = -1;
  if (!error_ && rename(temp_.c_str(), path.c_str()) != 0) error_ = errno;
  if (error_) return Fail(error_);
  temp_.clear();
  int dirfd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirfd >= 0) {
    fsync(dirfd);
    close(dirfd);
  }
  return TRUE;
}

BOOL CFileReplacer::Fail(int err) {
  Discard();
  errno = err;
  return FALSE;
}

void CFileReplacer::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  buffer_.clear();
  error_ = 0;
}

BOOL WriteFileReplacing(const std::string& path, std::string_view bytes, int newFileMode) {
  CFileReplacer file;
  if (!file.Open(path, newFileMode)) return FALSE;
  file.Write(bytes);  // a failed write fails the commit
  return file.Commit();
}
