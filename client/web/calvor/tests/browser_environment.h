#pragma once
// One headless Chromium with the extension, one fixture server and the bridge (Calvor.so
// from the stage folder, serving its fixed port) for the whole browser test program.
#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/web/calvor/testkit/testkit.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/icalvorcom.h"

class CPrivateDisplay;

class BrowserEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

  static calvor_testkit::FixtureHttpServer& http() { return *http_; }
  static CCalvorManager* loader() { return loader_.get(); }
  static ICalvorCom* bridge() { return loader_->GetBridgeObject(); }

 private:
  static std::unique_ptr<calvor_testkit::BridgePortLock> lock_;
  static std::unique_ptr<calvor_testkit::FixtureHttpServer> http_;
  static std::unique_ptr<CCalvorManager> loader_;
  static std::unique_ptr<calvor_testkit::Chromium> chromium_;
  static std::unique_ptr<CPrivateDisplay> display_;  // the headed browser's own display
};

// Sends one command through the bridge; the parsed reply, null when none came.
Json::Value Exchange(const std::string& request);
// The reply's resp after checking that the command succeeded.
Json::Value Resp(const std::string& request);
Json::Value ParseJson(const std::string& text);
// Waits until the current tab shows `title` and has loaded.
bool WaitForPage(const std::string& title);

// A listener for the bridge's dialog-closed event, as the recorder registers one: its
// Invoke finds the event text in the VARIANT passed for the result.
class EventListener : public IDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) override;

  std::vector<std::string> Events();
  void Clear();
  bool WaitForEvent();

 private:
  std::mutex m_lock;
  std::vector<std::string> m_events;
};
