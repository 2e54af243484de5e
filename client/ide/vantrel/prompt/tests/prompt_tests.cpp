// The first-use tips on a real web view: which tips are due by Prompt.xml, what "readed",
// "closeBtn" and the check box write back, a missing or damaged file, and a tip page that
// cannot be loaded (Escape still closes it).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/uiaction.h>
#include <wx/webview.h>

#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/htmlwnd/tests/pagetest.h"
#include "client/ide/vantrel/prompt/promptdlg.h"
#include "client/ide/vantrel/prompt/promptmanager.h"
#include "platform/base/wide.h"
#include "platform/ui/tests/uitest.h"

namespace {

class Prompts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PageTestSetUp());
    m_file = WideToUtf8(CPromptManager::PromptFile());
    mkdir((TestProgramFolder() + "/Config").c_str(), 0755);
  }
  void TearDown() override { unlink(m_file.c_str()); }
  void Write(const std::string& prompt) {
    WriteWholeFile(m_file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  " + prompt + "\n</root>\n");
  }
  // Shows the recording tip and clicks the named elements in turn once it is loaded; how many
  // tips showed.
  int ShowRecordTip(std::vector<std::string> clicks, const std::string& screenshot = "") {
    int shown = 0;
    WhenPageShown([&](wxTopLevelWindow* top) {
      ++shown;
      auto* dialog = dynamic_cast<CPromptDlg*>(top);
      ASSERT_NE(nullptr, dialog);
      ASSERT_TRUE(WaitForPage(dialog->Page()));
      if (!screenshot.empty()) UiTestScreenshot(top, UiTestScreenshotPath(screenshot));
      for (const std::string& name : clicks) {
        ASSERT_TRUE(ClickElement(dialog->Page(), "name", name)) << name;
        UiTestPump(200);
      }
    });
    CPromptManager::Instance()->ShowRecordPrompt();
    WhenPageShown(nullptr);
    return shown;
  }
  std::string m_file;
};

TEST_F(Prompts, ReadTipsWriteTheCheckBoxAndClosedTipsWriteNothing) {
  // No "record" attribute: due; read with the box ticked, the attribute comes as 0.
  Write("<prompt run=\"1\" main=\"1\"/>");
  EXPECT_EQ(1, ShowRecordTip({"noshow", "readed"}, "html_prompt_record"));
  EXPECT_EQ(0, CPromptManager::Instance()->GetRecordFlag());
  EXPECT_EQ(1, CPromptManager::Instance()->GetRunFlag());
  EXPECT_EQ(0, ShowRecordTip({}));  // no longer due

  // "2" is due like 1; closing leaves the file as it was, whatever the box says.
  Write("<prompt record=\"2\"/>");
  const std::string before = ReadWholeFile(m_file);
  EXPECT_EQ(1, ShowRecordTip({"noshow", "closeBtn"}));
  EXPECT_EQ(before, ReadWholeFile(m_file));

  // Ticked, then unticked, then read: still due.
  EXPECT_EQ(1, ShowRecordTip({"noshow", "noshow", "readed"}));
  EXPECT_EQ(1, CPromptManager::Instance()->GetRecordFlag());
  EXPECT_NE(std::string::npos, ReadWholeFile(m_file).find("record=\"1\""));
}

TEST_F(Prompts, AMissingOrDamagedFileShowsNoTipAndStaysAsItIs) {
  unlink(m_file.c_str());
  EXPECT_EQ(0, ShowRecordTip({}));
  EXPECT_EQ(0, access(m_file.c_str(), F_OK) == 0 ? 1 : 0);
  for (const std::string& damaged : {std::string("<root><other/></root>"), std::string("<root><prompt")}) {
    WriteWholeFile(m_file, damaged);
    EXPECT_EQ(0, ShowRecordTip({}));
    CPromptManager::Instance()->SetRunFlag(0);
    EXPECT_EQ(damaged, ReadWholeFile(m_file));
  }
}

TEST_F(Prompts, APageThatCannotBeLoadedStillClosesWithEscape) {
  CPromptDlg dialog;
  dialog.SetPage("/etc/hostname");  // outside the page folder: refused, the window stays empty
  WhenPageShown([&](wxTopLevelWindow* top) {
    UiTestPump(500);
    EXPECT_FALSE(dialog.Page().GetPage()->IsPageLoaded());
    dialog.Page().GetPage()->WebView()->SetFocus();
    UiTestPump(100);
    wxUIActionSimulator().Char(WXK_ESCAPE);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

}  // namespace
