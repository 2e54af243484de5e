#include "client/web/ferrund/action/steppicture.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "client/common/log/log.h"
#include "client/common/text/base64.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/imaging/codec.h"

namespace {

std::string TempFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

// "Shot" + UTC time to the millisecond + a random part.
std::string NewPictureName() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &utc);
  static thread_local std::mt19937_64 random(std::random_device{}());
  char name[96];
  std::snprintf(name, sizeof name, "Shot%s%03d-%016llx.jpg", stamp, millis, static_cast<unsigned long long>(random()));
  return name;
}

}  // namespace

BOOL SaveStepPicture(const CPixelBitmap& picture, std::wstring* path) {
  std::vector<BYTE> jpeg;
  if (picture.IsEmpty() || !EncodeJpeg(picture, 75, &jpeg)) {
    VL_LOG_ERROR(L"get static image failed: the picture cannot be encoded.");
    return FALSE;
  }
  const std::string file = TempFolder() + "/" + NewPictureName();
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    VL_LOG_ERROR(L"get static image failed: " + Utf8ToWide(file) + L" cannot be created.");
    return FALSE;
  }
  size_t written = 0;
  while (written < jpeg.size()) {
    ssize_t n = write(fd, jpeg.data() + written, jpeg.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(fd);
  if (written != jpeg.size()) {
    unlink(file.c_str());
    VL_LOG_ERROR(L"get static image failed: " + Utf8ToWide(file) + L" cannot be written.");
    return FALSE;
  }
  *path = Utf8ToWide(file);
  return TRUE;
}

StepPicture TakeChromePicture(IBridgeChannel* channel, const RECT& deviceRect, DWORD* pictured) {
  std::string base64;
  const BOOL asked = CChromeCommon::GetChromeBg(channel, &base64);
  if (pictured) *pictured = GetTickCount();
  if (!asked) {
    VL_LOG_ERROR(L"get static image failed.");
    return StepPicture();
  }
  return [base64 = std::move(base64), deviceRect]() -> std::wstring {
    std::string png;
    CPixelBitmap picture;
    if (!CBase64::TryDecode(base64, &png) || !DecodeImage(png.data(), png.size(), &picture)) {
      VL_LOG_ERROR(L"get static image failed.");
      return std::wstring();
    }
    const LONG width = deviceRect.right - deviceRect.left;
    const LONG height = deviceRect.bottom - deviceRect.top;
    if (width > 0 && height > 0)
      picture.DrawRectangle(MakeArgb(255, 255, 0, 0), 2.0f, static_cast<float>(deviceRect.left),
                            static_cast<float>(deviceRect.top), static_cast<float>(width), static_cast<float>(height));
    std::wstring path;
    return SaveStepPicture(picture, &path) ? path : std::wstring();
  };
}

StepPicture SavedPicture(const std::wstring& path) {
  if (path.empty()) return StepPicture();
  return [path] { return path; };
}

void DeleteStepPicture(const std::wstring& path) {
  if (!path.empty()) unlink(WideToUtf8(path).c_str());
}
