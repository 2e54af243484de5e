// The new-item name dialogs: the name rule, the boxes that keep a dialog open, the choice
// between case and test flow, and how they look in each language (build/screenshots).
#include <gtest/gtest.h>

#include <wx/button.h>

#include "client/ide/vantrel/dialogs/namecheck.h"
#include "client/ide/vantrel/dialogs/newitemdlgs.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/tests/uitest.h"

namespace {

TEST(NameRule, EmptyAndReservedCharactersAreRefused) {
  struct Case {
    const wchar_t* name;
    bool valid;
  } cases[] = {{L"", false},           {L"a/b", false},      {L"a|b", false},    {L"a:b", false}, {L"\"q\"", false},
               {L"50%", false},        {L"a*", false},       {L"<a>", false},    {L"a?", false},  {L"a\\b", false},
               {L"Login-1_v.2", true}, {L"登录 模块", true}, {L"ログイン", true}};
  for (const Case& c : cases) EXPECT_EQ(c.valid, IsValidName(c.name)) << c.name;
  EXPECT_EQ(L"a b", TrimName(L" \t a b \r\n"));
}

class NameDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UiEnsureApp());
    Use("en");
    SetMessageBoxAnswerer([this](const MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      return IDOK;
    });
  }
  void TearDown() override { SetMessageBoxAnswerer(nullptr); }
  void Use(const char* language) {
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", language);
    ASSERT_NE(nullptr, library);
    AfxSetResourceHandle(library);
  }
  // Types each text in turn and presses OK after each; the dialog's result.
  int TypeAndConfirm(CDialog* dialog, std::vector<std::wstring> texts, const std::string& screenshot = "") {
    UiTestWhenShown(L"", [dialog, texts, screenshot](wxTopLevelWindow* top) {
      for (const std::wstring& text : texts) {
        dialog->SetDlgItemText(33700, text);
        if (!screenshot.empty()) UiTestScreenshot(top, UiTestScreenshotPath(screenshot));
        UiTestPress(top, 1);
        if (!dialog->IsShown()) return;
      }
      UiTestPress(top, 2);
    });
    return dialog->DoModal();
  }
  std::vector<std::wstring> m_boxes;
};

TEST_F(NameDialogs, ANewModuleNameIsTrimmedCheckedAndAtMostFiftyCharacters) {
  CNewActionDlg dialog(L"New Module");
  const std::wstring fifty(50, L'm');
  EXPECT_EQ(IDOK, TypeAndConfirm(&dialog, {L"   ", L"a/b", fifty + L"x", L"  " + fifty + L" "}));
  EXPECT_EQ(fifty, dialog.GetNewName());
  ASSERT_EQ(3u, m_boxes.size());
  EXPECT_EQ(L"Invalid Name Input  ", m_boxes[0]);
  EXPECT_EQ(L"Invalid Name Input  a/b", m_boxes[1]);
  EXPECT_EQ(L"Please input names with length less than 50！", m_boxes[2]);

  CNewActionDlg cancelled;
  EXPECT_EQ(IDCANCEL, TypeAndConfirm(&cancelled, {L"a|b"}));
  EXPECT_EQ(L"", cancelled.GetNewName());
}

class Flows : public IFlowNameOwner {
 public:
  bool FlowNameExists(const std::wstring& name) const override { return name == L"Flow"; }
};

TEST_F(NameDialogs, ANewFlowNameMayNotRepeatAFlowOfTheCaseExactly) {
  Flows flows;
  CNewTestDlg dialog(nullptr, &flows);
  dialog.SetFlowEnabled(1);
  std::wstring label, title;
  bool caseEnabled = true;
  UiTestWhenShown(L"", [&](wxTopLevelWindow* top) {
    label = UiTestText(top, 247);
    title = top->GetTitle().ToStdWstring();
    caseEnabled = dialog.GetDlgItem(1002)->IsEnabled();
    for (const wchar_t* text : {L"Flow", L"flow"}) {
      dialog.SetDlgItemText(33700, text);
      UiTestPress(top, 1);
    }
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(L"测试流名称：", label);
  EXPECT_EQ(L"新建", title);
  EXPECT_FALSE(caseEnabled);
  EXPECT_EQ(CNewTestDlg::kTestFlow, dialog.GetChoice());
  EXPECT_EQ(L"flow", dialog.GetNewName());
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(L"The name exists, please input name again", m_boxes[0]);

  // With both choices the case is chosen first, and a case may share a flow's name.
  CNewTestDlg both(nullptr, &flows);
  both.SetCaseEnabled(1);
  both.SetFlowEnabled(1);
  bool flowEnabled = false;
  UiTestWhenShown(L"", [&](wxTopLevelWindow* top) {
    caseEnabled = both.GetDlgItem(1002)->IsEnabled();
    flowEnabled = both.GetDlgItem(1003)->IsEnabled();
    both.SetDlgItemText(33700, L"Flow");
    UiTestPress(top, 1);
  });
  EXPECT_EQ(IDOK, both.DoModal());
  EXPECT_TRUE(caseEnabled && flowEnabled);
  EXPECT_EQ(CNewTestDlg::kCase, both.GetChoice());
  EXPECT_EQ(L"Flow", both.GetNewName());
  EXPECT_EQ(1u, m_boxes.size());
}

TEST_F(NameDialogs, BothDialogsInEveryLanguage) {
  for (const char* language : {"en", "jp", "ch"}) {
    Use(language);
    CNewActionDlg module(AfxLoadString(18216));
    TypeAndConfirm(&module, {L"登录 ログイン"}, std::string("dialog228_") + language);
    CNewTestDlg test;
    test.SetCaseEnabled(1);
    test.SetFlowEnabled(1);
    TypeAndConfirm(&test, {L"用例 ケース"}, std::string("dialog222_") + language);
    EXPECT_EQ(CNewTestDlg::kCase, test.GetChoice());
  }
  EXPECT_TRUE(m_boxes.empty());
}

}  // namespace
