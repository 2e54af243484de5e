// Message boxes and folder pickers of the common library, answered as a user would.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "client/common/uihelpers/uihelpers.h"
#include "platform/base/wide.h"
#include "platform/ui/app.h"
#include "platform/ui/folderpicker.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/uilog.h"

namespace {

struct Answered {
  std::vector<MessageBoxRequest> boxes;
  std::vector<std::wstring> pickerStarts;
  std::vector<std::wstring> pickerTitles;
  std::wstring pick;
};

class UiHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UiEnsureApp());
    SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
      m_seen.boxes.push_back(r);
      return IDOK;
    });
    SetFolderPickerAnswerer([this](const std::wstring& title, const std::wstring& start) {
      m_seen.pickerTitles.push_back(title);
      m_seen.pickerStarts.push_back(start);
      return m_seen.pick;
    });
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    SetFolderPickerAnswerer(nullptr);
  }
  Answered m_seen;
};

}  // namespace

TEST_F(UiHelpers, PlainBoxesHaveNoCaptionAndAnOkButton) {
  EXPECT_EQ(ShowMessageNumber(-12), IDOK);
  EXPECT_EQ(ShowMessageText(L"done"), IDOK);
  ASSERT_EQ(m_seen.boxes.size(), 2u);
  EXPECT_EQ(m_seen.boxes[0].text, L"-12");
  EXPECT_EQ(m_seen.boxes[0].caption, L"");
  EXPECT_EQ(m_seen.boxes[0].type, MB_OK);
  EXPECT_EQ(m_seen.boxes[1].text, L"done");
}

TEST_F(UiHelpers, FolderPickerStartsAtTheItemAndFillsIt) {
  wxFrame frame(nullptr, wxID_ANY, "picker");
  auto* item = new wxTextCtrl(&frame, 1278, "");
  struct Case {
    const wchar_t* itemText;
    const wchar_t* startPath;
    const wchar_t* pick;
    const wchar_t* expectedStart;
    const wchar_t* itemAfter;
  } cases[] = {
      {L"/srv/a", L"/start", L"/chosen", L"/srv/a", L"/chosen"},  // the item's text wins
      {L"", L"/start", L"/chosen", L"/start", L"/chosen"},        // empty item: the start path
      {L"", nullptr, L"", L"", L""},                              // neither; cancelled
      {L"/keep", L"/start", L"", L"/keep", L"/keep"},             // cancelled: the item stays
  };
  for (const auto& c : cases) {
    item->ChangeValue(c.itemText);
    m_seen.pick = c.pick;
    EXPECT_EQ(PickFolderForItem(&frame, 1278, c.startPath), S_OK);
    EXPECT_EQ(m_seen.pickerStarts.back(), c.expectedStart);
    EXPECT_EQ(item->GetValue().ToStdWstring(), c.itemAfter);
  }
  EXPECT_EQ(m_seen.pickerTitles.back(), L"Select a folder to search from");
  m_seen.pick = L"/x";
  EXPECT_EQ(BrowseForFolderPath(nullptr, nullptr), L"/x");
  EXPECT_EQ(m_seen.pickerTitles.back(), L"Select a folder");
}

TEST_F(UiHelpers, UnreadableLogFileIsToldInAMessageBox) {
  InstallLogNoticeBox();
  CLog::SetFolder(VL_BINARY_DIR "/tests/no-such-log-folder/log");
  VL_LOG_FATAL(L"a line that cannot be written");
  VL_LOG_FATAL(L"the condition lasts: told once");
  CLog::SetFolder("");
  CLog::SetNoticeHandler(nullptr);
  ASSERT_EQ(m_seen.boxes.size(), 1u);
  EXPECT_EQ(m_seen.boxes[0].text, L"can not read log file.！");
  EXPECT_EQ(m_seen.boxes[0].type, MB_OK);
}

TEST_F(UiHelpers, StartUpLoadsTheConfiguredLanguageOrLogsWhy) {
  InstallUiLogWriter();
  setenv("VANTREL_LOG_LEVEL", "ERROR", 1);
  std::string logFolder = VL_BINARY_DIR "/tests/uihelpers-log";
  std::filesystem::remove_all(logFolder);
  std::filesystem::create_directories(logFolder);
  CLog::SetFolder(logFolder);
  std::string config = VL_BINARY_DIR "/tests/uihelpers-Config.xml";
  struct Case {
    const char* xml;
    BOOL loaded;
    const wchar_t* product;  // string 1 of the loaded library
  } cases[] = {
      {"<root><RC language=\"jp\"/></root>", TRUE, L"Muster"},
      {"<root><RC language=\"en\"/></root>", TRUE, L"Sample"},
      {"<root><RC language=\"ch\"/></root>", FALSE, L""},  // no Chinese sample library
      {"<root><RC language=\"EN\"/></root>", FALSE, L""},  // no such language
      {"<root><LOG/></root>", FALSE, L""},                 // no language at all
  };
  for (const auto& c : cases) {
    std::ofstream(config) << c.xml;
    CConfig store(Utf8ToWide(config));
    AfxFreeLanguageLibrary();
    EXPECT_EQ(LoadLanguageLibraryFromConfig(store, "Sample"), c.loaded) << c.xml;
    EXPECT_EQ(AfxLoadString(1), c.product) << c.xml;
  }
  AfxFreeLanguageLibrary();
  CLog::SetFolder("");
  SetUiLogWriter(nullptr);
  std::string log;
  for (const auto& file : std::filesystem::directory_iterator(logFolder)) {
    std::ifstream in(file.path());
    log += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  EXPECT_NE(log.find("LoadLibrary " VL_BINARY_DIR "/tests/rc/SampleCh.so Failed."), std::string::npos) << log;
  EXPECT_NE(log.find("LoadLibrary  Failed."), std::string::npos) << log;
  EXPECT_NE(log.find("get language failed."), std::string::npos) << log;
}
