#pragma once
// The loader of the Chrome bridge: loads Calvor.so from the folder of the module that
// holds this code, creates the bridge object through the library's DllGetClassObject
// and keeps it. Every Chrome command of a deliverable goes through its loader.
#include <functional>
#include <string>
#include <utility>

#include "client/web/webcommon/chrome/bridgechannel.h"
#include "platform/base/types.h"

struct ICalvorCom;
struct IClassFactory;

class CCalvorManager : public IBridgeChannel {
 public:
  // The process's loader, created on first use and kept until the process ends.
  static CCalvorManager* GetInstance();

  // Loads the bridge library at `library_path`; a failure is logged and leaves no bridge.
  explicit CCalvorManager(const std::string& library_path);
  ~CCalvorManager();
  CCalvorManager(const CCalvorManager&) = delete;
  CCalvorManager& operator=(const CCalvorManager&) = delete;

  // The bridge, without an added reference; null when loading failed.
  ICalvorCom* GetBridgeObject() const { return m_bridge; }

  // One request through the bridge's SendJson; false when there is no bridge or no reply
  // came (the bridge logged why).
  bool Exchange(const std::string& request, std::string* reply) override;

  // Sees each request text and its reply after every Exchange, on the exchanging thread
  // (a benchmark records a step's commands to send them again). Set or cleared (an empty
  // function) while no exchange is under way.
  using ExchangeObserver = std::function<void(const std::string& request, const std::string& reply)>;
  void SetExchangeObserver(ExchangeObserver observer) { m_observer = std::move(observer); }

 private:
  HMODULE m_module = nullptr;
  IClassFactory* m_factory = nullptr;
  ICalvorCom* m_bridge = nullptr;
  ExchangeObserver m_observer;
};
