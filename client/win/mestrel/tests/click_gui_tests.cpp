// Click against the desktop fixture in another process: the cursor goes to the point, the
// command follows a second later, an alert the click closes ends the wait early, and the
// wait's outcome is logged.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "client/common/log/log.h"
#include "client/win/mestrel/action/commonfunc.h"
#include "client/win/mestrel/find/standardwindowsclient.h"
#include "client/win/mestrel/objects/testobject.h"
#include "client/win/mestrel/testing/described_data.h"
#include "platform/base/wide.h"
#include "platform/input/input.h"
#include "platform/ui/testing/desktop_fixture_process.h"
#include "platform/user/winuser.h"

namespace {

namespace fs = std::filesystem;

std::string ReadLog(const std::string& folder) {
  std::string all;
  for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
    std::ifstream in(file.path());
    all += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return all;
}

class Click : public ::testing::Test {
 protected:
  void SetUp() override {
    m_logFolder = (fs::temp_directory_path() / ("mestrel_click_log_" + std::to_string(getpid()))).string();
    fs::remove_all(m_logFolder);
    fs::create_directories(m_logFolder);
    CLog::SetFolder(m_logFolder);
    setenv(CLog::GetLevelVariable().c_str(), "TRACE", 1);
  }
  void TearDown() override {
    CLog::SetFolder(std::string());
    fs::remove_all(m_logFolder);
    CStandardWindowsClient::Shutdown();
  }
  // Clicks and gives the seconds it took.
  double TimedClick(const std::shared_ptr<CTestObjectData>& data, LONG x, LONG y, HRESULT* hr) {
    const auto start = std::chrono::steady_clock::now();
    *hr = CommonFunc::SimuClick(data.get(), x, y);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::string m_logFolder;
};

TEST_F(Click, PlacesTheCursorWaitsForTheAlertAndSettles) {
  CFixture fixture(VL_DESKTOP_FIXTURE);
  HWND dialogWnd = nullptr;
  std::map<int, HWND> controls;
  ASSERT_TRUE(fixture.WaitForDialog(&dialogWnd, &controls));
  auto dialog = DescribedData(kDialogKind, nullptr, {L"regexpwndtitle:=Fixture dialog"});
  auto ok = DescribedData(kWinButtonKind, dialog, {L"nativeclass:=Button", L"window id:=1003"});
  RECT client{};
  ASSERT_TRUE(GetClientRect(controls[1003], &client));
  POINT origin{0, 0};
  ASSERT_TRUE(ClientToScreen(controls[1003], &origin));

  struct {
    LONG x, y;
    POINT expected;
  } cases[] = {{0, 0, {origin.x + client.right / 2, origin.y + client.bottom / 2}},
               {10, 5, {origin.x + 10, origin.y + 5}}};
  for (const auto& c : cases) {
    HRESULT hr = E_FAIL;
    const double seconds = TimedClick(ok, c.x, c.y, &hr);
    EXPECT_EQ(hr, S_OK);
    // The cursor's second, the alert's second (the dialog stays) and the settling two.
    EXPECT_GE(seconds, 4.0) << c.x;
    EXPECT_LT(seconds, 5.5) << c.x;
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, c.expected.x) << c.x;
    EXPECT_EQ(cursor.y, c.expected.y) << c.x;
    EXPECT_TRUE(fixture.Expect("button 1003")) << c.x;
  }
  wchar_t line[96];
  // The button's parent (the dialog's page) stays.
  swprintf(line, 96, L"IsWindow() for alert handle %0x true",
           static_cast<unsigned>(HandleToLong(GetParent(controls[1003]))));
  EXPECT_NE(ReadLog(m_logFolder).find(WideToUtf8(line)), std::string::npos) << ReadLog(m_logFolder);
}

TEST_F(Click, AnAlertClosedByItsOkEndsTheWaitEarly) {
  setenv("VL_FIXTURE_ALERT", "1", 1);
  CFixture fixture(VL_DESKTOP_FIXTURE);
  unsetenv("VL_FIXTURE_ALERT");
  HWND dialogWnd = nullptr;
  std::map<int, HWND> controls;
  ASSERT_TRUE(fixture.WaitForDialog(&dialogWnd, &controls));
  auto alert = DescribedData(kDialogKind, nullptr, {L"regexpwndtitle:=Alert"});
  auto ok = DescribedData(kWinButtonKind, alert, {L"nativeclass:=Button", L"text:=OK"});
  HWND alertWnd = FindWindow(nullptr, L"Alert");
  ASSERT_NE(alertWnd, nullptr);
  HRESULT hr = E_FAIL;
  const double seconds = TimedClick(ok, 0, 0, &hr);
  EXPECT_EQ(hr, S_OK);
  EXPECT_TRUE(fixture.Expect("alert 1301"));
  EXPECT_FALSE(IsWindow(alertWnd));
  // No full second of polling: the alert went at once.
  EXPECT_GE(seconds, 3.0);
  EXPECT_LT(seconds, 4.0);
  EXPECT_NE(ReadLog(m_logFolder).find("IsWindow() for alert handle 0 false"), std::string::npos)
      << ReadLog(m_logFolder);
}

}  // namespace
