#pragma once
// One headless Chromium with the extension, one fixture server and the bridge on its
// fixed port for the whole browser test program.
#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>

#include "client/web/calvor/testkit/testkit.h"

class BrowserEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

  static calvor_testkit::FixtureHttpServer& http() { return *http_; }
  static calvor_testkit::Chromium& chromium() { return *chromium_; }

 private:
  static std::unique_ptr<calvor_testkit::BridgePortLock> lock_;
  static std::unique_ptr<calvor_testkit::FixtureHttpServer> http_;
  static std::unique_ptr<calvor_testkit::Chromium> chromium_;
};

// Sends one command through the process's bridge; the parsed reply, null when none came.
Json::Value Exchange(const std::string& request);
// The reply's resp after checking that the command succeeded.
Json::Value Resp(const std::string& request);
// Waits until the current tab shows `title` and has loaded.
bool WaitForPage(const std::string& title);
