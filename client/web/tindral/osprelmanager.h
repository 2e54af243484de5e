#pragma once
// COsprelManager: the Windows object server (Osprel.so beside this library), loaded on
// first use by its full path and kept until the process ends. It describes the native
// windows a recording clicks.
#include "client/win/osprel/istandardwindows.h"
#include "platform/com/smartptr.h"

class COsprelManager {
 public:
  static COsprelManager* GetInstance();
  // The server, without an added reference; null when it could not be made.
  IStandardWindows* GetObject() const { return m_server; }

 private:
  COsprelManager();
  CComPtr<IStandardWindows> m_server;
};
