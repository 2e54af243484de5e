// The IDE's HTML windows on a real web view: page paths by scale and language, the sign-in
// window against the local service (typed with the keyboard, clicked with the pointer), the
// new-project window, the help window's version and links, dragging by the top strip, and
// a page that never loads. Screenshots go to build/screenshots.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <regex>

#include <wx/uiaction.h>
#include <wx/webview.h>

#include "client/common/config/config.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/account/signedrequest.h"
#include "client/ide/vantrel/htmlwnd/helpdlg.h"
#include "client/ide/vantrel/htmlwnd/newprojectdlg.h"
#include "client/ide/vantrel/htmlwnd/pagepath.h"
#include "client/ide/vantrel/htmlwnd/registerdlg.h"
#include "client/ide/vantrel/htmlwnd/tests/pagetest.h"
#include "platform/base/wide.h"
#include "platform/ui/tests/uitest.h"

namespace {

TEST(HtmlPagePath, ScaleChoosesTheLayoutAndOnlyKnownLanguagesEnterThePath) {
  struct Case {
    int dpi;
    const wchar_t* language;
    const char* path;  // null: refused
  } cases[] = {
      {96, L"en", "/app/html/register/main-100-en.htm"},
      {120, L"ch", "/app/html/register/main-125-ch.htm"},
      {144, L"jp", "/app/html/register/main-125-jp.htm"},
      {96, L"", nullptr},
      {96, L"fr", nullptr},
      {96, L"../../etc/passwd", nullptr},
  };
  for (const Case& c : cases) {
    std::string path;
    const int scale = static_cast<int>(c.dpi / 0.96);
    EXPECT_EQ(c.path != nullptr, ScaledPagePath("/app", "register", scale, c.language, &path) == TRUE) << c.dpi;
    if (c.path) EXPECT_EQ(c.path, path);
  }
}

class HtmlWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PageTestSetUp());
    ClearProxyEnvironment();
    setenv("VL_CLIENT_KEY_FILE", m_service.KeyFile().c_str(), 1);
    WriteTestConfig(m_service.BaseUrl());
    SetMessageBoxAnswerer([this](const MessageBoxRequest& box) {
      m_boxes.push_back(WideToUtf8(box.text));
      return IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    unsetenv("VL_CLIENT_KEY_FILE");
  }
  // The codes the service sent to the account, oldest first.
  std::vector<std::string> SentCodes(const std::string& account) {
    const std::string log = m_service.LogText();
    std::vector<std::string> codes;
    std::regex line("verification code for " + std::regex_replace(account, std::regex("[.@+]"), "\\$&") +
                    ": ([0-9A-Za-z]+)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
      codes.push_back((*it)[1]);
    return codes;
  }
  int Count(const std::string& needle) {
    const std::string log = m_service.LogText();
    int n = 0;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
    return n;
  }
  std::string Colour(CHtmlayoutWnd& page, const std::string& name) {
    return PageEval(page, "getComputedStyle(" + Element("name", name) + ").backgroundColor");
  }

  CLocalService m_service;
  std::vector<std::string> m_boxes;
};

TEST_F(HtmlWindows, SignInCountsDownOnceAndEndsWithTheAccount) {
  const std::string account = "13800000001";
  CRegisterDlg dialog;
  std::string countingText, countingColour, afterSecondClick;
  WhenPageShown([&](wxTopLevelWindow* top) {
    CRegisterLayoutWnd& page = dialog.Page();
    ASSERT_TRUE(WaitForPage(page));
    ASSERT_TRUE(TypeInto(page, "mobile", account));
    ASSERT_TRUE(ClickElement(page, "name", "verifyBtn"));
    ASSERT_TRUE(
        PumpUntil([&] { return PageEval(page, Element("name", "verifyBtn") + ".textContent") == "ReSend(59)"; }));
    countingColour = Colour(page, "verifyBtn");
    ASSERT_TRUE(ClickElement(page, "name", "verifyBtn"));  // ignored during the count-down
    ASSERT_TRUE(
        PumpUntil([&] { return PageEval(page, Element("name", "verifyBtn") + ".textContent") == "ReSend(58)"; }, 3000));
    UiTestScreenshot(top, UiTestScreenshotPath("html_signin_countdown"));
    const std::vector<std::string> codes = SentCodes(account);
    ASSERT_EQ(1u, codes.size());
    ASSERT_TRUE(TypeInto(page, "verifyCode", codes[0]));
    ASSERT_TRUE(ClickElement(page, "name", "regBtn"));
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(Utf8ToWide(account), dialog.GetAccount());
  EXPECT_FALSE(dialog.GetCode().empty());
  EXPECT_EQ("rgb(153, 153, 153)", countingColour);
  EXPECT_EQ(1u, SentCodes(account).size());
  // Signing in ended the count-down: the button is itself again.
  EXPECT_FALSE(dialog.Page().IsCountingDown());
  EXPECT_TRUE(PumpUntil([&] { return Colour(dialog.Page(), "verifyBtn") == "rgb(32, 136, 242)"; }, 3000));
  EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
}

TEST_F(HtmlWindows, SignInChecksFormatsSendsMailCodesAndClosesMidCountDown) {
  CRegisterDlg dialog;
  std::string originalText;
  WhenPageShown([&](wxTopLevelWindow*) {
    CRegisterLayoutWnd& page = dialog.Page();
    ASSERT_TRUE(WaitForPage(page));
    originalText = PageEval(page, Element("name", "verifyBtn") + ".textContent");
    ASSERT_TRUE(TypeInto(page, "mobile", "12345"));
    ASSERT_TRUE(ClickElement(page, "name", "verifyBtn"));
    ASSERT_TRUE(PumpUntil([&] { return m_boxes.size() == 1; }));
    EXPECT_FALSE(page.IsCountingDown());
    ASSERT_TRUE(ClickElement(page, "name", "regBtn"));  // the same check before signing in
    ASSERT_TRUE(PumpUntil([&] { return m_boxes.size() == 2; }));
    // Three characters with "@": an e-mail address.
    page.GetPage()->SetElementValue("id", L"mobile", L"a@b");
    ASSERT_TRUE(PumpUntil([&] { return PageEval(page, Element("id", "mobile") + ".value") == "a@b"; }));
    ASSERT_TRUE(ClickElement(page, "name", "regBtn"));  // no code yet
    ASSERT_TRUE(PumpUntil([&] { return m_boxes.size() == 3; }));
    ASSERT_TRUE(ClickElement(page, "name", "verifyBtn"));
    ASSERT_TRUE(PumpUntil([&] { return page.IsCountingDown(); }));
    ASSERT_TRUE(ClickElement(page, "name", "closeBtn"));
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  ASSERT_EQ(3u, m_boxes.size());
  EXPECT_EQ("Please input the correct format mobile or email.", m_boxes[0]);
  EXPECT_EQ("Please input the correct format mobile or email.", m_boxes[1]);
  EXPECT_EQ("Please input the correct format verify code.", m_boxes[2]);
  EXPECT_EQ(1u, SentCodes("a@b").size());
  EXPECT_TRUE(dialog.GetAccount().empty());
  // Closing stopped the count-down and gave the button its colour and text back.
  EXPECT_FALSE(dialog.Page().IsCountingDown());
  EXPECT_TRUE(PumpUntil(
      [&] {
        return PageEval(dialog.Page(), Element("name", "verifyBtn") + ".textContent") == originalText &&
               Colour(dialog.Page(), "verifyBtn") == "rgb(32, 136, 242)";
      },
      3000));
}

TEST_F(HtmlWindows, NewProjectDoubleOkCreatesOneProjectAndRefusalsAreSentAfresh) {
  const std::wstring account = L"13800000002";
  SAccountReply reply;
  ASSERT_TRUE(CAccountRequests::SendVerifyCode(account, &reply));
  const std::wstring code = Utf8ToWide(SentCodes(WideToUtf8(account)).back());
  ASSERT_TRUE(CAccountRequests::Login(account, code, &reply));

  {  // A wrong code: each "ok" is refused with the service's word, and each is sent.
    CNewProjectDlg dialog;
    dialog.SetAccount(account);
    dialog.SetCode(L"000000");
    WhenPageShown([&](wxTopLevelWindow*) {
      CNewProjectLayoutWnd& page = dialog.Page();
      ASSERT_TRUE(WaitForPage(page));
      ASSERT_TRUE(ClickElement(page, "name", "ok"));  // empty name
      ASSERT_TRUE(PumpUntil([&] { return m_boxes.size() == 1; }));
      ASSERT_TRUE(TypeInto(page, "projectName", "x"));
      ASSERT_TRUE(ClickElement(page, "name", "ok"));
      ASSERT_TRUE(PumpUntil([&] { return m_boxes.size() == 2; }));
      ASSERT_TRUE(ClickElement(page, "name", "ok"));
      ASSERT_TRUE(PumpUntil([&] { return m_boxes.size() == 3; }));
      ASSERT_TRUE(ClickElement(page, "name", "cancel"));
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    ASSERT_EQ(3u, m_boxes.size());
    EXPECT_EQ("Please input the right project name", m_boxes[0]);
    EXPECT_EQ("wrong verification code", m_boxes[1]);
    EXPECT_EQ(m_boxes[1], m_boxes[2]);
    m_boxes.clear();
  }

  CNewProjectDlg dialog;
  dialog.SetAccount(account);
  dialog.SetCode(code);
  WhenPageShown([&](wxTopLevelWindow* top) {
    CNewProjectLayoutWnd& page = dialog.Page();
    ASSERT_TRUE(WaitForPage(page));
    page.GetPage()->SetElementValue("id", L"projectName", L"测试项目");
    ASSERT_TRUE(PumpUntil([&] { return PageEval(page, Element("id", "projectName") + ".value") == "测试项目"; }));
    UiTestScreenshot(top, UiTestScreenshotPath("html_newproject"));
    ASSERT_TRUE(ClickElement(page, "name", "ok"));
    wxUIActionSimulator().MouseClick();  // at once again, at the same place
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(L"测试项目", dialog.GetProjectName());
  EXPECT_FALSE(dialog.GetProjectId().empty());
  UiTestPump(300);
  EXPECT_EQ(1, Count(" created for " + WideToUtf8(account)));
  std::wstring projectId, projectName;
  ASSERT_TRUE(CAccountRequests::GetProjectByMobile(account, &projectId, &projectName, &reply));
  EXPECT_EQ(dialog.GetProjectId(), projectId);
  EXPECT_EQ(L"测试项目", projectName);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(HtmlWindows, HelpShowsTheVersionOpensLinksAndDragsByTheTopStrip) {
  const std::string bin = MakeTempFolder(), record = bin + "/opened";
  WriteArgumentRecorder(bin + "/xdg-open", record);
  const std::string path = getenv("PATH");
  setenv("PATH", (bin + ":" + path).c_str(), 1);
  EXPECT_EQ(L"企业版 V None VerSion Supprot", CHelpDlg::VersionText(L""));

  {
    CHelpDlg dialog(L"1.2.3");
    wxPoint before, afterStrip, afterBelow;
    std::string version;
    WhenPageShown([&](wxTopLevelWindow* top) {
      CHelpLayoutWnd& page = dialog.Page();
      ASSERT_TRUE(WaitForPage(page));
      ASSERT_TRUE(PumpUntil([&] { return !PageEval(page, Element("id", "version") + ".textContent").empty(); }));
      version = PageEval(page, Element("id", "version") + ".textContent");
      UiTestScreenshot(top, UiTestScreenshotPath("html_help"));
      ASSERT_TRUE(ClickElement(page, "name", "document"));
      // The page hands the link over on this thread: wait pumping, never asleep.
      EXPECT_TRUE(PumpUntil([&] { return access(record.c_str(), F_OK) == 0; }));
      EXPECT_TRUE(dialog.IsShown());  // a link leaves the window open

      // A press at y 49 drags the window along; one at y 50 does not.
      wxUIActionSimulator input;
      const int dx = 40, dy = 30;
      for (int y : {49, 50}) {
        const wxPoint start = dialog.GetPosition();
        const wxPoint at = page.GetPage()->WebView()->ClientToScreen(wxPoint(200, y));
        input.MouseMove(at);
        UiTestPump(50);
        input.MouseDown();
        UiTestPump(50);
        for (int step = 1; step <= 4; ++step) {
          input.MouseMove(at + wxPoint(dx * step / 4, dy * step / 4));
          UiTestPump(50);
        }
        input.MouseUp();
        PumpUntil([&] { return dialog.GetPosition() != start; }, 1000);
        (y == 49 ? afterStrip : afterBelow) = dialog.GetPosition() - start;
      }
      // A press on an input field in the strip never drags.
      SPageEvent press;
      press.kind = SPageEvent::kPress;
      press.tag = L"INPUT";
      press.y = 10;
      page.OnPageEvent(press);
      EXPECT_FALSE(page.IsDragging());
      ASSERT_TRUE(ClickElement(page, "name", "closeBtn"));
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ("企业版 V 1.2.3", version);
    EXPECT_EQ("1\nhttps://www.vantrel.example/docs\n", ReadWholeFile(record));
    EXPECT_EQ(wxPoint(40, 30), afterStrip);
    EXPECT_EQ(wxPoint(0, 0), afterBelow);
  }

  // A link whose address is not on the web opens nothing.
  unlink(record.c_str());
  WriteTestConfig(m_service.BaseUrl(), "https://www.vantrel.example/videos", "file:///etc/passwd");
  CHelpDlg second(L"1.2.3");
  WhenPageShown([&](wxTopLevelWindow*) {
    ASSERT_TRUE(WaitForPage(second.Page()));
    ASSERT_TRUE(ClickElement(second.Page(), "name", "video"));
    UiTestPump(500);
    // Nor does the page navigate anywhere by itself.
    PageEval(second.Page(), "(location.href = 'file:///etc/passwd', 1)");
    UiTestPump(500);
    EXPECT_NE(std::string::npos, PageEval(second.Page(), "location.href").find("/html/help/main100.htm"));
    second.PostClose();
  });
  EXPECT_EQ(IDCANCEL, second.DoModal());
  EXPECT_EQ("", ReadWholeFile(record));
  setenv("PATH", path.c_str(), 1);
}

}  // namespace
