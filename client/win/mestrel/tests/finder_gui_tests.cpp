// The finder against the desktop fixture in another process: each find looks at the windows
// as they are then, so a new title or text, a closed program and a new one are seen by the
// next find.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

#include "client/win/mestrel/data/testobjectdata.h"
#include "client/win/mestrel/find/objectfinder.h"
#include "client/win/mestrel/find/standardwindowsclient.h"
#include "client/win/mestrel/objects/testobject.h"
#include "client/win/mestrel/testing/described_data.h"
#include "platform/ui/testing/desktop_fixture_process.h"
#include "platform/user/winuser.h"

namespace {

// S_OK and the window, or the failure's code and null.
std::pair<HRESULT, HWND> Find(const std::shared_ptr<CTestObjectData>& data) {
  HWND wnd = nullptr;
  HRESULT hr = CObjectFinder::GetOsprel(data.get(), &wnd);
  return {hr, wnd};
}

TEST(Finder, EachFindSeesRenamedClosedAndNewWindows) {
  auto dialog = DescribedData(kDialogKind, nullptr, {L"regexpwndtitle:=Fixture dialog"});
  auto retitled = DescribedData(kDialogKind, nullptr, {L"regexpwndtitle:=Retitled"});
  auto first = DescribedData(kWinButtonKind, dialog, {L"nativeclass:=Button", L"window id:=1003"});
  auto firstRetitled = DescribedData(kWinButtonKind, retitled, {L"nativeclass:=Button", L"window id:=1003"});
  auto renamed = DescribedData(kWinButtonKind, dialog, {L"nativeclass:=Button", L"text:=Renamed"});
  using Result = std::pair<HRESULT, HWND>;
  {
    CFixture fixture(VL_DESKTOP_FIXTURE);
    HWND dialogWnd = nullptr;
    std::map<int, HWND> controls;
    ASSERT_TRUE(fixture.WaitForDialog(&dialogWnd, &controls));
    EXPECT_EQ(Find(first), Result(S_OK, controls[1003]));
    EXPECT_EQ(Find(firstRetitled), Result(VLE_WINDOW_NOT_FOUND, nullptr));
    EXPECT_EQ(Find(renamed), Result(S_OK, nullptr));

    ASSERT_TRUE(SetWindowText(dialogWnd, L"Retitled"));
    EXPECT_EQ(Find(firstRetitled), Result(S_OK, controls[1003]));
    EXPECT_EQ(Find(first), Result(VLE_WINDOW_NOT_FOUND, nullptr));
    ASSERT_TRUE(SetWindowText(dialogWnd, L"Fixture dialog"));

    ASSERT_TRUE(SetWindowText(controls[1003], L"Renamed"));
    EXPECT_EQ(Find(renamed), Result(S_OK, controls[1003]));
    ASSERT_TRUE(SetWindowText(controls[1003], L"OK"));
    EXPECT_EQ(Find(renamed), Result(S_OK, nullptr));

    fixture.Kill();
    EXPECT_EQ(Find(first), Result(VLE_WINDOW_NOT_FOUND, nullptr));
  }
  CFixture again(VL_DESKTOP_FIXTURE);
  HWND dialogWnd = nullptr;
  std::map<int, HWND> controls;
  ASSERT_TRUE(again.WaitForDialog(&dialogWnd, &controls));
  EXPECT_EQ(Find(first), Result(S_OK, controls[1003]));
  CStandardWindowsClient::Shutdown();
}

}  // namespace
