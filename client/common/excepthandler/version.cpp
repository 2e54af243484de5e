#include "client/common/excepthandler/version.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>

#include "client/common/excepthandler/versionblock.h"
#include "platform/base/wide.h"

namespace {

const wchar_t kNoVersion[] = L"None VerSion Supprot";
const wchar_t kFallbackName[] = L"Vantrel";

const VlVersionBlock* Block() { return &VlVersionResource; }

std::wstring Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::wstring Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return Utf8ToWide(text);
}

}  // namespace

std::string GetModulePath() {
  std::string path(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring GetProductVersion() {
  const VlVersionBlock* block = Block();
  return block ? Utf8ToWide(block->productVersion) : kNoVersion;
}

std::wstring GetVersionInfoText() {
  const VlVersionBlock* block = Block();
  if (!block) return kNoVersion;
  const std::wstring version = Utf8ToWide(block->productVersion);
  return L"FileVersion:" + version + L"- ProductVersion:" + version;
}

std::wstring GetProductNameVersion() { return ProductNameVersionOf(Block()); }

std::wstring ProductNameVersionOf(const VlVersionBlock* block) {
  if (!block) return kFallbackName;
  const char* name = block->productName ? block->productName : "";
  const int major = block->fileVersion[0], minor = block->fileVersion[1];
  const int third = block->fileVersion[2], fourth = block->fileVersion[3];
  if (major == 0) {
    return fourth != 0 ? Format("%s Beta %d.%d beta %d", name, minor, third, fourth)
                       : Format("%s Beta %d.%d", name, minor, third);
  }
  const int beta = static_cast<unsigned char>(fourth % 100);
  const int letter = fourth / 100;
  const bool isShort = third == 0;
  if (beta != 0) {
    return isShort ? Format("%s version %d.%d beta %d", name, major, minor, beta)
                   : Format("%s version %d.%d.%d beta %d", name, major, minor, third, beta);
  }
  if (letter != 0) {
    return isShort ? Format("%s version %d.%d%c", name, major, minor, letter + 96)
                   : Format("%s version %d.%d.%d%c", name, major, minor, third, letter + 96);
  }
  return isShort ? Format("%s version %d.%d", name, major, minor)
                 : Format("%s version %d.%d.%d", name, major, minor, third);
}
