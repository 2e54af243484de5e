#pragma once
// Creating objects: by CLSID or ProgID through the registry store, or straight from a
// server library given by path (plug-ins that need no registration).
#include <string>

#include "platform/com/unknown.h"

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_SERVER 0x15
#define CLSCTX_ALL 0x17

#define REGCLS_SINGLEUSE 0x0
#define REGCLS_MULTIPLEUSE 0x1

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2

// Counted per thread; nothing else to set up. S_OK the first time, S_FALSE after.
HRESULT CoInitialize(LPVOID reserved);
HRESULT CoInitializeEx(LPVOID reserved, DWORD flags);
// Ends one CoInitialize of this thread. The last one of the process calls each loaded server
// library's exported VlServerShutdown, once per library, so that no server thread outlives it.
void CoUninitialize();

// CO_E_CLASSSTRING when the ProgID is not registered (or names no valid CLSID).
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// The registered (versioned) ProgID, in task memory; REGDB_E_CLASSNOTREG when there is none.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
// "{...}" text, or else a ProgID.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);  // task memory
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size);

// Class objects registered by this process itself (a server built into one of its
// libraries): CoGetClassObject finds one for the contexts it was registered with before it
// looks at the registry store. The table holds a reference to the factory until the cookie
// is revoked. E_INVALIDARG for a null factory or cookie or no context.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD flags, DWORD* cookie);
// CO_E_OBJNOTREG for a cookie that names nothing (any more).
HRESULT CoRevokeClassObject(DWORD cookie);

// The class object of a registered in-process server (REGDB_E_CLASSNOTREG when the class is
// not registered; CO_E_DLLNOTFOUND or CO_E_ERRORINDLL, with the library path and the loader's
// reason in the thread's error information, when its library fails).
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID reserved, REFIID iid, void** ppv);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** ppv);
// Loads the registered in-process server library of a class, as CoGetClassObject would, without
// asking it for anything: the library's own start-up waits for the first class object. The
// errors are CoGetClassObject's.
HRESULT CoLoadServerLibrary(REFCLSID clsid);

// The same straight from the server library at `path` (UTF-8). The library stays loaded.
HRESULT CoGetClassObjectFromLibrary(const std::string& path, REFCLSID clsid, REFIID iid, void** ppv);
HRESULT CoCreateInstanceFromLibrary(const std::string& path, REFCLSID clsid, IUnknown* outer, REFIID iid, void** ppv);
