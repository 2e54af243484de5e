#include "platform/user/tests/test_env.h"

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

std::string g_dir;

class PrivateRuntimeDir : public ::testing::Environment {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/vl-user-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    g_dir = tmpl;
    setenv("VL_RUNTIME_DIR", g_dir.c_str(), 1);
    setenv("VL_WINSYSD_IDLE_MS", "3000", 1);
  }
  void TearDown() override {
    nftw(
        g_dir.c_str(), [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
  }
};

const auto* g_env = ::testing::AddGlobalTestEnvironment(new PrivateRuntimeDir());

}  // namespace

const std::string& TestRuntimeDir() { return g_dir; }
