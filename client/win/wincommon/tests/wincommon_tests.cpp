// The window tree of a clicked control: dialogs and windows nest, other containers are
// passed over; the descriptions come from the real Windows object server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/common/cxml/xml.h"
#include "client/win/wincommon/testing/nativewindows.h"
#include "client/win/wincommon/wincommon.h"
#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/user/commctrl.h"
#include "platform/user/winuser.h"

namespace {

// The classes of the nested objects under "Root", outermost first; {"?"} when the text
// is no tree.
std::vector<std::wstring> Classes(const std::wstring& xml) {
  CXml document;
  if (!document.LoadXml(xml) || document.GetRoot()->GetName() != L"Root") return {L"?"};
  std::vector<std::wstring> classes;
  for (CXmlNodePtr node = document.GetRoot()->SelectSingleNode(L"Object"); node && !node->IsNull();
       node = node->SelectSingleNode(L"Object")) {
    std::wstring name;
    node->_GetAttribute(L"class", &name);
    classes.push_back(name);
  }
  return classes;
}

class WinTree : public ::testing::Test {
 protected:
  void SetUp() override {
    wincommon_testing::RegisterPlainClasses({L"#32770", L"Button", L"Static", L"Edit"});
    ASSERT_EQ(wincommon_testing::MakeStandardWindows(OSPREL_SO, &m_windows), S_OK);
    m_dialog = CreateWindowEx(0, L"#32770", L"Choose a file", WS_POPUP | WS_CAPTION, 10, 10, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
    m_group = CreateWindowEx(0, L"Button", L"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 300, 200, m_dialog,
                             nullptr, nullptr, nullptr);
    m_edit = CreateWindowEx(0, L"Edit", L"name.txt", WS_CHILD | WS_VISIBLE, 10, 20, 200, 24, m_group, nullptr, nullptr,
                            nullptr);
    m_button = CreateWindowEx(0, L"Button", L"&Open", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 240, 80, 30, m_dialog,
                              nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_dialog && m_group && m_edit && m_button);
  }
  void TearDown() override {
    if (m_dialog) DestroyWindow(m_dialog);
  }

  CComPtr<IStandardWindows> m_windows;
  HWND m_dialog = nullptr, m_group = nullptr, m_edit = nullptr, m_button = nullptr;
};

TEST_F(WinTree, DialogsNestAndOtherContainersArePassedOver) {
  const std::wstring on_dialog = CWinCommon::GetWin32XmlTree(m_windows, m_button);
  EXPECT_EQ(Classes(on_dialog), (std::vector<std::wstring>{L"Dialog", L"WinButton"})) << WideToUtf8(on_dialog);
  EXPECT_NE(on_dialog.find(L"&amp;Open"), std::wstring::npos);

  // The edit inside the group box sits straight under the dialog.
  const std::wstring in_group = CWinCommon::GetWin32XmlTree(m_windows, m_edit);
  EXPECT_EQ(Classes(in_group), (std::vector<std::wstring>{L"Dialog", L"WinEdit"})) << WideToUtf8(in_group);
  EXPECT_EQ(in_group.find(L"Group"), std::wstring::npos);
  EXPECT_NE(in_group.find(L"Choose a file"), std::wstring::npos);

  EXPECT_EQ(Classes(CWinCommon::GetWin32XmlTree(m_windows, m_dialog)), (std::vector<std::wstring>{L"Dialog"}));
}

TEST_F(WinTree, NoWindowGivesAnEmptyRootAndAWindowNotDescribedGivesNothing) {
  EXPECT_EQ(Classes(CWinCommon::GetWin32XmlTree(m_windows, nullptr)), std::vector<std::wstring>{});
  EXPECT_EQ(CWinCommon::GetWin32XmlTree(nullptr, m_edit), L"");
  // A handle of no window: the server describes nothing, and no tree names something else.
  HWND gone = m_button;
  DestroyWindow(gone);
  m_button = nullptr;
  EXPECT_EQ(CWinCommon::GetWin32XmlTree(m_windows, gone), L"");
}

}  // namespace
