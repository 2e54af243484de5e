#pragma once
// The start of a web package's services at its first request for a class object, on the
// requesting thread, and their shut-down from VlServerShutdown. A failed start is kept and
// refuses every later creation with its cause; after shut-down nothing starts again.
// Start and shut-down are serialised by one lock.
#include <mutex>
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"
#include "platform/com/server.h"

class CPackageStart {
 public:
  typedef BOOL (*InitFunction)(std::wstring* failure);
  typedef int (*ExitFunction)();
  CPackageStart(InitFunction init, ExitFunction exit) : m_init(init), m_exit(exit) {}

  // S_OK once the services run; E_FAIL with the cause in `failure` otherwise.
  HRESULT Ensure(std::wstring* failure);
  void Shutdown();
  // DllGetClassObject of the package: the class object once the services run; otherwise a
  // null out and E_FAIL with the start's cause as error information from `source`.
  HRESULT GetClassObject(const wchar_t* source, const CoClassEntry* entries, size_t count, REFCLSID clsid, REFIID iid,
                         void** ppv);

 private:
  enum class State { NotStarted, Running, Failed, Stopped };
  InitFunction m_init;
  ExitFunction m_exit;
  std::mutex m_lock;
  State m_state = State::NotStarted;
  std::wstring m_failure;
};
