#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "client/web/webcommon/chrome/chromestarter.h"

namespace {

bool Has(const std::vector<std::string>& argv, const std::string& arg) {
  return std::find(argv.begin(), argv.end(), arg) != argv.end();
}

}  // namespace

TEST(ChromeStarter, CommandLineKeepsTheUrlFromBeingASwitch) {
  ChromeStartOptions options;
  options.user_data_dir = "/tmp/profile";
  options.extra_switches = {"--window-size=800,600"};
  std::vector<std::string> argv =
      ChromeCommandLine("/usr/bin/chromium", "--renderer-cmd-prefix=evil", "/opt/vl dist", options);
  ASSERT_GE(argv.size(), 4u);
  EXPECT_EQ(argv.front(), "/usr/bin/chromium");
  EXPECT_EQ(argv[argv.size() - 3], "--new-window");
  EXPECT_EQ(argv[argv.size() - 2], "--");
  EXPECT_EQ(argv.back(), "--renderer-cmd-prefix=evil");
  EXPECT_TRUE(Has(argv, "--load-extension=/opt/vl dist/vl_chrome_extention"));
  EXPECT_TRUE(Has(argv, "--user-data-dir=/tmp/profile"));
  EXPECT_TRUE(Has(argv, "--disable-features=DisableLoadExtensionCommandLineSwitch"));
  EXPECT_TRUE(Has(argv, "--disable-background-networking"));
  EXPECT_TRUE(Has(argv, "--no-first-run"));
  EXPECT_TRUE(Has(argv, "--window-size=800,600"));
  EXPECT_EQ(Has(argv, "--no-sandbox"), ::geteuid() == 0);
  EXPECT_FALSE(Has(argv, "--headless=new"));
  options.headless = true;
  options.die_with_starter = true;
  argv = ChromeCommandLine("/usr/bin/chromium", "about:blank", "/d", options);
  EXPECT_TRUE(Has(argv, "--headless=new"));
  EXPECT_EQ(argv.front(), "/usr/bin/setpriv");
  EXPECT_EQ(argv[4], "/usr/bin/chromium");
}

TEST(ChromeStarter, ProfileFolderIsTheUsersOwnUnlessSet) {
  ::setenv("VL_CHROME_USER_DATA_DIR", "/tmp/private-profile", 1);
  std::vector<std::string> argv = ChromeCommandLine("/usr/bin/chromium", "about:blank", "/d", ChromeStartOptions());
  EXPECT_TRUE(Has(argv, "--user-data-dir=/tmp/private-profile"));
  ::unsetenv("VL_CHROME_USER_DATA_DIR");
  ::setenv("XDG_CONFIG_HOME", "/home/u/.cfg", 1);
  argv = ChromeCommandLine("/usr/bin/chromium", "about:blank", "/d", ChromeStartOptions());
  EXPECT_TRUE(Has(argv, "--user-data-dir=/home/u/.cfg/vantrel/chromium"));
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST(ChromeStarter, MissingBrowserStartsNothing) {
  pid_t pid = -1;
  EXPECT_FALSE(OpenChrome(L"/nonexistent/chromium", L"about:blank", L"/tmp"));
  EXPECT_FALSE(OpenChrome(L"/tmp", L"about:blank", L"/tmp", ChromeStartOptions(), &pid));
  EXPECT_EQ(pid, -1);
}
