#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "client/web/calvor/bridgesecret.h"

namespace {

namespace fs = std::filesystem;

class BridgeSecretTest : public ::testing::Test {
 protected:
  BridgeSecretTest() {
    char folder[] = "/tmp/vl-bridge-secret-XXXXXX";
    m_folder = ::mkdtemp(folder);
    m_file = (m_folder / "bridge.secret").string();
  }
  ~BridgeSecretTest() override { fs::remove_all(m_folder); }
  size_t FilesInFolder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(m_folder), {})); }

  fs::path m_folder;
  std::string m_file;
};

TEST_F(BridgeSecretTest, MadeOnceReadableByTheUserAlone) {
  std::string secret;
  ASSERT_TRUE(LoadOrCreateBridgeSecret(m_file, &secret));
  EXPECT_TRUE(IsWellFormedBridgeSecret(secret)) << secret;
  struct stat info {};
  ASSERT_EQ(::stat(m_file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(FilesInFolder(), 1u);  // no temporary file left

  std::string again;
  ASSERT_TRUE(LoadOrCreateBridgeSecret(m_file, &again));
  EXPECT_EQ(again, secret);

  // Another installation gets another secret.
  std::string other;
  ASSERT_TRUE(LoadOrCreateBridgeSecret((m_folder / "other.secret").string(), &other));
  EXPECT_NE(other, secret);
}

TEST_F(BridgeSecretTest, AFileWithoutASecretIsMadeAnew) {
  for (const char* content : {"", "not a secret\n", "0123456789abcdef\n"}) {
    std::ofstream(m_file) << content;
    std::string secret;
    ASSERT_TRUE(LoadOrCreateBridgeSecret(m_file, &secret)) << content;
    EXPECT_TRUE(IsWellFormedBridgeSecret(secret)) << content;
    std::string read;
    ASSERT_TRUE(LoadOrCreateBridgeSecret(m_file, &read));
    EXPECT_EQ(read, secret);
    EXPECT_EQ(FilesInFolder(), 1u);
  }
  std::string none;
  EXPECT_FALSE(LoadOrCreateBridgeSecret((m_folder / "missing" / "bridge.secret").string(), &none));
  EXPECT_EQ(none, "");
}

}  // namespace
