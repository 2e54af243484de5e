#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/common/config/recordrunoptions.h"
#include "platform/base/wide.h"

namespace {

std::wstring WriteFile(const std::string& name, const std::string& text) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("recordrunoptions-" + name);
  std::ofstream(path) << text;
  return Utf8ToWide(path.string());
}

TEST(RecordRunOptions, ReadsEveryOptionAndHistoryChildrenOfAnyName) {
  CRecordRunOptions options;
  ASSERT_TRUE(options.LoadFile(WriteFile("full.xml", R"(<root><web record_on_any="1">
      <webedit click_record="1"/><current_url url="http://h/a?x=1&amp;y=2"/>
      <history><item url="http://h/1"/><entry url="http://h/2"/><item/></history></web></root>)")));
  EXPECT_EQ(options.GetRecordOnAny(), 1);
  EXPECT_EQ(options.GetClickRecord(), 1);
  EXPECT_EQ(options.GetCurrentUrl(), L"http://h/a?x=1&y=2");
  EXPECT_EQ(options.GetHistory(), (std::vector<std::wstring>{L"http://h/1", L"http://h/2", L""}));
}

TEST(RecordRunOptions, MissingElementsReadAsAbsent) {
  CRecordRunOptions options;
  ASSERT_TRUE(options.LoadFile(WriteFile("bare.xml", "<root><web/></root>")));
  EXPECT_EQ(options.GetRecordOnAny(), 0);
  EXPECT_EQ(options.GetClickRecord(), 0);
  EXPECT_EQ(options.GetCurrentUrl(), L"");
  EXPECT_TRUE(options.GetHistory().empty());
}

TEST(RecordRunOptions, AFileThatDoesNotLoadKeepsTheValuesInMemory) {
  CRecordRunOptions options;
  ASSERT_TRUE(options.LoadFile(WriteFile("first.xml", R"(<root><web record_on_any="1"><current_url url="u"/></web></root>)")));
  EXPECT_FALSE(options.LoadFile(WriteFile("broken.xml", "<root><web")));
  EXPECT_FALSE(options.LoadFile(L"/nonexistent/Record.xml"));
  EXPECT_EQ(options.GetRecordOnAny(), 1);
  EXPECT_EQ(options.GetCurrentUrl(), L"u");
}

}  // namespace
