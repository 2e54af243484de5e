#include "platform/com/loader.h"

#include <dlfcn.h>

#include "platform/base/hresult.h"
#include "platform/base/wide.h"

namespace {

thread_local std::string t_loaderError;

void Fail(DWORD code, const std::string& fallback) {
  const char* reason = dlerror();
  t_loaderError = reason ? reason : fallback;
  SetLastError(code);
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR path) {
  if (!path || !*path) {
    t_loaderError = "no library path given";
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  dlerror();
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle) Fail(ERROR_MOD_NOT_FOUND, std::string(path) + ": cannot be loaded");
  return handle;
}

HMODULE LoadLibraryW(LPCWSTR path) { return LoadLibraryA(path ? WideToUtf8(path).c_str() : nullptr); }

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (!module || !name) {
    t_loaderError = "no library or export name given";
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  dlerror();
  void* address = dlsym(module, name);
  if (!address) Fail(ERROR_PROC_NOT_FOUND, std::string("undefined symbol: ") + name);
  return reinterpret_cast<FARPROC>(address);
}

BOOL FreeLibrary(HMODULE module) { return module && dlclose(module) == 0 ? TRUE : FALSE; }

std::string GetLoaderErrorText() { return t_loaderError; }
