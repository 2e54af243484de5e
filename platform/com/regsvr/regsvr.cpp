// regsvr: registers an in-process server library in the user's registry store, or removes
// its registration (-u), by calling the library's DllRegisterServer / DllUnregisterServer,
// or with -i its DllInstall (which rolls a failed registration back).
#include <limits.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/wide.h"
#include "platform/com/errorinfo.h"
#include "platform/com/loader.h"
#include "platform/com/registry.h"

namespace {

enum ExitCode { kOk = 0, kUsage = 2, kLoadFailed = 3, kNoExport = 4, kCallFailed = 5 };

int Usage() {
  std::fprintf(stderr,
               "usage: regsvr [-u] [-s] [-i[:TEXT]] LIBRARY.so\n"
               "  registers the server library in %s\n"
               "  -u  removes its registration\n"
               "  -s  prints nothing on success\n"
               "  -i  calls DllInstall (with TEXT as its command line) in place of\n"
               "      DllRegisterServer or DllUnregisterServer\n",
               RegistryStorePath().c_str());
  return kUsage;
}

std::string ErrorDescription() {
  IErrorInfo* info = nullptr;
  std::string text;
  if (GetErrorInfo(0, &info) == S_OK && info) {
    BSTR description = nullptr;
    if (SUCCEEDED(info->GetDescription(&description)) && description) text = BstrToUtf8(description);
    SysFreeString(description);
    info->Release();
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false, silent = false, install = false;
  std::wstring commandLine;
  const char* library = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-u") == 0 || std::strcmp(argv[i], "/u") == 0) {
      unregister = true;
    } else if (std::strcmp(argv[i], "-s") == 0 || std::strcmp(argv[i], "/s") == 0) {
      silent = true;
    } else if ((argv[i][0] == '-' || argv[i][0] == '/') && argv[i][1] == 'i' &&
               (argv[i][2] == 0 || argv[i][2] == ':')) {
      install = true;
      if (argv[i][2] == ':') commandLine = Utf8ToWide(argv[i] + 3);
    } else if (argv[i][0] == '-' || library) {
      return Usage();
    } else {
      library = argv[i];
    }
  }
  if (!library) return Usage();

  // A bare file name means the file in the current folder, not a search of the library path.
  char resolved[PATH_MAX];
  std::string path = realpath(library, resolved) ? resolved : library;
  if (path.find('/') == std::string::npos) path = "./" + path;

  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) {
    std::fprintf(stderr, "regsvr: cannot load %s: %s\n", path.c_str(), GetLoaderErrorText().c_str());
    return kLoadFailed;
  }
  const char* exportName = install ? "DllInstall" : unregister ? "DllUnregisterServer" : "DllRegisterServer";
  FARPROC call = GetProcAddress(module, exportName);
  if (!call) {
    std::fprintf(stderr, "regsvr: %s has no export %s: %s\n", path.c_str(), exportName, GetLoaderErrorText().c_str());
    return kNoExport;
  }
  SetErrorInfo(0, nullptr);
  HRESULT hr = install
                   ? reinterpret_cast<HRESULT (*)(BOOL, LPCWSTR)>(call)(unregister ? FALSE : TRUE, commandLine.c_str())
                   : reinterpret_cast<HRESULT (*)()>(call)();
  if (FAILED(hr)) {
    std::string reason = ErrorDescription();
    std::wstring text;
    if (reason.empty() && FormatHResultMessage(hr, &text)) reason = WideToUtf8(text);
    std::fprintf(stderr, "regsvr: %s in %s failed (0x%08X)%s%s\n", exportName, path.c_str(), static_cast<unsigned>(hr),
                 reason.empty() ? "" : ": ", reason.c_str());
    return kCallFailed;
  }
  if (!silent) std::printf("regsvr: %s %s\n", unregister ? "unregistered" : "registered", path.c_str());
  return kOk;
}
