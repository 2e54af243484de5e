#include "client/common/file/capturefile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "client/common/file/filecreator.h"
#include "client/common/log/log.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"

namespace {

std::mt19937& Random() {
  thread_local std::mt19937 generator = [] {
    unsigned seed = 0;
    if (getrandom(&seed, sizeof seed, 0) != sizeof seed) seed = unsigned(getpid()) ^ unsigned(GetTickCount64());
    return std::mt19937(seed);
  }();
  return generator;
}

}  // namespace

BOOL ReserveCaptureFileIn(const std::wstring& folder, const wchar_t* prefix, std::wstring* name, std::wstring* path) {
  if (!CFileCreator::GetInstance()->CreateDirectories(folder)) {
    VL_LOG_ERROR(L"cannot make the cache folder " + folder);
    return FALSE;
  }
  SYSTEMTIME now;
  GetLocalTime(&now);
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t text[96];
    std::swprintf(text, 96, L"%ls%04u%02u%02u-%02u%02u%02u%03u-%05u.jpg", prefix, unsigned(now.wYear),
                  unsigned(now.wMonth), unsigned(now.wDay), unsigned(now.wHour), unsigned(now.wMinute),
                  unsigned(now.wSecond), unsigned(now.wMilliseconds), unsigned(Random()() % 100000));
    const std::wstring full = folder + L"/" + text;
    int fd = open(WideToUtf8(full).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      close(fd);
      *name = text;
      *path = full;
      return TRUE;
    }
    if (errno != EEXIST) break;
  }
  VL_LOG_ERROR("cannot reserve a capture file name");
  return FALSE;
}
