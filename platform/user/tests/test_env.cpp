#include "platform/user/tests/test_env.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/user/testing/private_runtime_dir.h"

namespace {

std::unique_ptr<CPrivateRuntimeDir> g_dir;

class PrivateRuntimeDir : public ::testing::Environment {
 public:
  void SetUp() override {
    g_dir = std::make_unique<CPrivateRuntimeDir>("vl-user-test", 3000);
    ASSERT_TRUE(g_dir->ok());
  }
  void TearDown() override { g_dir.reset(); }
};

const auto* g_env = ::testing::AddGlobalTestEnvironment(new PrivateRuntimeDir());

}  // namespace

const std::string& TestRuntimeDir() {
  static const std::string none;
  return g_dir ? g_dir->path() : none;
}
