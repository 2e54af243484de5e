#include "platform/com/cocreate.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <vector>

#include "platform/base/wide.h"
#include "platform/com/classtable.h"
#include "platform/com/errorinfo.h"
#include "platform/com/loader.h"
#include "platform/com/registry.h"

namespace {

const wchar_t kCoCreateSource[] = L"COM";

thread_local int t_initCount = 0;
// Initializations not yet ended, over all threads.
std::atomic<int> g_processInitCount{0};

std::wstring ClassKey(REFCLSID clsid) {
  return std::wstring(HKEY_CLASSES_ROOT_PATH L"\\CLSID\\") + GuidToString(clsid);
}

HRESULT FailCoCreate(HRESULT hr, const std::string& message) {
  return SetComErrorInfo(hr, kCoCreateSource, Utf8ToWide(message).c_str());
}

// Server libraries stay loaded for the life of the process, one handle per path, in the
// order they were loaded; `shutDown` marks those whose VlServerShutdown has run.
struct LoadedLibrary {
  std::string path;
  HMODULE module;
  bool shutDown;
};

std::mutex g_librariesLock;
std::vector<LoadedLibrary> g_libraries;

HMODULE LoadServerLibrary(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_librariesLock);
  for (const LoadedLibrary& loaded : g_libraries)
    if (loaded.path == path) return loaded.module;
  HMODULE module = LoadLibraryA(path.c_str());
  if (module) g_libraries.push_back({path, module, false});
  return module;
}

// Calls VlServerShutdown of every loaded server library that has it, once each, in load order:
// a server that loaded another one (and may still use it while it stops) goes first.
void ShutDownServerLibraries() {
  for (;;) {
    HMODULE next = nullptr;
    {
      std::lock_guard<std::mutex> lock(g_librariesLock);
      for (LoadedLibrary& loaded : g_libraries) {
        if (loaded.shutDown) continue;
        loaded.shutDown = true;
        next = loaded.module;
        break;
      }
    }
    if (!next) return;
    // Called without the lock: a server may create objects of another library while it stops.
    if (auto shutdown = GetProcAddressAs<void (*)()>(next, "VlServerShutdown")) shutdown();
  }
}

LPOLESTR TaskMemString(std::wstring_view text) {
  auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (!out) return nullptr;
  std::memcpy(out, text.data(), text.size() * sizeof(OLECHAR));
  out[text.size()] = 0;
  return out;
}

}  // namespace

void* CoTaskMemAlloc(size_t bytes) { return std::malloc(bytes ? bytes : 1); }
void* CoTaskMemRealloc(void* block, size_t bytes) { return std::realloc(block, bytes ? bytes : 1); }
void CoTaskMemFree(void* block) { std::free(block); }

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(LPVOID, DWORD) {
  ++g_processInitCount;
  return t_initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  if (t_initCount == 0) return;
  --t_initCount;
  if (--g_processInitCount == 0) ShutDownServerLibraries();
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  *clsid = GUID_NULL;
  // A ProgID is one key name: a backslash in it must not reach another key of the store.
  if (!*progId || std::wcschr(progId, L'\\'))
    return FailCoCreate(CO_E_CLASSSTRING, "\"" + WideToUtf8(progId) + "\" is not a ProgID");
  std::wstring text;
  HRESULT hr = RegistryGetString(std::wstring(HKEY_CLASSES_ROOT_PATH L"\\") + progId + L"\\CLSID", L"", &text);
  if (hr == REGDB_E_READREGDB) return hr;
  if (FAILED(hr) || !GuidFromString(text, clsid))
    return FailCoCreate(CO_E_CLASSSTRING, "the ProgID \"" + WideToUtf8(progId) + "\" is not registered");
  return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  if (!progId) return E_INVALIDARG;
  *progId = nullptr;
  std::wstring text;
  HRESULT hr = RegistryGetString(ClassKey(clsid) + L"\\ProgID", L"", &text);
  if (hr == REGDB_E_READREGDB) return hr;
  if (FAILED(hr)) return REGDB_E_CLASSNOTREG;
  *progId = TaskMemString(text);
  return *progId ? S_OK : E_OUTOFMEMORY;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  if (!text || !clsid) return E_INVALIDARG;
  if (text[0] == L'{') return GuidFromString(text, clsid) ? S_OK : CO_E_CLASSSTRING;
  return CLSIDFromProgID(text, clsid);
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) {
  if (!text) return E_INVALIDARG;
  *text = TaskMemString(GuidToString(clsid));
  return *text ? S_OK : E_OUTOFMEMORY;
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size) {
  std::wstring text = GuidToString(guid);
  if (!buffer || size < static_cast<int>(text.size()) + 1) return 0;
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(OLECHAR));
  return static_cast<int>(text.size()) + 1;
}

HRESULT CoGetClassObjectFromLibrary(const std::string& path, REFCLSID clsid, REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  HMODULE module = LoadServerLibrary(path);
  if (!module) return FailCoCreate(CO_E_DLLNOTFOUND, "cannot load " + path + ": " + GetLoaderErrorText());
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  auto get = GetProcAddressAs<GetClassObject>(module, "DllGetClassObject");
  if (!get) return FailCoCreate(CO_E_ERRORINDLL, path + " has no export DllGetClassObject: " + GetLoaderErrorText());
  return get(clsid, iid, ppv);
}

HRESULT CoCreateInstanceFromLibrary(const std::string& path, REFCLSID clsid, IUnknown* outer, REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObjectFromLibrary(path, clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, iid, ppv);
  factory->Release();
  return hr;
}

namespace {

HRESULT RegisteredServerPath(REFCLSID clsid, std::string* path) {
  std::wstring text;
  HRESULT hr = RegistryGetString(ClassKey(clsid) + L"\\InprocServer32", L"", &text);
  if (hr == REGDB_E_READREGDB) return hr;
  if (FAILED(hr) || text.empty())
    return FailCoCreate(REGDB_E_CLASSNOTREG, "the class " + GuidToUtf8(clsid) + " is not registered");
  *path = WideToUtf8(text);
  return S_OK;
}

}  // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID, REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  HRESULT registered = S_OK;
  if (FindRegisteredClassObject(clsid, context, iid, ppv, &registered)) return registered;
  if (!(context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER))) return REGDB_E_CLASSNOTREG;
  std::string path;
  HRESULT hr = RegisteredServerPath(clsid, &path);
  return FAILED(hr) ? hr : CoGetClassObjectFromLibrary(path, clsid, iid, ppv);
}

HRESULT CoLoadServerLibrary(REFCLSID clsid) {
  std::string path;
  HRESULT hr = RegisteredServerPath(clsid, &path);
  if (FAILED(hr)) return hr;
  if (!LoadServerLibrary(path))
    return FailCoCreate(CO_E_DLLNOTFOUND, "cannot load " + path + ": " + GetLoaderErrorText());
  return S_OK;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, iid, ppv);
  factory->Release();
  return hr;
}
