#pragma once
// Writing a whole file so that a reader finds the old contents or the new ones, never
// half of them: the bytes go to a temporary file beside the target, which is renamed
// over it only when every byte reached the disk.
#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/base/types.h"

// A file being written in place of another. Open makes a temporary file beside the
// target (hidden: "." + the target's name + a random suffix), Write streams into it, and
// Commit flushes it to the disk and renames it over the target (over the file that a
// symbolic link names, keeping the link). Discard, a failed Commit or destruction without
// Commit removes the temporary file and leaves the target as it was.
//
// An existing target keeps its mode; a new one gets `newFileMode`, or 0666 less the
// process's umask when that is -1. The first failed write is kept: every later call does
// nothing and Commit returns FALSE with that write's errno. Not thread-safe.
class CFileReplacer {
 public:
  CFileReplacer() = default;
  ~CFileReplacer() { Discard(); }
  CFileReplacer(const CFileReplacer&) = delete;
  CFileReplacer& operator=(const CFileReplacer&) = delete;

  // FALSE with errno set when the temporary file cannot be made (or one is open already).
  BOOL Open(const std::string& path, int newFileMode = -1);
  BOOL Write(std::string_view bytes);
  // Replaces the target given to Open; FALSE with errno set when anything failed.
  BOOL Commit();
  // Replaces `path` instead, a name in the same folder decided after the writing.
  BOOL CommitAs(const std::string& path);
  void Discard();

  bool IsOpen() const { return fd_ >= 0; }
  // The temporary file's path while open.
  const std::string& TempPath() const { return temp_; }

 private:
  BOOL Flush();
  // Discards and returns FALSE with errno set to `err`.
  BOOL Fail(int err);

  std::string target_;
  std::string folder_;
  std::string temp_;
  std::string buffer_;
  mode_t mode_ = 0;
  int fd_ = -1;
  int error_ = 0;
};

// Writes `bytes` as the whole new content of `path` through a CFileReplacer. FALSE with
// errno set when it fails; the old file is then as it was and nothing is left beside it.
BOOL WriteFileReplacing(const std::string& path, std::string_view bytes, int newFileMode = -1);
