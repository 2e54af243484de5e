#pragma once
// CStandardWindowsClient: the Windows object server (Osprel.so beside this package), loaded
// by path through its class-factory export, with no registration needed. One per process,
// made on first use; a failed load is logged once and not retried. Shutdown releases the
// server object and unloads the file.
#include "client/win/osprel/istandardwindows.h"
#include "platform/com/smartptr.h"

class CStandardWindowsClient {
 public:
  static CStandardWindowsClient* GetInstance();
  // Releases the server and unloads its file (the package's shut-down).
  static void Shutdown();
  // The server's interface with a reference of its own; null when it could not be loaded.
  CComPtr<IStandardWindows> GetServer() const { return m_server; }

 private:
  CStandardWindowsClient();
  ~CStandardWindowsClient();
  HMODULE m_module = nullptr;
  CComPtr<IStandardWindows> m_server;
};
