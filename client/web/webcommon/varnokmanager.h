#pragma once
// The loader of the web object proxies: loads Varnok.so from the folder of the module that
// holds this code (never by bare name), creates the proxy object through the library's
// DllGetClassObject and keeps it. No registration is needed.
#include <string>

#include "platform/base/types.h"

struct IVarnokCom;
struct IClassFactory;

class CVarnokManager {
 public:
  // The deliverable's loader, created on first use.
  static CVarnokManager* GetInstance();
  // Releases the proxy and unloads the library, if the loader exists; a later GetInstance
  // loads them again. Nothing may still hold the proxy.
  static void FreeInstance();

  // Loads the library at `library_path`; a failure is logged once and leaves no proxy.
  explicit CVarnokManager(const std::string& library_path);
  ~CVarnokManager();
  CVarnokManager(const CVarnokManager&) = delete;
  CVarnokManager& operator=(const CVarnokManager&) = delete;

  // The proxy, without an added reference; null when loading failed.
  IVarnokCom* GetObject() const { return m_proxy; }

 private:
  HMODULE m_module = nullptr;
  IClassFactory* m_factory = nullptr;
  IVarnokCom* m_proxy = nullptr;
};
