#pragma once
// Loading one of our libraries by full path and finding its exports (dlopen/dlsym).
// Failures set GetLastError (ERROR_MOD_NOT_FOUND, ERROR_PROC_NOT_FOUND) and keep the
// loader's own reason for GetLoaderErrorText.
#include <string>

#include "platform/base/types.h"

// The generic function type (casts from it to any function pointer type are clean).
typedef void (*FARPROC)();

HMODULE LoadLibraryA(LPCSTR path);  // UTF-8 path
HMODULE LoadLibraryW(LPCWSTR path);
inline HMODULE LoadLibrary(LPCSTR path) { return LoadLibraryA(path); }
inline HMODULE LoadLibrary(LPCWSTR path) { return LoadLibraryW(path); }
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

// The loader's reason for the calling thread's last failed LoadLibrary or GetProcAddress
// ("/x/Foo.so: cannot open shared object file: No such file or directory").
std::string GetLoaderErrorText();

// A typed export: auto fn = GetProcAddressAs<HRESULT (*)()>(module, "DllCanUnloadNow");
template <class F>
F GetProcAddressAs(HMODULE module, LPCSTR name) {
  return reinterpret_cast<F>(GetProcAddress(module, name));
}
