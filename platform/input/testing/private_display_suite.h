#pragma once
// A GoogleTest suite whose tests share one private display, started once for the suite.
#include <gtest/gtest.h>

#include "platform/input/testing/private_display.h"

class PrivateDisplaySuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { privateDisplay_ = new CPrivateDisplay; }
  static void TearDownTestSuite() {
    delete privateDisplay_;
    privateDisplay_ = nullptr;
  }
  static bool DisplayReady() { return privateDisplay_ && privateDisplay_->ok(); }

 private:
  static inline CPrivateDisplay* privateDisplay_ = nullptr;
};
